// Which face each of the 8 engine fonts takes from the player's settings and its list of
// allowed faces, and whether that face is a bitmap face of the game or an installed family.
// The font objects carry the plan out.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/system_data.h"

namespace nax {

// The face a font has now: empty before it has any.
struct CurrentFontFace {
  std::string name;
  bool isGameDataFace = false;
};

struct FontSlotPlan {
  enum class Action {
    kKeep,              // the font already has this game-data face
    kLoadGameDataFace,  // load the bitmap face from horizontalFile / verticalFile
    kSelectSystemFace,  // (re)build the installed face `name` with the settings below
  };
  Action action = Action::kKeep;
  std::string name;  // CP932
  // Game-data names of the bitmap face's horizontal and vertical sets; empty when absent.
  std::string horizontalFile;
  std::string verticalFile;
  int supersampling = 1;
  int32_t style = 0;
  int32_t styleColor = 0;
};

// Whether a game-data name exists (the data lookup's resolver).
using GameDataExists = std::function<bool(std::string_view name)>;

// The face name a slot ends up with: the setting trimmed; with an empty list "ＭＳ ゴシック";
// a name not in the list (ignoring case) becomes the list's first face when that is a
// game-data face, else "ＭＳ ゴシック".
std::string ChooseFontFace(const FontSetting& setting, const FontList& list);

// What one slot should do to show the chosen face.
FontSlotPlan PlanFontSlot(const FontSetting& setting, const FontList& list,
                          const CurrentFontFace& current, const GameDataExists& exists);

// The plans of all 8 slots from the live record.
std::array<FontSlotPlan, kFontSlotCount> PlanFontSlots(
    const TSystemData& record, const std::array<CurrentFontFace, kFontSlotCount>& current,
    const GameDataExists& exists);

// The supersampling factor of an anti-aliasing level: 0 gives 1, 2 gives 4, others 2.
int SupersamplingOf(int32_t aa);

}  // namespace nax
