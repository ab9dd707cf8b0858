// The reader's part of a save: its position, settings and replacement table.
#include "data/memory_stream.h"
#include "data/serializer.h"
#include "script/reader.h"

namespace nax {
namespace {

constexpr size_t kShortStringField = 128;
constexpr size_t kSmallestEntry = 2 + 2 + 4;

// The record as stored; the reader fills it to save and restores itself from it.
struct ReaderRecord {
  std::string file;
  std::string label;
  int32_t offset = 0;
  int32_t column = 0;
  bool replacementsOn = true;
  std::string prefix;
  std::string emptyLine;
  // The line is entered anew from the file on load, so the saved text is not used.
  std::string lineText;
  std::vector<ReplacementEntry> entries;

  void Sync(Serializer& s) {
    s.ShortString(file, kShortStringField);
    s.ShortString(label, kShortStringField);
    s.I32(offset);
    s.I32(column);
    s.Bool(replacementsOn);
    s.ShortString(prefix, kShortStringField);
    s.ShortString(emptyLine, kShortStringField);
    s.String16(lineText);
    s.Count(entries, kSmallestEntry);
    for (ReplacementEntry& entry : entries) {
      s.String16(entry.from);
      s.String16(entry.to);
      s.I32(entry.kind);
    }
  }
};

}  // namespace

void TNaxReader::Save(MemoryStream& stream) const {
  ReaderRecord record{fileName_,      CurrentLabelName(),     lineInLabel_,
                      column_,        replacementsOn_,        textPrefix_,
                      emptyLineText_, std::string(lineText_), replacements_.Entries()};
  SaveRecord(record, stream);
}

bool TNaxReader::Load(MemoryStream& stream) {
  ReaderRecord record;
  if (!LoadRecord(record, stream)) return false;

  if (record.file.empty()) Reset();
  SettingsChanged();
  replacementsOn_ = record.replacementsOn;
  SetTextPrefix(record.prefix);
  SetEmptyLineText(record.emptyLine);
  replacements_.Clear();
  for (ReplacementEntry& entry : record.entries) {
    replacements_.Set(std::move(entry.from), std::move(entry.to), entry.kind);
  }
  if (record.file.empty()) return true;
  if (!LoadFile(record.file, true)) return false;
  return record.label.empty() || GoToLabel(record.label, record.offset, record.column);
}

}  // namespace nax
