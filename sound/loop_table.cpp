/*
 * Turns the text of a stream's COMMENT comment into loop entries, then decides, block by block,
 * which loop end a read crosses. Parse lowers each line, splits it into fields and keeps only
 * "*looptime" and "*loopsample" lines, converting their positions to sample numbers. TakeJump
 * scales those sample numbers to output frames, compares them with a block's range, and keeps
 * per-entry counters that limit how often each loop repeats.
 */
#include "sound/loop_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "text/sjis.h"

namespace nax {
namespace {

constexpr size_t kMinFields = 5;
// About 650 years of 44100 Hz: far past any stream, and far from int64 overflow.
constexpr double kMaxSample = 1e15;

// Splits one lowered line at commas outside double quotes and brackets, dropping spaces,
// tabs and everything after "//".
std::vector<std::string> SplitFields(std::string_view line) {
  // Starting with one empty field means a line with no comma still gives field 0.
  std::vector<std::string> fields(1);
  bool quoted = false;
  int depth = 0;
  for (size_t pos = 0; pos < line.size();) {
    // A multibyte character is copied whole, so none of its bytes is taken as a space, comma,
    // quote or bracket.
    const size_t length = text::CharLength(line, pos);
    const char c = line[pos];
    // Inside double quotes, spaces, commas, brackets and "//" are all kept as text.
    if (length == 1 && !quoted) {
      if (c == '/' && pos + 1 < line.size() && line[pos + 1] == '/') break;
      if (c == ' ' || c == '\t') {
        ++pos;
        continue;
      }
      // A comma inside brackets stays in its field, so "(1,2)" is one field.
      if (c == ',' && depth == 0) {
        fields.emplace_back();
        ++pos;
        continue;
      }
      if (c == '(' || c == '[' || c == '{') ++depth;
      if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    }
    // The quote mark itself is kept in the field.
    if (length == 1 && c == '"') quoted = !quoted;
    fields.back().append(line.substr(pos, length));
    pos += length;
  }
  // Padding to five fields lets Parse read fields 1 to 4 on any line; an empty field falls back to
  // its default.
  if (fields.size() < kMinFields) fields.resize(kMinFields);
  return fields;
}

template <typename T>
T ParseNumber(const std::string& field, T fallback) {
  T value{};
  const char* begin = field.data();
  // std::from_chars does not accept a leading '+', so it is skipped here.
  if (!field.empty() && field[0] == '+') ++begin;
  const char* end = field.data() + field.size();
  auto [stop, error] = std::from_chars(begin, end, value);
  // The whole field must be the number: "12abc" or an empty field gives the fallback.
  if (error != std::errc() || stop != end || begin == end) return fallback;
  return value;
}

int64_t ToSample(const std::string& field, double samplesPerUnit) {
  double value = ParseNumber<double>(field, 0.0) * samplesPerUnit;
  // A result that is NaN or infinite becomes 0; any other is clamped so llround fits in int64.
  if (!std::isfinite(value)) return 0;
  return std::llround(std::clamp(value, -kMaxSample, kMaxSample));
}

}  // namespace

LoopTable LoopTable::FromComments(std::span<const std::string> comments, int sampleRate) {
  // The prefix is compared without case, and only the first matching comment is read.
  static constexpr std::string_view kName = "COMMENT=";
  for (const std::string& comment : comments) {
    if (comment.size() >= kName.size() &&
        text::EqualsIgnoringCase(std::string_view(comment).substr(0, kName.size()), kName)) {
      return Parse(std::string_view(comment).substr(kName.size()), sampleRate);
    }
  }
  return {};
}

LoopTable LoopTable::Parse(std::string_view text, int sampleRate) {
  LoopTable table;
  while (!text.empty()) {
    // Lines end at CR LF; a bare LF ends one too.
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // Lowering makes "*LoopTime" match. For example, "*looptime,0,1.5,10" at 44100 Hz gives start
    // 66150, end 441000, and limit -1 (endless) because the fourth field is missing.
    std::vector<std::string> fields = SplitFields(text::ToLower(line));
    double samplesPerUnit;
    if (fields[0] == "*looptime") {
      samplesPerUnit = sampleRate;
    } else if (fields[0] == "*loopsample") {
      samplesPerUnit = 1.0;
    } else {
      continue;
    }
    const int index = ParseNumber<int>(fields[1], 0);
    // A line with an index outside 0 .. 15 is dropped; a later line with the same index replaces
    // the earlier one.
    if (index < 0 || index >= kEntries) continue;
    table.entries_[index] =
        LoopEntry{ToSample(fields[2], samplesPerUnit), ToSample(fields[3], samplesPerUnit),
                  ParseNumber<int32_t>(fields[4], -1)};
  }
  return table;
}

bool LoopTable::Allows(int index) const {
  const int32_t limit = entries_[index].limit;
  // A limit of 0 never allows a jump, because a counter of 0 is not below 0.
  return limit == -1 || counters_[index] < limit;
}

std::optional<LoopTable::Jump> LoopTable::TakeJump(int64_t from, int64_t to, int framesPerSample) {
  int chosen = -1;
  for (int i = 0; i < kEntries; ++i) {
    // Loop ends are compared in output frames: with 2 frames per sample, end sample 1000 is frame
    // 2000.
    const int64_t end = entries_[i].endSample * framesPerSample;
    if (end < from) {
      // An end the read has already passed gets a fresh count, so the next pass loops again.
      counters_[i] = 0;
    } else if (end <= to && Allows(i) &&
               (chosen < 0 || end < entries_[chosen].endSample * framesPerSample)) {
      // The loop end the block reaches first jumps; among equal ends the lowest index.
      chosen = i;
    }
  }
  if (chosen < 0) return std::nullopt;
  // Endless entries are not counted.
  if (entries_[chosen].limit != -1) ++counters_[chosen];
  // The result is in stream samples; the caller scales it to frames.
  return Jump{entries_[chosen].endSample, entries_[chosen].startSample};
}

}  // namespace nax
