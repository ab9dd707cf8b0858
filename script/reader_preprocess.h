// Turns a script file and the files it includes into one flat list of lines with an index
// of its labels: line and block comments and tabs are stripped, include directives are
// replaced by the included lines, and every label line is recorded where it lands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nax {

class DataLookup;

struct LabelEntry {
  std::string name;      // the trimmed label line, lowercased, "@@" included
  int32_t start = 0;     // index of the label line in the flat list
  std::string file;      // lowercased name of the file holding the label
  std::string readKey;   // file then name: the label's key in the read-text log
  int32_t fileLine = 0;  // 0-based line of the label within that file
  bool raw = false;      // "@@!" labels: no replacements, prefix or read notification
};

// Cuts the line at "//" outside double quotes and outside braces (a brace depth that
// never goes below 0), and removes every tab.
std::string StripLineComment(std::string_view line);

// Removes "/*" ... "*/" spans, which may run over several lines of one file. Quotes and
// braces do not matter here.
class BlockCommentStripper {
 public:
  std::string Strip(std::string_view line);

 private:
  bool open_ = false;
};

// One load of a script file with its includes.
class ScriptFileLoader {
 public:
  // A load stops recording once more than this many files were asked for.
  static constexpr size_t kMaxRecordedFiles = 100;
  // A load reads no more files once those it read hold more than this many bytes: a large
  // file included many times would otherwise take time and memory in proportion.
  static constexpr size_t kMaxLoadBytes = size_t{32} << 20;

  using Report = std::function<void(std::string_view message, std::string_view subject)>;

  ScriptFileLoader(const DataLookup& data, Report report)
      : data_(data), report_(std::move(report)) {}

  // False when the file itself could not be read (its includes may fail on their own).
  bool Load(std::string_view name);

  std::vector<std::string>& Lines() { return lines_; }
  std::vector<LabelEntry>& Labels() { return labels_; }
  // Every file name asked for during the load, includes included.
  size_t RecordedCount() const { return recorded_.size(); }
  bool TooLarge() const { return loadedBytes_ > kMaxLoadBytes; }

 private:
  void AddLine(std::string_view name, int32_t fileLine, std::string line);
  void Include(std::string_view current, std::string_view directive);
  bool WasRecorded(std::string_view name) const;

  const DataLookup& data_;
  Report report_;
  std::vector<std::string> recorded_;
  size_t loadedBytes_ = 0;
  std::vector<std::string> lines_;
  std::vector<LabelEntry> labels_;
};

}  // namespace nax
