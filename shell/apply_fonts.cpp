/*
 * Turns the font settings of a system data record into the font table's slots. ApplyFonts records
 * each slot's current face, asks PlanFontSlots what to do with every slot given which names
 * resolve to game data, and then for each slot keeps it, loads a game-data bitmap face, or
 * installs a system font built by SystemFontFromSettings. The style bits choose the layers: bit 0
 * bold, bit 1 a drop shadow, bit 2 a thin outline, bit 3 a wide one.
 */
#include "shell/apply_fonts.h"

#include "engine/font_slot_plan.h"

namespace nax {
namespace {

constexpr int kBodyLayer = 15;
constexpr int kShadowLayer = 0;
constexpr int kOutlineLayer = 2;
constexpr int8_t kBoldStep = 3;
constexpr uint32_t kShadowAlpha = 0x66;

struct Offset {
  int16_t dx, dy;
};
// The thin outline fills layers 2 to 5 and the wide one layers 2 to 9, so when both bits are set
// the wide outline overwrites the thin one.
constexpr Offset kThinOutline[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
constexpr Offset kWideOutline[] = {{-2, 0},  {2, 0},  {0, 2},  {0, -2},
                                   {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// Effect layers keep the style colour's RGB and take only the text colour's alpha.
FontLayer Effect(uint32_t styleColor, uint32_t alpha, Offset at, int8_t weightStep) {
  // Alpha goes in the top byte and the style colour's RGB below it: colour 0x12345678 with alpha
  // 0x66 gives 0x66345678.
  return {.colour = alpha << 24 | (styleColor & 0xFFFFFF),
          .dx = at.dx,
          .dy = at.dy,
          .weightStep = weightStep,
          .flags = kLayerKeepsRgb};
}

template <size_t N>
void SetOutline(TSystemFont& font, const Offset (&offsets)[N], uint32_t styleColor, int8_t weight) {
  for (size_t i = 0; i < N; ++i) {
    font.layers[kOutlineLayer + i] = Effect(styleColor, 0xFF, offsets[i], weight);
  }
}

CurrentFontFace CurrentFaceOf(FontTable& fonts, int slot) {
  return {fonts.Font(slot).Name(), fonts.Font(slot).IsBitmap()};
}

bool LoadGameDataFace(FontTable& fonts, int slot, const FontSlotPlan& plan,
                      const DataLookup& data) {
  auto load = [&](const std::string& name) {
    // An empty file name gives a null stream instead of a lookup.
    return name.empty() ? nullptr : data.LoadGameData(name);
  };
  std::unique_ptr<MemoryStream> horizontal = load(plan.horizontalFile);
  std::unique_ptr<MemoryStream> vertical = load(plan.verticalFile);
  return fonts.LoadBitmapFont(slot, plan.name, horizontal.get(), vertical.get());
}

}  // namespace

TSystemFont SystemFontFromSettings(const std::string& face, int supersampling, int32_t style,
                                   int32_t styleColor) {
  TSystemFont font{.face = face, .centre = false, .supersampling = supersampling};
  const uint32_t colour = uint32_t(styleColor);
  const int8_t weight = (style & 1) ? kBoldStep : 0;
  // The body layer is always opaque white and takes the same bold step as every effect layer.
  font.layers[kBodyLayer] = {.colour = 0xFFFFFFFF, .weightStep = weight};
  if (style & 2) font.layers[kShadowLayer] = Effect(colour, kShadowAlpha, {2, 2}, weight);
  if (style & 4) SetOutline(font, kThinOutline, colour, weight);
  if (style & 8) SetOutline(font, kWideOutline, colour, weight);
  return font;
}

// A game's bitmap face that cannot be read leaves the slot with the installed family of
// that name, as if the game had none.
void ApplyFonts(const TSystemData& record, FontTable& fonts, const DataLookup& data) {
  std::array<CurrentFontFace, kFontSlotCount> current;
  for (int slot = 0; slot < kFontSlotCount; ++slot)
    current[size_t(slot)] = CurrentFaceOf(fonts, slot);
  const auto plans = PlanFontSlots(
      record, current, [&](std::string_view name) { return !data.ResolveGameData(name).empty(); });
  for (int slot = 0; slot < kFontSlotCount; ++slot) {
    const FontSlotPlan& plan = plans[size_t(slot)];
    if (plan.action == FontSlotPlan::Action::kKeep) continue;
    if (plan.action == FontSlotPlan::Action::kLoadGameDataFace &&
        LoadGameDataFace(fonts, slot, plan, data)) {
      continue;
    }
    fonts.SetSystemFont(
        slot, SystemFontFromSettings(plan.name, plan.supersampling, plan.style, plan.styleColor));
  }
}

}  // namespace nax
