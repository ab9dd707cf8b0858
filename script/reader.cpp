/*
 * Loads a script into a flat list of lines and labels and walks it one command piece at a time.
 * Each load replaces lines_ and labels_, and IndexLabels then rebuilds the label index and the
 * kept-line cache and raises loads_, so remembered positions copy their names again. Moving goes
 * from GoToLabel to GoToLine, which tells the read log and sets lineText_ to the entered line.
 * NextPiece then cuts pieces from column_, caching their spans for kept lines. Setting changes
 * only raise settingsVersion_, so kept lines are prepared again when next entered, and NextPiece
 * remembers saved_ first so that Rewind can return.
 */
#include "script/reader.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "data/data_lookup.h"
#include "engine/error_log.h"
#include "graphics/core/rounding.h"
#include "plugins/replace/script_replace.h"
#include "text/byte_words.h"
#include "text/encoding.h"
#include "text/sjis.h"
#include "text/splitter.h"

namespace nax {

using text::operator""_sj;

namespace {

// Lines starting with one of these are never given the text prefix.
constexpr std::string_view kPrefixExempt = "\t /@\\";

// An index in int32 range, or -1 (which no line has).
int32_t LineIndex(int64_t index) {
  return index >= 0 && index <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(index)
                                                                    : -1;
}

}  // namespace

TNaxReader::TNaxReader(const DataLookup& data, ErrorLog& log) : data_(data), log_(log) {}

// ---- Loading ----

void TNaxReader::ReportLoadProblem(std::string_view message, std::string_view subject) {
  std::string line = "ScriptLoad:";
  line += message;
  line += subject;
  log_.ScriptError(line);
}

void TNaxReader::ForgetPosition() {
  currentLabel_ = -1;
  lineInLabel_ = 0;
  currentLine_ = -1;
  column_ = 0;
  lineText_ = {};
  enteredKept_ = nullptr;
}

bool TNaxReader::LoadFile(std::string_view requested, bool force) {
  if (!force && text::EqualsIgnoringCase(requested, fileName_)) return true;
  const std::string name(requested);  // the caller may pass the name this load clears
  lines_.clear();
  labels_.clear();
  // Indexing the emptied lists drops the index, the last-found label and the kept lines, which all
  // point into the old vectors, before the loader runs.
  IndexLabels();
  ForgetPosition();
  // Cleared first, so that a failed load never leaves a name that a later load would
  // take for the file already being there.
  fileName_.clear();

  ScriptFileLoader loader(data_, [this](std::string_view message, std::string_view subject) {
    ReportLoadProblem(message, subject);
  });
  const bool loaded = loader.Load(name);
  // The loader's lines and labels are taken even when the load failed, and IndexLabels must follow
  // the move because the index points into labels_.
  lines_ = std::move(loader.Lines());
  labels_ = std::move(loader.Labels());
  IndexLabels();
  // Checked in this order, a load that hit the recorded-file limit reports only the include loop,
  // even if it also failed; in every failure fileName_ stays empty.
  if (loader.RecordedCount() >= ScriptFileLoader::kMaxRecordedFiles) {
    ReportLoadProblem("インクルードファイルの無限循環エラーです。"_sj);
    return false;
  }
  if (loader.TooLarge()) {
    ReportLoadProblem("インクルードしたファイルの合計が大きすぎます："_sj, name);
    return false;
  }
  if (!loaded) {
    ReportLoadProblem("ファイル読み込みに失敗しました。"_sj);
    return false;
  }
  ReportDuplicateLabels();
  fileName_ = std::string(text::CutToBytes(name, kMaxNameBytes));
  return true;
}

// Each label that repeats an earlier name is reported once; lookups find the first.
void TNaxReader::ReportDuplicateLabels() {
  std::unordered_set<std::string_view> seen;
  for (const LabelEntry& label : labels_) {
    // insert fails for the second and later uses of a name, so a name used three times gives two
    // reports.
    if (!seen.insert(label.name).second) {
      ReportLoadProblem("ラベルが重複しています："_sj, label.name);
    }
  }
}

// Also starts the kept lines afresh: they belong to the lines just replaced.
void TNaxReader::IndexLabels() {
  labelIndex_.Clear();
  lastFoundLabel_ = nullptr;
  enteredKept_ = nullptr;
  for (const LabelEntry& label : labels_) labelIndex_.Add(label.name, 0, &label);
  // Every kept line starts at version 0, which settingsVersion_ (from 1, only rising) never
  // equals, so each line is prepared on first entry.
  keptLines_.assign(lines_.size(), {});
  ++loads_;
}

// ---- Moving ----

const LabelEntry* TNaxReader::FindLabel(std::string_view label) const {
  label = text::Trim(label);
  // A loop goes back to the same label each time round: that one is tried first.
  if (lastFoundLabel_ &&
      (lastFoundLabel_->name == label || text::EqualsIgnoringCase(lastFoundLabel_->name, label))) {
    return lastFoundLabel_;
  }
  const LabelEntry* found = labelIndex_.Find(label);
  // A failed lookup keeps the previously found label for the next try.
  if (found) lastFoundLabel_ = found;
  return found;
}

const LabelEntry* TNaxReader::CurrentLabel() const {
  if (currentLabel_ < 0 || static_cast<size_t>(currentLabel_) >= labels_.size()) return nullptr;
  return &labels_[currentLabel_];
}

bool TNaxReader::JumpTo(std::string_view file, std::string_view label) {
  // "self" skips the load, keeping lines, kept texts and name; any other file is loaded with
  // force, even when it is the one already loaded.
  if (!text::EqualsIgnoringCase(text::Trim(file), "self") && !LoadFile(file, true)) return false;
  return GoToLabel(label, 0, 0);
}

bool TNaxReader::GoToLabel(std::string_view label, int32_t offset, int32_t column) {
  const LabelEntry* entry = FindLabel(label);
  if (!entry) return false;
  currentLabel_ = static_cast<int32_t>(entry - labels_.data());
  lineInLabel_ = offset;
  return GoToLine(LineIndex(int64_t{entry->start} + offset), column);
}

bool TNaxReader::GoToLine(int32_t index, int32_t column) {
  // Cleared before the range check, so a failed move leaves an empty line and no kept line, and
  // NextPiece then returns empty.
  lineText_ = {};
  enteredKept_ = nullptr;
  if (index < 0 || static_cast<size_t>(index) >= lines_.size()) return false;
  const LabelEntry* label = CurrentLabel();
  // Under a raw label the line is neither reported nor prepared; with no label it is prepared but
  // no one is told.
  const bool notify = !(label && label->raw);
  if (notify && label && lineEntered) lineEntered(label->readKey, lineInLabel_);
  currentLine_ = index;
  column_ = std::max(column, 0);
  lineText_ = notify ? PreparedLine(index) : std::string_view(lines_[index]);
  return true;
}

bool TNaxReader::PreparedLinesKept() const {
  // With replacements off only the prefix and empty-line text apply, and they depend on settings
  // alone.
  if (!replacementsOn_) return true;
  if (rewriter_ && rewriter_->IsLoaded()) return false;
  return !regexp_ || !replacements_.HasExpressions();
}

std::string_view TNaxReader::PreparedLine(int32_t index) {
  if (!PreparedLinesKept()) {
    // No kept line is set here, so pieces of this line are not cached, and the next such entry
    // overwrites the text the view shows.
    enteredLine_ = PrepareLine(lines_[index]);
    return enteredLine_;
  }
  KeptLine& kept = keptLines_[index];
  // Pieces are dropped with the text, since their columns refer to the old text.
  if (kept.version != settingsVersion_) {
    kept.text = PrepareLine(lines_[index]);
    kept.pieces.clear();
    kept.version = settingsVersion_;
  }
  enteredKept_ = &kept;
  return kept.text;
}

std::string TNaxReader::PrepareLine(std::string text) const {
  if (replacementsOn_) {
    if (rewriter_ && rewriter_->IsLoaded()) text = rewriter_->Rewrite(text);
    text = replacements_.Apply(std::move(text), regexp_);
  }
  // Applied after the replacements, so a line that a replacement empties also gets this text and
  // can then take the prefix.
  if (text.empty()) text = emptyLineText_;
  if (!textPrefix_.empty() && !text.empty() &&
      kPrefixExempt.find(text[0]) == std::string_view::npos) {
    text.insert(0, textPrefix_);
  }
  return text;
}

bool TNaxReader::NextLine() {
  lineInLabel_ = SaturatedAdd(lineInLabel_, 1);
  return GoToLine(LineIndex(int64_t{currentLine_} + 1), 0);
}

// Ends before the second backslash outside braces and quotes. The brace depth is not
// clamped, and quotes count only outside braces. A lead byte in the last place stands
// alone, so the end never passes the text.
size_t TNaxReader::PieceEnd() const {
  int depth = 0;
  bool quoted = false;
  int backslashes = 0;
  size_t pos = static_cast<size_t>(column_);
  while (pos < lineText_.size()) {
    // A two-byte character is stepped over whole, so a second byte equal to a backslash or brace
    // is never counted.
    if (text::IsLeadByte(lineText_[pos]) && pos + 1 < lineText_.size()) {
      pos += 2;
      continue;
    }
    const char c = lineText_[pos];
    // Example: from column 0 of a\b{\}\c the backslash inside braces is skipped, and the piece
    // ends at index 6, the backslash before c.
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
    } else if (c == '"' && depth == 0) {
      quoted = !quoted;
    } else if (c == '\\' && depth == 0 && !quoted && ++backslashes == 2) {
      return pos;
    }
    ++pos;
  }
  return lineText_.size();
}

