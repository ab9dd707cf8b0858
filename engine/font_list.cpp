/*
 * Builds each engine font slot's list of allowed faces from the "font[i].list[j]" entries: a
 * system keyword expands into every installed family that passes the pitch and exclusion checks,
 * and any other name is kept as one game-data face.
 */
#include "engine/font_list.h"

#include <optional>
#include <string>

#include "engine/name_value_file.h"
#include "text/file_names.h"
#include "text/sjis.h"

namespace nax {
namespace {

enum class Pitch { kAny, kFixed, kVariable };

struct SystemKeyword {
  std::string_view name;
  Pitch pitch;
};

constexpr SystemKeyword kSystemKeywords[] = {
    {"system", Pitch::kAny},
    {"system_fix", Pitch::kFixed},
    {"system_pro", Pitch::kVariable},
};

// Families no game text is meant to use.
constexpr std::string_view kExcludedFamilies[] = {"terminal", "system", "fixedsys", "small fonts"};

// Offered only when named, not vertical ("@"), not excluded, and, for a pitch keyword, with
// fixedPitch matching it: system_fix wants true, system_pro wants false.
bool Offered(const platform::FontFamily& family, Pitch pitch) {
  if (family.name.empty() || family.name.front() == '@') return false;
  for (std::string_view excluded : kExcludedFamilies) {
    if (text::EqualsIgnoringCase(family.name, excluded)) return false;
  }
  return pitch == Pitch::kAny || family.fixedPitch == (pitch == Pitch::kFixed);
}

void AddEntry(FontList& list, std::string_view name,
              std::span<const platform::FontFamily> installed) {
  // A keyword match appends the offered families in their listed order and returns, so "System"
  // with three offered families adds three system entries and no game-data entry.
  for (const SystemKeyword& keyword : kSystemKeywords) {
    if (!text::EqualsIgnoringCase(name, keyword.name)) continue;
    for (const platform::FontFamily& family : installed) {
      if (Offered(family, keyword.pitch)) list.push_back({family.name, FontOrigin::kSystem});
    }
    return;
  }
  list.push_back({std::string(name), FontOrigin::kGameData});
}

}  // namespace

void ReadFontList(TSystemData& record, std::string_view fileText,
                  std::span<const platform::FontFamily> installed) {
  NameValueFile file(fileText);
  for (int slot = 0; slot < kFontSlotCount; ++slot) {
    record.fontLists[slot].clear();
    for (int entry = 0; entry < kFontListEntryCount; ++entry) {
      std::string key = "font[" + std::to_string(slot) + "].list[" + std::to_string(entry) + "]";
      std::optional<std::string_view> value = file.Find(key);
      std::string_view name = value ? text::FileNamePart(*value) : std::string_view();
      if (!name.empty()) AddEntry(record.fontLists[slot], name, installed);
    }
  }
}

}  // namespace nax
