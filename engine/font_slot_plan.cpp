/*
 * Picks each engine font slot's face with ChooseFontFace; PlanFontSlot then compares it with the
 * font's present face and probes the game data for its bitmap sets to choose the action.
 */
#include "engine/font_slot_plan.h"

#include "text/encoding.h"
#include "text/sjis.h"
#include "text/splitter.h"

namespace nax {
namespace {

using text::operator""_sj;

const std::string& DefaultFace() { return "ＭＳ ゴシック"_sj; }

bool InList(const FontList& list, std::string_view name) {
  for (const FontListEntry& entry : list) {
    if (text::EqualsIgnoringCase(entry.name, name)) return true;
  }
  return false;
}

}  // namespace

std::string ChooseFontFace(const FontSetting& setting, const FontList& list) {
  std::string_view name = text::Trim(setting.name);
  // This check comes before the name match, so an empty list gives the fallback face whatever the
  // setting says.
  if (list.empty()) return DefaultFace();
  if (InList(list, name)) return std::string(name);
  // Only a game-data first entry replaces an unlisted name; an installed first entry yields the
  // fallback face instead.
  return list.front().origin == FontOrigin::kGameData ? list.front().name : DefaultFace();
}

int SupersamplingOf(int32_t aa) {
  if (aa == 0) return 1;
  return aa == 2 ? 4 : 2;
}

FontSlotPlan PlanFontSlot(const FontSetting& setting, const FontList& list,
                          const CurrentFontFace& current, const GameDataExists& exists) {
  FontSlotPlan plan;
  plan.name = ChooseFontFace(setting, list);
  plan.supersampling = SupersamplingOf(setting.aa);
  plan.style = setting.style;
  plan.styleColor = setting.styleColor;
  // An unchanged name needs no file probing: a game-data face is kept, while an installed face is
  // rebuilt so the plan's supersampling and style apply.
  if (plan.name == current.name) {
    plan.action = current.isGameDataFace ? FontSlotPlan::Action::kKeep
                                         : FontSlotPlan::Action::kSelectSystemFace;
    return plan;
  }
  std::string horizontal = "system\\font\\" + plan.name + ".of";
  std::string vertical = "system\\font\\@" + plan.name + ".of";
  if (exists(horizontal)) plan.horizontalFile = horizontal;
  if (exists(vertical)) plan.verticalFile = vertical;
  // Either set's file existing is enough to load the name as a game-data face; with neither, the
  // name is taken as an installed family.
  bool gameData = !plan.horizontalFile.empty() || !plan.verticalFile.empty();
  plan.action =
      gameData ? FontSlotPlan::Action::kLoadGameDataFace : FontSlotPlan::Action::kSelectSystemFace;
  return plan;
}

std::array<FontSlotPlan, kFontSlotCount> PlanFontSlots(
    const TSystemData& record, const std::array<CurrentFontFace, kFontSlotCount>& current,
    const GameDataExists& exists) {
  std::array<FontSlotPlan, kFontSlotCount> plans;
  for (int i = 0; i < kFontSlotCount; ++i) {
    plans[i] = PlanFontSlot(record.settings.fonts[i], record.fontLists[i], current[i], exists);
  }
  return plans;
}

}  // namespace nax