std::string_view TNaxReader::NextPiece() {
  if (lines_.empty()) return {};
  // Taken before moving on, so Rewind returns to where this piece was asked for, even when that is
  // the end of the previous line.
  RememberPosition(saved_);
  // The result is not needed: past the end the line text is empty and the next check returns.
  if (static_cast<size_t>(column_) >= lineText_.size()) NextLine();
  if (lineText_.empty()) return {};
  const PieceSpan span = PieceFrom(column_);
  const std::string_view piece = lineText_.substr(size_t(span.trimmed), size_t(span.size));
  // The end is the second backslash itself, so the next piece starts with it and counts it as its
  // first.
  column_ = span.end;
  if (piece.size() > 1 && piece.starts_with("@@")) {
    const LabelEntry* label = FindLabel(piece);
    // An unknown label piece leaves no current label.
    currentLabel_ = label ? static_cast<int32_t>(label - labels_.data()) : -1;
    lineInLabel_ = 0;
  }
  return piece;
}

TNaxReader::PieceSpan TNaxReader::PieceFrom(int32_t start) {
  // PieceEnd scans from column_, so the span is right only when start equals column_, as NextPiece
  // calls it. Spans stay sorted by start for the binary search.
  std::vector<PieceSpan>* known = enteredKept_ ? &enteredKept_->pieces : nullptr;
  const auto before = [](const PieceSpan& span, int32_t column) { return span.start < column; };
  auto place = known ? std::lower_bound(known->begin(), known->end(), start, before)
                     : std::vector<PieceSpan>::iterator();
  if (known && place != known->end() && place->start == start) return *place;
  const size_t end = PieceEnd();
  const std::string_view whole = lineText_.substr(size_t(start), end - size_t(start));
  const std::string_view trimmed = text::Trim(whole);
  const PieceSpan span{start, int32_t(end), int32_t(trimmed.data() - lineText_.data()),
                       int32_t(trimmed.size())};
  if (known) known->insert(place, span);
  return span;
}

