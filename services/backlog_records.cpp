/*
 * Keeps the backlog as a fixed ring of kCapacity entries inside a BacklogRecord. next is the slot
 * the next entry goes into, count is how many slots are filled, and the newest entry sits just
 * before next. Texts lose their trailing line codes when they are added. PlainBacklogText strips
 * the remaining bracket codes for reading, keeping what lim, pc, pr and rb show.
 */
#include "services/backlog_records.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "data/serializer.h"
#include "text/sjis.h"

namespace nax {

void TNaxLogData::Clear() { ring_ = BacklogRecord{}; }

void TNaxLogData::Add(BacklogEntry entry) {
  if (entry.text.empty()) return;
  entry.text = WithoutTrailingLineCodes(std::move(entry.text));
  // Once the ring is full, this overwrites the oldest entry, and count stays at kCapacity.
  ring_.entries[size_t(ring_.next)] = std::move(entry);
  ring_.next = int32_t((size_t(ring_.next) + 1) % kCapacity);
  if (Count() < kCapacity) ++ring_.count;
}

BacklogEntry TNaxLogData::At(size_t age) const {
  if (age >= Count()) return BacklogEntry{.volume = 0};
  // Age 0 is the slot just before next. With next = 0 and a capacity of 256, age 0 reads slot (0 +
  // 256 - 1) % 256 = 255.
  return ring_.entries[(size_t(ring_.next) + kCapacity - 1 - age) % kCapacity];
}

std::string TNaxLogData::PlainText(size_t age) const { return PlainBacklogText(At(age).text); }

bool TNaxLogData::SaveState(MemoryStream& stream) { return SaveRecord(ring_, stream); }

bool TNaxLogData::LoadState(MemoryStream& stream) {
  BacklogRecord loaded;
  if (!LoadRecord(loaded, stream)) return false;
  // The record is read into a temporary first, so a failed load leaves ring_ as it was.
  ring_ = std::move(loaded);
  return true;
}

std::string WithoutTrailingLineCodes(std::string text) {
  // "hi[n][nw]" loses "[nw]" and then "[n]", leaving "hi". The last "[" is checked each time, so a
  // trailing code not starting with "n" ends the loop.
  while (text.size() > 1 && text.back() == ']') {
    const size_t open = text.rfind('[', text.size() - 2);
    if (open == std::string::npos || open + 1 >= text.size() || text[open + 1] != 'n') break;
    text.erase(open);
  }
  return text;
}

namespace {

std::vector<std::string> SplitAtCommas(std::string_view inside) {
  std::vector<std::string> parts;
  size_t from = 0;
  // The loop runs once more at at == size to close the last piece. Only character starts are
  // tested, so a trail byte equal to ',' does not split.
  for (size_t at = 0; at <= inside.size(); at = text::NextChar(inside, at)) {
    if (at == inside.size() || inside[at] == ',') {
      parts.emplace_back(inside.substr(from, at - from));
      from = at + 1;
      if (at == inside.size()) break;
    }
  }
  return parts;
}

// What a code shows in the plain text.
std::string CodeText(std::string_view code) {
  // The code is lowered before splitting, so the text it shows comes out lowered too.
  const std::vector<std::string> parts = SplitAtCommas(text::ToLower(code));
  const std::string& kind = parts[0];
  if (kind == "lim" && parts.size() == 3) {
    // A negative or unreadable count becomes 0.
    const int64_t count = std::max<int64_t>(0, std::atoll(parts[1].c_str()));
    return parts[2].substr(0, text::CharOffset(parts[2], size_t(count)));
  }
  if ((kind == "pc" || kind == "pr") && parts.size() == 2) return parts[1];
  if (kind == "rb" && parts.size() == 3) return parts[1];
  return {};
}

}  // namespace

std::string PlainBacklogText(std::string_view text) {
  std::string plain;
  size_t at = 0;
  while (at < text.size()) {
    const size_t next = text::NextChar(text, at);
    if (text[at] != '[') {
      plain.append(text.substr(at, next - at));
      at = next;
      continue;
    }
    size_t close = next;
    while (close < text.size() && text[close] != ']') close = text::NextChar(text, close);
    plain += CodeText(text.substr(next, close - next));
    // An unclosed "[" takes the rest of the text as one code.
    at = close < text.size() ? close + 1 : close;
  }
  return plain;
}

}  // namespace nax
