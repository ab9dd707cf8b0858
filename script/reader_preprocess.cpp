#include "script/reader_preprocess.h"

#include "data/data_lookup.h"
#include "text/encoding.h"
#include "text/lines.h"
#include "text/sjis.h"
#include "text/splitter.h"

namespace nax {

using text::operator""_sj;

std::string StripLineComment(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  int depth = 0;
  bool quoted = false;
  for (size_t pos = 0; pos < line.size(); pos = text::NextChar(line, pos)) {
    // A two-byte character is copied whole, so its trail byte is never taken as a quote, a brace
    // or a tab.
    if (text::CharLength(line, pos) == 2) {
      out.append(line.substr(pos, 2));
      continue;
    }
    const char c = line[pos];
    if (c == '\t') continue;
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      // A stray "}" is kept in the output but leaves depth at 0, so a "//" after it still cuts the
      // line.
      if (depth > 0) --depth;
    } else if (c == '/' && !quoted && depth == 0 && line.substr(pos, 2) == "//") {
      break;
    }
    out += c;
  }
  return out;
}

std::string BlockCommentStripper::Strip(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  size_t pos = 0;
  while (pos < line.size()) {
    const bool single = text::CharLength(line, pos) == 1;
    if (open_) {
      if (single && line.substr(pos, 2) == "*/") {
        open_ = false;
        pos += 2;
      } else {
        pos = text::NextChar(line, pos);
      }
    } else if (single && line.substr(pos, 2) == "/*") {
      open_ = true;
      pos += 2;
    } else {
      size_t next = text::NextChar(line, pos);
      out.append(line.substr(pos, next - pos));
      pos = next;
    }
  }
  return out;
}

// A case-insensitive linear scan over every name asked for, including names whose files were not
// found.
bool ScriptFileLoader::WasRecorded(std::string_view name) const {
  for (const std::string& recorded : recorded_) {
    if (text::EqualsIgnoringCase(recorded, name)) return true;
  }
  return false;
}

bool ScriptFileLoader::Load(std::string_view name) {
  // Checked before recording, so a load records at most 101 names.
  if (recorded_.size() > kMaxRecordedFiles || TooLarge()) return false;
  // The name is recorded before the read, so a later "@@@!" of a missing file is skipped as well.
  recorded_.emplace_back(name);
  std::unique_ptr<MemoryStream> file = data_.LoadGameData(name);
  if (!file) {
    report_("指定されたファイルが見つかりません:"_sj, name);
    return false;
  }
  loadedBytes_ += file->View().size();
  // The file that crosses the byte limit is counted, but its lines are dropped and Load returns
  // false.
  if (TooLarge()) return false;
  const std::string ownName(name);  // `name` may live in a line that the includes outlive
  BlockCommentStripper blockComments;
  std::vector<std::string> rawLines = text::SplitLines(file->View());
  // The stream is released before the lines are processed, so it is not held while includes load
  // further files.
  file.reset();
  for (size_t n = 0; n < rawLines.size(); ++n) {
    std::string line = blockComments.Strip(StripLineComment(rawLines[n]));
    std::string_view trimmed = text::Trim(line);
    // Exactly "@@@" is not an include: it falls through to AddLine, which indexes it as a label.
    // The directive line itself is never added to the list.
    if (trimmed.size() > 3 && trimmed.starts_with("@@@")) {
      Include(ownName, trimmed);
    } else {
      AddLine(ownName, static_cast<int32_t>(n), std::move(line));
    }
  }
  return true;
}

void ScriptFileLoader::Include(std::string_view current, std::string_view directive) {
  // "@@@!" includes only once: "@@@! common.txt" gives once and the target "common.txt".
  const bool once = directive[3] == '!';
  std::string_view target = text::Trim(directive.substr(once ? 4 : 3));
  // Only a file including itself is caught here; a cycle through another file ends only at Load's
  // limits.
  if (text::EqualsIgnoringCase(target, current)) {
    report_("自分のファイルをインクルードしようとしました:"_sj, target);
    return;
  }
  if (once && WasRecorded(target)) return;
  // The result is ignored, so a failed include leaves nothing in place of its directive.
  Load(target);
}

void ScriptFileLoader::AddLine(std::string_view name, int32_t fileLine, std::string line) {
  std::string_view trimmed = text::Trim(line);
  if (trimmed.size() > 1 && trimmed.starts_with("@@")) {
    LabelEntry label;
    label.name = text::ToLower(trimmed);
    // start is the index where the label line itself lands, and the line is pushed just after.
    label.start = static_cast<int32_t>(lines_.size());
    label.file = text::ToLower(name);
    // For example, the file "main.txt" and the label "@@start" give "main.txt@@start".
    label.readKey = label.file + label.name;
    label.fileLine = fileLine;
    label.raw = trimmed.size() > 2 && trimmed[2] == '!';
    labels_.push_back(std::move(label));
  }
  lines_.push_back(std::move(line));
}

}  // namespace nax