std::string TNaxReader::PositionText() const {
  const LabelEntry* label = CurrentLabel();
  if (!label) return "EOF";
  const int64_t line = int64_t{label->fileLine} + lineInLabel_ + 1;
  return label->file + " " + label->name + "(" + std::to_string(line) + "行,"_sj +
         std::to_string(column_) + "桁)"_sj;
}

// ---- Reload, rewind, reset ----

bool TNaxReader::ReturnTo(const Position& position) {
  if (position.file.empty() || !LoadFile(position.file, true)) return false;
  if (!position.label.empty()) {
    return GoToLabel(position.label, position.lineInLabel, position.column);
  }
  // The file is loaded but the reader stays without a position.
  if (position.line < 0) return true;  // nothing had been read yet
  lineInLabel_ = position.lineInLabel;
  return GoToLine(position.line, position.column);
}

// This runs for every piece: the names are copied only when the load or the label changed.
void TNaxReader::RememberPosition(Position& position) const {
  // A new load with the same label index still copies the names, because loads_ differs.
  if (position.load != loads_ || position.labelIndex != currentLabel_) {
    position.file = fileName_;
    const LabelEntry* label = CurrentLabel();
    if (label) {
      position.label = label->name;
    } else {
      position.label.clear();
    }
    position.load = loads_;
    position.labelIndex = currentLabel_;
  }
  position.lineInLabel = lineInLabel_;
  position.line = currentLine_;
  position.column = column_;
}

bool TNaxReader::Reload() {
  Position here;
  RememberPosition(here);
  return ReturnTo(here);
}

bool TNaxReader::Rewind() { return ReturnTo(saved_); }

void TNaxReader::Reset() {
  lines_.clear();
  labels_.clear();
  IndexLabels();
  ForgetPosition();
  fileName_.clear();
  saved_ = {};
  // The replacement table and the replacements flag are kept.
  textPrefix_.clear();
  emptyLineText_.clear();
}

void TNaxReader::ResetReplacements() {
  SettingsChanged();
  replacements_.Clear();
  replacementsOn_ = true;
  textPrefix_.clear();
  emptyLineText_.clear();
}

void TNaxReader::SetTextPrefix(std::string_view prefix) {
  SettingsChanged();
  textPrefix_ = std::string(text::CutToBytes(prefix, kMaxNameBytes));
}

void TNaxReader::SetEmptyLineText(std::string_view text) {
  SettingsChanged();
  emptyLineText_ = std::string(text::CutToBytes(text, kMaxNameBytes));
}

// ---- Queries ----

std::string TNaxReader::CurrentLabelName() const {
  const LabelEntry* label = CurrentLabel();
  return label ? label->name : std::string();
}

std::string TNaxReader::CurrentLabelFile() const {
  const LabelEntry* label = CurrentLabel();
  return label ? label->file : std::string();
}

std::optional<TNaxReader::LabelOffset> TNaxReader::LabelBeforeLine(int32_t line) const {
  // Only labels whose file equals the lowered file name are considered.
  const std::string file = text::ToLower(fileName_);
  const LabelEntry* best = nullptr;
  for (const LabelEntry& label : labels_) {
    if (label.file == file && label.fileLine <= line &&
        (!best || label.fileLine > best->fileLine)) {
      best = &label;
    }
  }
  if (!best) return std::nullopt;
  return LabelOffset{best->name, line - best->fileLine};
}

}  // namespace nax
