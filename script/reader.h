// The script reader of one interpreter: loads a script file (with its includes) into a
// flat list of lines, keeps the reading position (label, line, column) and hands out the
// next command piece. Entering a line applies the game's line rewriting and replacement
// table and the text-line prefix, and notifies the read-text log.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/name_index.h"
#include "script/reader_preprocess.h"
#include "script/replacement_table.h"

namespace nax {

class DataLookup;
class ErrorLog;
class MemoryStream;
class TBRegExp;
class TScriptReplaceDLL;

class TNaxReader {
 public:
  // File names, the text prefix and the empty-line text are kept to this many bytes.
  static constexpr size_t kMaxNameBytes = 127;

  // Load problems are reported to `log` as script errors.
  TNaxReader(const DataLookup& data, ErrorLog& log);

  // The expression object for replacement kinds 1-4 (they do nothing without it).
  void SetRegExp(TBRegExp* regexp) {
    regexp_ = regexp;
    SettingsChanged();
  }
  // The game's line-rewriting plug-in, used while it is loaded and replacements are on.
  void SetLineRewriter(const TScriptReplaceDLL* rewriter) {
    rewriter_ = rewriter;
    SettingsChanged();
  }

  // Read-text notification: called with the label's file followed by its name, and the
  // line offset within the label, for every line entered under a label that is not raw.
  std::function<void(std::string_view fileAndLabel, int32_t offset)> lineEntered;

  // ---- Loading and moving ----
  // Without `force`, asking for the loaded file (ignoring case) does nothing. Any load
  // leaves the reader without a position; a failed one also forgets the file name.
  bool LoadFile(std::string_view name, bool force);
  // File "self" (any case) is the loaded file, kept as it is; any other file is loaded
  // anew. Then the label, at offset 0 and column 0.
  bool JumpTo(std::string_view file, std::string_view label);
  // Goes to line `offset` below the label's line, at `column`; false (position unchanged)
  // when the label is not in the loaded file.
  bool GoToLabel(std::string_view label, int32_t offset, int32_t column);
  // Enters line `index` of the flat list: the read notification, then the line's text
  // through rewriting, replacements, empty-line text and prefix (not under a raw label).
  bool GoToLine(int32_t index, int32_t column);
  bool NextLine();
  // The text from the column up to the second backslash outside braces and quotes,
  // trimmed; moves to the next line first when the column reached the end of the line.
  // Empty for an empty line and past the end. A label piece makes that label current.
  // The text lives in the reader until it enters another line or loads.
  std::string_view NextPiece();

  // "file label(N行,M桁)" for error messages and the debugger; "EOF" without a label.
  std::string PositionText() const;

  // ---- The debugger's reload and rewind ----
  // Loads the file again and goes back to the same label, offset and column.
  bool Reload();
  // Goes back to where the last piece was taken (file, label, offset, column), loading
  // the file again, so that piece runs again.
  bool Rewind();

  // Clears lines, labels, position, names, prefix and empty-line text.
  void Reset();
  // Empties the replacement table, switches replacements on, clears prefix and
  // empty-line text.
  void ResetReplacements();

