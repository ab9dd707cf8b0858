/*
 * Tests how font and voice lists are read from `key[i].list[j]=value` and `act[i]=names` text into
 * a TSystemData record, and how they are used. ReadFontList expands pitch keywords into installed
 * families and records other values as game-data faces. ChooseFontFace checks a saved face against
 * its list. PlanFontSlot decides whether to keep a slot, load game-data font files or select a
 * system face. ReadVoiceList splits each actor's names, and FindActor and SpeakerActor pick an
 * actor for a speaker's name.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/font_list.h"
#include "engine/font_slot_plan.h"
#include "engine/voice_list.h"
#include "text/encoding.h"

namespace nax {
namespace {

using text::operator""_sj;
using Action = FontSlotPlan::Action;

// Keeps only the names, so a test can compare families without their origins.
std::vector<std::string> Names(const FontList& list) {
  std::vector<std::string> names;
  for (const FontListEntry& entry : list) names.push_back(entry.name);
  return names;
}

// The keywords ignore case. "system" lists every installed family, "System_Fix" only those flagged
// true and "system_pro" only those flagged false. Names starting with @, Terminal and SYSTEM are
// left out throughout. Other values become game-data faces named after their last backslash.
// list[5] still lands first, list[32] is ignored, and lists the text leaves out, like 5, end up
// empty.
TEST(FontList, SystemKeywordsListInstalledFamiliesByPitchAndOtherNamesAsGameFaces) {
  const std::vector<platform::FontFamily> installed = {
      {"@IPAGothic", true}, {"IPAGothic", true}, {"IPAPGothic", false},
      {"Terminal", true},   {"SYSTEM", false},   {"VL Gothic", false},
  };
  TSystemData record;
  record.fontLists[5].push_back({"stale", FontOrigin::kGameData});
  ReadFontList(record,
               "font[0].list[0]=system\r\n"
               "font[1].list[0]=System_Fix\r\n"
               "font[2].list[0]=system_pro\r\n"
               "font[2].list[1]=fonts\\Round\r\n"
               "font[3].list[5]=Brush\r\n"
               "font[3].list[32]=beyond the last entry\r\n",
               installed);
  EXPECT_EQ(Names(record.fontLists[0]),
            (std::vector<std::string>{"IPAGothic", "IPAPGothic", "VL Gothic"}));
  EXPECT_EQ(Names(record.fontLists[1]), (std::vector<std::string>{"IPAGothic"}));
  EXPECT_EQ(record.fontLists[2], (FontList{{"IPAPGothic", FontOrigin::kSystem},
                                           {"VL Gothic", FontOrigin::kSystem},
                                           {"Round", FontOrigin::kGameData}}));
  EXPECT_EQ(record.fontLists[3], (FontList{{"Brush", FontOrigin::kGameData}}));
  EXPECT_TRUE(record.fontLists[5].empty());
}

// The saved name is trimmed and kept as written when its list holds it ignoring case. Otherwise
// the list's first entry is taken only if it is a game-data face. Failing that, or with an empty
// list, the result is ＭＳ ゴシック.
TEST(FontSlots, ChoosesTheSavedFaceOnlyWhenItsListStillHoldsIt) {
  const FontList systemFirst = {{"IPAGothic", FontOrigin::kSystem},
                                {"Brush", FontOrigin::kGameData}};
  const FontList gameFirst = {{"Brush", FontOrigin::kGameData}, {"IPAGothic", FontOrigin::kSystem}};
  struct Row {
    std::string_view name;
    const FontList* list;
    std::string expected;
  };
  const Row rows[] = {
      {"IPAGothic", nullptr, "ＭＳ ゴシック"_sj},   // an empty list allows the default only
      {" IPAGothic\t", &systemFirst, "IPAGothic"},  // trimmed
      {"ipagothic", &systemFirst, "ipagothic"},     // in the list ignoring case
      {"Removed", &gameFirst, "Brush"},
      {"Removed", &systemFirst, "ＭＳ ゴシック"_sj},
      {"", &gameFirst, "Brush"},
  };
  const FontList empty;
  for (const Row& row : rows) {
    EXPECT_EQ(ChooseFontFace({std::string(row.name)}, row.list ? *row.list : empty), row.expected)
        << row.name;
  }
}

// Only the vertical "@Brush.of" file exists, which is enough for a game-data load with no
// horizontal file. A system face copies the style and colour, and its supersampling of 4 is what
// SupersamplingOf gives for level 2.
TEST(FontSlots, PlansAGameDataFaceWhenEitherSetExistsElseASystemFace) {
  const FontList list = {{"Brush", FontOrigin::kGameData}, {"IPAGothic", FontOrigin::kSystem}};
  std::set<std::string> data = {"system\\font\\@Brush.of"};
  GameDataExists exists = [&](std::string_view name) { return data.contains(std::string(name)); };

  FontSlotPlan brush = PlanFontSlot({"Brush", 2, 2, 0x123456}, list, {}, exists);
  EXPECT_EQ(brush.action, Action::kLoadGameDataFace);
  EXPECT_EQ(brush.horizontalFile, "");
  EXPECT_EQ(brush.verticalFile, "system\\font\\@Brush.of");

  FontSlotPlan gothic = PlanFontSlot({"IPAGothic", 2, 2, 0x123456}, list, {"Brush", true}, exists);
  EXPECT_EQ(gothic.action, Action::kSelectSystemFace);
  EXPECT_EQ(gothic.name, "IPAGothic");
  EXPECT_EQ(gothic.supersampling, 4);
  EXPECT_EQ(gothic.style, 2);
  EXPECT_EQ(gothic.styleColor, 0x123456);

  // An unchanged name keeps a bitmap face but rebuilds a system face with new settings.
  EXPECT_EQ(PlanFontSlot({"Brush"}, list, {"Brush", true}, exists).action, Action::kKeep);
  EXPECT_EQ(PlanFontSlot({"IPAGothic"}, list, {"IPAGothic", false}, exists).action,
            Action::kSelectSystemFace);
}

// Level 0 gives 1, level 2 gives 4, and any other level, such as 1, 3 or -1, gives 2.
TEST(FontSlots, SupersamplingFollowsTheAntiAliasingLevel) {
  const std::pair<int32_t, int> rows[] = {{0, 1}, {1, 2}, {2, 4}, {3, 2}, {-1, 2}};
  for (auto [aa, factor] : rows) EXPECT_EQ(SupersamplingOf(aa), factor) << aa;
}

// Commas split the names, spaces around them are trimmed and empty names dropped. Every list is
// replaced, so voiceLists[2] is emptied. 31 is a valid actor and "*" is kept as a name.
TEST(VoiceList, SplitsEachActorsNamesAndReplacesThePreviousList) {
  TSystemData record;
  record.voiceLists[0] = {"old"};
  record.voiceLists[2] = {"old"};
  ReadVoiceList(record, "act[0]=Alice, Bob ,,\x83\x41\x83\x43\r\nact[31]=*\r\n");
  EXPECT_EQ(record.voiceLists[0], (std::vector<std::string>{"Alice", "Bob", "\x83\x41\x83\x43"}));
  EXPECT_TRUE(record.voiceLists[2].empty());
  EXPECT_EQ(record.voiceLists[31], (std::vector<std::string>{"*"}));
}

TEST(VoiceList, FindsTheFirstActorThatNamesTheSpeaker) {
  TSystemData record;
  // "アイ" and "ヂイ" differ only where a byte-wise fold would make them equal.
  ReadVoiceList(record, "act[1]=Bob,\x83\x41\x83\x43\r\nact[2]=*\r\nact[4]=alice,bob\r\n");
  // Each result is the first actor listing the speaker, where "*" matches any name. With no match
  // at all the speaker goes to actor 31.
  struct Row {
    const char* name;
    std::optional<int> actor;  // "*" not counting
    int speaker;
  } rows[] = {
      {"BOB", 1, 1},    // ignoring case, the first list wins
      {"Alice", 4, 2},  // a speaker stops at the "*" before
      {"\x83\x61\x83\x43", std::nullopt, 2},
      {"", std::nullopt, 2},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FindActor(record, row.name, false), row.actor) << row.name;
    EXPECT_EQ(SpeakerActor(record, row.name), row.speaker) << row.name;
  }
  // With the last argument true, "*" counts as a match, so actor 2 answers for a name nobody
  // lists.
  EXPECT_EQ(FindActor(record, "Carol", true), 2);
  EXPECT_EQ(SpeakerActor(TSystemData{}, "Carol"), 31);
}

}  // namespace
}  // namespace nax
