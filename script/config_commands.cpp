/*
 * Script commands that read and change the player's settings record: integer settings, per-slot
 * font settings, and per-actor volume and mute. Each setting answers three packed codes made by
 * WordsOf, so one table row serves the set, the live query and the default query. Execute tries
 * the integer table, then the fonts, then the actors, and stops at the first that claims the code;
 * false from all three leaves the command unhandled. Sets write into the live record held by
 * reference and may raise an apply-settings request, while queries read the live or the defaults
 * record.
 */
#include "script/config_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/system_data.h"
#include "script/command_context.h"
#include "script/interpreter.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

namespace {

constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();

// When a stored change asks for the settings to be applied again.
enum class Apply : uint8_t { kNever, kWhenChanged, kAlways };

// The three words of a setting x: "x" sets, "?x" asks the live value, "dx" the default.
struct Words {
  int32_t set;
  int32_t query;
  int32_t defaultQuery;
};
// The prefix and the name share a four-character buffer, so a name may have at most three
// characters; for "fps" the codes come from "fps", "?fps" and "dfps".
constexpr Words WordsOf(std::string_view name) {
  std::array<char, 4> buffer{};
  const auto packed = [&](char prefix) {
    buffer[0] = prefix;
    std::copy(name.begin(), name.end(), buffer.begin() + 1);
    // The length is the name plus its prefix, so the buffer's unused trailing zero bytes are not
    // packed into the code.
    return PackCommandCode(std::string_view(buffer.data(), name.size() + 1));
  };
  return {PackCommandCode(name), packed('?'), packed('d')};
}

// A row of one integer setting: field points at its member of PlayerSettings, and a set value is
// clamped to low..high.
struct IntegerSetting {
  Words words;
  int32_t PlayerSettings::*field;
  int32_t low;
  int32_t high;
  Apply apply;
};
// With kNoLimit as the top, a row bounded by kLowest takes any value unchanged.
constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
// A set value is clamped to its row's range, so "vb" given 300 stores 255 and "fps" given 5 stores
// 10.
constexpr IntegerSetting kIntegerSettings[] = {
    {WordsOf("fs"), &PlayerSettings::fullScreen, 0, 1, Apply::kWhenChanged},
    {WordsOf("cm"), &PlayerSettings::colorMode, 0, 1, Apply::kWhenChanged},
    {WordsOf("fps"), &PlayerSettings::fpsLimit, 10, kNoLimit, Apply::kNever},
    {WordsOf("il"), &PlayerSettings::interlace, 0, 1, Apply::kAlways},
    {WordsOf("sb"), &PlayerSettings::streamLength, 8192, kNoLimit, Apply::kNever},
    {WordsOf("cs"), &PlayerSettings::cacheSize, 0, kNoLimit, Apply::kWhenChanged},
    {WordsOf("sm"), &PlayerSettings::surfaceMemory, 0, 1, Apply::kNever},
    {WordsOf("md"), &PlayerSettings::movieDecoder, 0, 1, Apply::kNever},
    {WordsOf("crc"), &PlayerSettings::crcCheck, 0, 1, Apply::kWhenChanged},
    {WordsOf("ttm"), &PlayerSettings::taskTrayMode, 0, 3, Apply::kNever},
    {WordsOf("vb"), &PlayerSettings::bgmVolume, 0, 255, Apply::kWhenChanged},
    {WordsOf("vv"), &PlayerSettings::voiceVolume, 0, 255, Apply::kWhenChanged},
    {WordsOf("vs"), &PlayerSettings::seVolume, 0, 255, Apply::kWhenChanged},
    {WordsOf("vbm"), &PlayerSettings::bgmMute, 0, 1, Apply::kWhenChanged},
    {WordsOf("vvm"), &PlayerSettings::voiceMute, 0, 1, Apply::kWhenChanged},
    {WordsOf("vsm"), &PlayerSettings::seMute, 0, 1, Apply::kWhenChanged},
    {WordsOf("ms"), &PlayerSettings::messageSpeed, kLowest, kNoLimit, Apply::kNever},
    {WordsOf("ma"), &PlayerSettings::messageAlpha, 0, 255, Apply::kWhenChanged},
    {WordsOf("mtw"), &PlayerSettings::autoPlayWaitTime, kLowest, kNoLimit, Apply::kNever},
    {WordsOf("mcw"), &PlayerSettings::autoPlayClickTime, kLowest, kNoLimit, Apply::kNever},
};

// The eight engine fonts: one argument per font, an empty one leaves its font alone.
struct FontSettingWords {
  Words words;
  int32_t FontSetting::*field;  // null: the name
};
constexpr FontSettingWords kFontSettings[] = {
    {WordsOf("fn"), nullptr},
    {WordsOf("fst"), &FontSetting::style},
    {WordsOf("faa"), &FontSetting::aa},
    {WordsOf("fsc"), &FontSetting::styleColor},
};

// The name is kept beside the packed words so that the error message can spell the command.
struct ActorSetting {
  std::string_view name;
  Words words;
  std::array<int32_t, kActorCount> PlayerSettings::*field;
};
constexpr ActorSetting kActorSettings[] = {
    {"cvv", WordsOf("cvv"), &PlayerSettings::actorVolume},
    {"cvm", WordsOf("cvm"), &PlayerSettings::actorMute},
};

class ConfigCommands final : public ObjectCommands {
 public:
  ConfigCommands(TSystemData& settings, const TSystemData& defaults)
      : settings_(settings), defaults_(defaults) {}

