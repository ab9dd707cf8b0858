/*
 * Applies a filter string to a TARGB8888 as a series of edits. Steps lowercases the string, cuts
 * it at "//" and splits it at backslashes outside quotes. Fields splits each step at commas
 * outside quotes and removes spaces and tabs. RunStep picks the edit from the first field and
 * reads each parameter with its own default. An unknown step name does nothing.
 */
#include "graphics/objects/image_filter.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "graphics/core/argb_image.h"
#include "text/sjis.h"
#include "text/splitter.h"

namespace nax {
namespace {

// The step's fields with spaces and tabs dropped; fields past the end read as empty.
class Fields {
 public:
  explicit Fields(std::string_view step) {
    for (std::string& field : text::SplitOutsideQuotes(step, ',')) {
      // Blanks are removed inside a field too, so "$ff 00" reads as "$ff00".
      std::erase_if(field, [](char c) { return c == ' ' || c == '\t'; });
      fields_.push_back(std::move(field));
    }
  }
  std::string_view Name() const { return Text(0); }
  bool Given(size_t i) const { return Number(i).has_value(); }
  // Decimal, or hexadecimal after "$"; `fallback` for an empty or unreadable field.
  int Int(size_t i, int fallback) const { return Number(i).value_or(fallback); }

 private:
  std::string_view Text(size_t i) const {
    if (i < fields_.size()) return fields_[i];
    return {};
  }
  std::optional<int> Number(size_t i) const {
    std::string_view field = Text(i);
    int base = 10;
    if (!field.empty() && field[0] == '$') {
      field.remove_prefix(1);
      base = 16;
    }
    if (field.empty()) return std::nullopt;
    if (base == 16) {
      // Parsed as unsigned so a full 32-bit colour fits. For example, "$ffffffff" becomes -1 as an
      // int.
      uint32_t value = 0;
      auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
      if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
      return int(value);
    }
    int value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be a number that fits an int. "12px" is rejected and the fallback is
    // used.
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
  }

  std::vector<std::string> fields_;
};

// Parameter i is field i + 1: field 0 names the step.
void RunStep(TARGB8888& image, const Fields& f) {
  std::string_view name = f.Name();
  if (name == "zoom") {
    // Scale factors apply only when field 3 is a number. For example, "zoom,10,20,150" gives kx
    // 1.5 and ky 1.0, because field 4 falls back to 100.
    bool scaled = f.Given(3);
    double kx = scaled ? f.Int(3, 100) / 100.0 : 1.0;
    double ky = scaled ? f.Int(4, 100) / 100.0 : 1.0;
    image.ZoomInPlace(f.Int(1, 0), f.Int(2, 0), kx, ky);
  } else if (name == "blur") {
    int w = f.Int(1, 4);
    // The second blur size defaults to the first.
    image.Blur(w, f.Int(2, w));
  } else if (name == "bright") {
    image.BrightnessContrast(f.Int(1, 0) / 100.0, f.Int(2, 0) / 100.0);
  } else if (name == "gamma") {
    image.Gamma(f.Int(1, 100) / 100.0);
  } else if (name == "range") {
    image.StretchLevels(f.Int(1, 0), f.Int(2, 255));
  } else if (name == "toneline") {
    image.Levels(f.Int(1, 0), f.Int(2, 0), f.Int(3, 255), f.Int(4, 255));
  } else if (name == "color") {
    int kind = f.Int(2, 0);
    // Kinds 0 to 5 map to ToneFilter selectors 2 to 7. Any other kind skips the step.
    if (kind >= 0 && kind <= 5) image.ToneFilter(uint32_t(f.Int(1, 0)), kind + 2);
  } else if (name == "chroma") {
    image.Saturation(f.Int(1, 0) / 100.0);
  } else if (name == "mirror") {
    // Only an exact 1 flips each axis.
    image.Flip(f.Int(1, 0) == 1, f.Int(2, 0) == 1);
  }
}

// Steps split at "\" outside brackets and quotes; "//" ends the string.
std::vector<std::string> Steps(std::string_view filter) {
  std::string lowered = text::ToLower(filter);
  // The cut happens before splitting, so "//" ends the string even inside quotes.
  size_t comment = lowered.find("//");
  if (comment != std::string::npos) lowered.resize(comment);
  return text::SplitOutsideQuotes(lowered, '\\');
}

}  // namespace

void ApplyImageFilter(TARGB8888& image, std::string_view filter) {
  for (const std::string& step : Steps(filter)) RunStep(image, Fields(step));
}

}  // namespace nax
