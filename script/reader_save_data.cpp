// The reader's part of a save: its position, settings and replacement table.
#include "data/memory_stream.h"
#include "script/reader.h"

namespace nax {
namespace {

constexpr size_t kShortStringField = 128;

}  // namespace

void TNaxReader::Save(MemoryStream& stream) const {
  stream.WriteShortString(fileName_, kShortStringField);
  stream.WriteShortString(CurrentLabelName(), kShortStringField);
  stream.WriteI32(lineInLabel_);
  stream.WriteI32(column_);
  stream.WriteU8(replacementsOn_ ? 1 : 0);
  stream.WriteShortString(textPrefix_, kShortStringField);
  stream.WriteShortString(emptyLineText_, kShortStringField);
  stream.WriteString16(lineText_);
  const auto& entries = replacements_.Entries();
  stream.WriteI32(static_cast<int32_t>(entries.size()));
  for (const ReplacementEntry& entry : entries) {
    stream.WriteString16(entry.from);
    stream.WriteString16(entry.to);
    stream.WriteI32(entry.kind);
  }
}

bool TNaxReader::Load(MemoryStream& stream) {
  std::string file, label, prefix, emptyLine, lineText;
  int32_t offset = 0, column = 0, count = 0;
  uint8_t replacementsOn = 1;
  stream.ReadShortString(file, kShortStringField);
  stream.ReadShortString(label, kShortStringField);
  stream.ReadI32(offset);
  stream.ReadI32(column);
  stream.ReadU8(replacementsOn);
  stream.ReadShortString(prefix, kShortStringField);
  stream.ReadShortString(emptyLine, kShortStringField);
  // The line is entered anew from the file below, so the saved text is not used.
  stream.ReadString16(lineText);
  stream.ReadI32(count);
  std::vector<ReplacementEntry> entries;
  for (int32_t i = 0; i < count && !stream.Failed(); ++i) {
    ReplacementEntry entry;
    stream.ReadString16(entry.from);
    stream.ReadString16(entry.to);
    stream.ReadI32(entry.kind);
    entries.push_back(std::move(entry));
  }
  if (stream.Failed() || count < 0) return false;

  if (file.empty()) Reset();
  replacementsOn_ = replacementsOn != 0;
  SetTextPrefix(prefix);
  SetEmptyLineText(emptyLine);
  replacements_.Clear();
  for (ReplacementEntry& entry : entries) {
    replacements_.Set(std::move(entry.from), std::move(entry.to), entry.kind);
  }
  if (file.empty()) return true;
  if (!LoadFile(file, true)) return false;
  return label.empty() || GoToLabel(label, offset, column);
}

}  // namespace nax