  // The object argument is not used; the settings come from the records given at construction.
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    return RunInteger(context, line) || RunFonts(context, line) || RunActor(context, line);
  }

 private:
  // Which record a query reads.
  const PlayerSettings* Source(const Words& words, int32_t code) const {
    // A set code matches neither query and gives null, which sends the caller on to its set
    // branch.
    if (code == words.query) return &settings_.settings;
    if (code == words.defaultQuery) return &defaults_.settings;
    return nullptr;
  }

  bool RunInteger(CommandContext& context, const CommandPiece& line) {
    for (const IntegerSetting& entry : kIntegerSettings) {
      // Within each row the two queries are tried before the set code.
      if (const PlayerSettings* source = Source(entry.words, line.code)) {
        ReturnInteger(context, source->*entry.field);
        return true;
      }
      if (entry.words.set != line.code) continue;
      const int32_t value = std::clamp(IntegerArgument(context, line, 1), entry.low, entry.high);
      int32_t& stored = settings_.settings.*entry.field;
      // The comparison is made before the store so that kWhenChanged can tell a repeat of the old
      // value from a change.
      const bool changed = stored != value;
      stored = value;
      // kAlways resets cell drawing and requests the apply even when the value is the same;
      // kWhenChanged requests it only after a real change, so setting "vb" to 200 when it is
      // already 200 raises nothing.
      if (entry.apply == Apply::kAlways) context.ResetCellDrawing();
      if (entry.apply == Apply::kAlways || (entry.apply == Apply::kWhenChanged && changed)) {
        context.RaiseRequest(request::kApplySettings, "");
      }
      return true;
    }
    return false;
  }

  bool RunFonts(CommandContext& context, const CommandPiece& line) {
    for (const FontSettingWords& entry : kFontSettings) {
      if (const PlayerSettings* source = Source(entry.words, line.code)) {
        ReturnFonts(context, source->fonts, entry.field);
        return true;
      }
      if (entry.words.set != line.code) continue;
      bool changed = false;
      // Argument slot+1 belongs to font slot, and an empty argument leaves that font as it was;
      // one request covers all the slots that changed.
      for (size_t slot = 0; slot < kFontSlotCount; ++slot) {
        if (Given(line, slot + 1)) changed |= SetFont(context, line, slot, entry.field);
      }
      if (changed) context.RaiseRequest(request::kApplySettings, "");
      return true;
    }
    return false;
  }

  bool SetFont(CommandContext& context, const CommandPiece& line, size_t slot,
               int32_t FontSetting::*field) {
    FontSetting& font = settings_.settings.fonts[slot];
    // A copy of the font is taken so that the change can be judged after the field is written.
    const FontSetting before = font;
    if (field) {
      font.*field = IntegerArgument(context, line, slot + 1);
    } else {
      font.name = TextArgument(context, line, slot + 1);
    }
    return font != before;
  }

  static void ReturnFonts(CommandContext& context,
                          const std::array<FontSetting, kFontSlotCount>& fonts,
                          int32_t FontSetting::*field) {
    // The name query returns the slot names as texts; the other fields return integers.
    if (!field) {
      std::array<std::string, kFontSlotCount> names;
      std::transform(fonts.begin(), fonts.end(), names.begin(),
                     [](const FontSetting& font) { return font.name; });
      ReturnTexts(context, names);
      return;
    }
    std::array<int32_t, kFontSlotCount> values{};
    std::transform(fonts.begin(), fonts.end(), values.begin(),
                   [field](const FontSetting& font) { return font.*field; });
    ReturnIntegers(context, values);
  }

  bool RunActor(CommandContext& context, const CommandPiece& line) {
    for (const ActorSetting& entry : kActorSettings) {
      const PlayerSettings* source = Source(entry.words, line.code);
      // Both query codes and the set code go on; any other code moves to the next row.
      if (!source && entry.words.set != line.code) continue;
      const std::string name = TextArgument(context, line, 1);
      const std::optional<size_t> actor = ActorNamed(name);
      // An unknown actor is reported with the command rebuilt from its prefix and name, for
      // example "\?cvv"; the code still counts as handled.
      if (!actor) {
        const std::string_view prefix = line.code == entry.words.query          ? "?"
                                        : line.code == entry.words.defaultQuery ? "d"
                                                                                : "";
        context.ScriptError("\\" + std::string(prefix) + std::string(entry.name) +
                                "：指定された名前が登録されていません："_sj,
                            name);
      } else if (source) {
        ReturnInteger(context, (source->*entry.field)[*actor]);
      } else {
        (settings_.settings.*entry.field)[*actor] = IntegerArgument(context, line, 2);
      }
      return true;
    }
    return false;
  }

  // The first actor whose names hold this one, ignoring case; "*" names nobody.
  std::optional<size_t> ActorNamed(std::string_view name) const {
    if (name == "*") return std::nullopt;
    for (size_t actor = 0; actor < kActorCount; ++actor) {
      // Actors are searched in index order, so a name listed for two actors finds the first.
      for (const std::string& known : settings_.voiceLists[actor]) {
        if (text::EqualsIgnoringCase(known, name)) return actor;
      }
    }
    return std::nullopt;
  }

  TSystemData& settings_;
  const TSystemData& defaults_;
};

}  // namespace

// The returned object keeps both records by reference, so they must outlive it.
std::unique_ptr<ObjectCommands> MakeConfigCommands(TSystemData& settings,
                                                   const TSystemData& defaults) {
  return std::make_unique<ConfigCommands>(settings, defaults);
}

}  // namespace nax