  // ---- Queries ----
  const std::string& FileName() const { return fileName_; }
  // Empty when there is no current label.
  std::string CurrentLabelName() const;
  std::string CurrentLabelFile() const;
  int32_t LineInLabel() const { return lineInLabel_; }
  int32_t Column() const { return column_; }
  int32_t CurrentLine() const { return currentLine_; }
  std::string_view LineText() const { return lineText_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::vector<LabelEntry>& Labels() const { return labels_; }
  // The label's entry (first of its name), or null.
  const LabelEntry* FindLabel(std::string_view label) const;
  struct LabelOffset {
    std::string label;
    int32_t offset = 0;
  };
  // For a 0-based line of the loaded file itself: its last label at or before that line
  // and the line's offset from it.
  std::optional<LabelOffset> LabelBeforeLine(int32_t line) const;

  // ---- Replacements (the replacement object's commands) ----
  void SetReplacement(std::string from, std::string to, int32_t kind) {
    replacements_.Set(std::move(from), std::move(to), kind);
    SettingsChanged();
  }
  bool RemoveReplacement(std::string_view from) {
    SettingsChanged();
    return replacements_.Remove(from);
  }
  void ClearReplacements() {
    replacements_.Clear();
    SettingsChanged();
  }
  const ReplacementTable& Replacements() const { return replacements_; }
  void SetReplacementsOn(bool on) {
    replacementsOn_ = on;
    SettingsChanged();
  }
  bool ReplacementsOn() const { return replacementsOn_; }
  void SetTextPrefix(std::string_view prefix);
  const std::string& TextPrefix() const { return textPrefix_; }
  void SetEmptyLineText(std::string_view text);
  const std::string& EmptyLineText() const { return emptyLineText_; }

  // ---- Save data ----
  // File, label, offset, column, replacements flag, prefix, empty-line text (a 521-byte
  // block), the line text, then the replacement table.
  void Save(MemoryStream& stream) const;
  // Reads that layout, restores the settings and the table, loads the file and goes to the
  // saved position. False when the stream is short (nothing changes then) or the position
  // could not be restored.
  bool Load(MemoryStream& stream);

 private:
  struct Position {
    std::string file;
    std::string label;
    int32_t lineInLabel = 0;
    int32_t line = -1;
    int32_t column = 0;
    // The load and label the names were taken from: remembered for every piece, they are
    // copied again only when either changed.
    uint64_t load = 0;
    int32_t labelIndex = -1;
  };

  const LabelEntry* CurrentLabel() const;
  void ReportLoadProblem(std::string_view message, std::string_view subject = {});
  void ReportDuplicateLabels();
  void ForgetPosition();
  std::string PrepareLine(std::string text) const;
  // The line as entered, from the prepared lines while they can be kept.
  std::string_view PreparedLine(int32_t index);
  bool PreparedLinesKept() const;
  void SettingsChanged() { ++settingsVersion_; }
  void IndexLabels();
  size_t PieceEnd() const;
  struct PieceSpan {
    int32_t start = 0;    // the column the piece was asked from
    int32_t end = 0;      // where the next piece starts
    int32_t trimmed = 0;  // where the trimmed piece starts
    int32_t size = 0;     // the trimmed piece's size
  };
  PieceSpan PieceFrom(int32_t start);
  void RememberPosition(Position& position) const;
  bool ReturnTo(const Position& position);

  const DataLookup& data_;
  ErrorLog& log_;
  TBRegExp* regexp_ = nullptr;
  const TScriptReplaceDLL* rewriter_ = nullptr;

  std::vector<std::string> lines_;
  std::vector<LabelEntry> labels_;
  NameIndex<const LabelEntry> labelIndex_;  // the first label of each name
  mutable const LabelEntry* lastFoundLabel_ = nullptr;
  int32_t currentLabel_ = -1;
  int32_t lineInLabel_ = 0;
  int32_t currentLine_ = -1;
  int32_t column_ = 0;
  std::string_view lineText_;  // a prepared line, the raw line or enteredLine_
  std::string enteredLine_;    // a line prepared on entering that cannot be kept
  std::string fileName_;
  Position saved_;  // where the last piece was taken

  bool replacementsOn_ = true;
  std::string textPrefix_;
  std::string emptyLineText_;
  ReplacementTable replacements_;

  // A loop enters the same lines again and again. A line's prepared text is kept while it
  // depends on nothing but the line and the settings above: not while the line-rewriting
  // plug-in or a regular-expression replacement takes part, whose results the reader
  // cannot see change. Any change of those settings makes every kept line stale.
  struct KeptLine {
    uint64_t version = 0;  // settingsVersion_ when prepared; 0: never
    std::string text;
    std::vector<PieceSpan> pieces;  // found so far, by start column
  };
  std::vector<KeptLine> keptLines_;
  uint64_t loads_ = 1;               // counts the times lines and labels were replaced
  KeptLine* enteredKept_ = nullptr;  // the line entered, while it is a kept one
  uint64_t settingsVersion_ = 1;
};

}  // namespace nax
