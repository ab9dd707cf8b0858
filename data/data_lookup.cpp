/*
 * Maps game data names to files. Names are normalised to backslash form with ".." folded away.
 * They are then looked up beside the game, in the numbered data folders of the data root and of
 * one opened disc, and last through the controller's hooks. Folder lookups test dataRoot_ and
 * disc_, so they find nothing until FindDataRoots has run, and ResetDataRoots empties both.
 * DataRelativeName goes the other way, from a disk path back to a name inside a data folder.
 */
#include "data/data_lookup.h"

#include <optional>
#include <vector>

#include "text/encoding.h"
#include "text/file_names.h"
#include "text/sjis.h"
#include "text/splitter.h"

namespace nax {
namespace {

constexpr std::string_view kParent = "..";

// "x\.." pairs go, scanning on from the removed predecessor; a ".." with nothing (or only
// another "..") before it stays.
std::string FoldParentComponents(std::string_view name) {
  std::vector<std::string> parts = text::SplitOutsideQuotes(name, '\\');
  size_t index = 0;
  while (index < parts.size()) {
    // Example: "a\b\..\..\c" gives parts a, b, .., .., c; the first ".." removes "b\..", the index
    // steps back to the second "..", which removes "a\..", leaving "c". "..\x" keeps its "..".
    if (parts[index] == kParent && index > 0 && parts[index - 1] != kParent) {
      parts.erase(parts.begin() + (index - 1), parts.begin() + (index + 1));
      --index;
    } else {
      ++index;
    }
  }
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += '\\';
    joined += parts[i];
  }
  return joined;
}

std::string AsFolderPrefix(std::string_view folder) {
  std::string prefix = NormalizeDataName(folder);
  // EndsWithSingleByte keeps a Shift-JIS pair whose second byte equals "\" from counting as a
  // trailing separator.
  if (!prefix.empty() && !text::EndsWithSingleByte(prefix, '\\')) prefix += '\\';
  return prefix;
}

std::string DataFolderName(int number) { return "data" + std::to_string(number); }

std::unique_ptr<MemoryStream> ToStream(std::optional<std::vector<uint8_t>> bytes) {
  if (!bytes) return nullptr;
  return std::make_unique<MemoryStream>(std::move(*bytes));
}

// The extension as the engine sees it: from the last "." after the last separator.
bool IsScriptName(std::string_view name) { return text::ToLower(text::ExtensionOf(name)) == ".s"; }

// `text` begins with `prefix` ignoring ASCII case, and the prefix ends on a character
// boundary of `text`.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  size_t pos = 0;
  while (pos < prefix.size() && pos < text.size()) pos = text::NextChar(text, pos);
  return pos == prefix.size() && text::EqualsIgnoringCase(text.substr(0, pos), prefix);
}

// The text after the first separator of `name` when what precedes it names data folder
// 0-15, else empty.
std::string AfterDataFolder(std::string_view name) {
  for (size_t pos = 0; pos < name.size(); pos = text::NextChar(name, pos)) {
    // Two-byte characters are skipped so a trailing byte equal to "\" is never taken for a
    // separator, and only the first separator is tested: "Data12\bg\a.png" gives "bg\a.png",
    // "data16\a.png" gives empty.
    if (text::CharLength(name, pos) == 2 || (name[pos] != '\\' && name[pos] != '/')) continue;
    std::string folder = text::ToLower(name.substr(0, pos));
    for (int number = 0; number < kDataFolderCount; ++number) {
      if (folder == DataFolderName(number)) return std::string(name.substr(pos + 1));
    }
    return {};
  }
  return {};
}

}  // namespace

std::string NormalizeDataName(std::string_view name) {
  std::string out;
  size_t pos = 0;
  while (pos < name.size()) {
    if (text::CharLength(name, pos) == 2) {
      out.append(name.substr(pos, 2));
      pos += 2;
      continue;
    }
    char c = name[pos++] == '/' ? '\\' : name[pos - 1];
    if (c == '\\' && out.empty()) continue;
    out += c;
    // Only one following raw backslash is dropped, so three backslashes in a row become two.
    if (c == '\\' && pos < name.size() && name[pos] == '\\') ++pos;
  }
  if (out.find(kParent) != std::string::npos) out = FoldParentComponents(out);
  return out;
}

DataLookup::DataLookup(platform::FileSystem& files, std::string_view mountsFile)
    : files_(files), mountsFile_(mountsFile) {}

bool DataLookup::FindDataRoots(std::string_view rootFolder, std::string_view discFolder) {
  ResetDataRoots();
  std::string root = AsFolderPrefix(rootFolder);
  std::string disc = AsFolderPrefix(discFolder);
  bool found = false;
  for (int number = 0; number < kDataFolderCount; ++number) {
    // For each number the root is tried first, and the disc only for folders the root lacks;
    // dataRoot_ is set when the root holds any of the sixteen.
    if (!root.empty() && files_.FolderExists(root + DataFolderName(number))) {
      dataRoot_ = root;
      found = true;
    } else if (!disc.empty() && FindFolderOnDisc(disc, number)) {
      found = true;
    }
  }
  return found;
}

bool DataLookup::FindFolderOnDisc(const std::string& discFolder, int number) {
  // Once a disc is open it is kept and later numbers are checked only on it, so the alternate root
  // is the disc found for the lowest-numbered folder that the root lacks and some disc holds.
  if (disc_) return DiscHoldsFolder(number);
  disc_ = OpenDiscHoldingFolder(files_, discFolder + DataFolderName(number), mountsFile_);
  if (!disc_) return false;
  discFolder_ = discFolder;
  alternateRoot_ = text::Utf8ToCp932(disc_->GameFolder().string()) + "/" + discFolder;
  return true;
}

void DataLookup::ResetDataRoots() {
  dataRoot_.clear();
  alternateRoot_.clear();
  disc_.reset();
  discFolder_.clear();
}

bool DataLookup::RootHoldsFolder(int number) const {
  return !dataRoot_.empty() && files_.FolderExists(dataRoot_ + DataFolderName(number));
}

bool DataLookup::DiscHoldsFolder(int number) const {
  return disc_ && disc_->FolderExists(discFolder_ + DataFolderName(number));
}

bool DataLookup::DataFolderExists(int number) const {
  if (number < 0 || number >= kDataFolderCount) return false;
  return RootHoldsFolder(number) || DiscHoldsFolder(number);
}

const platform::FileSystem* DataLookup::FindInDataFolder(int number, const std::string& name,
                                                         std::string& path) const {
  std::string inFolder = DataFolderName(number) + '\\' + name;
  if (!dataRoot_.empty() && files_.FileExists(dataRoot_ + inFolder)) {
    path = dataRoot_ + inFolder;
    return &files_;
  }
  if (disc_ && disc_->FileExists(discFolder_ + inFolder)) {
    path = discFolder_ + inFolder;
    return disc_.get();
  }
  return nullptr;
}

std::string DataLookup::ResolveGameData(std::string_view name) const {
  std::string normal = NormalizeDataName(name);
  if (normal.empty()) return {};
  // A file beside the game is accepted before the data folders; the loop only tests presence, so
  // every hit returns the same normalised name.
  if (files_.FileExists(normal)) return normal;
  for (int number = kDataFolderCount - 1; number >= 0; --number) {
    std::string path;
    if (FindInDataFolder(number, normal, path)) return normal;
  }
  if (OnDataExists && OnDataExists(normal)) return normal;
  return {};
}

std::unique_ptr<MemoryStream> DataLookup::LoadGameData(std::string_view name) const {
  std::string normal = ResolveGameData(name);
  if (normal.empty()) return nullptr;
  for (int number = kDataFolderCount - 1; number >= 0; --number) {
    std::string path;
    // A file that is there but cannot be read ends the search: a lower folder's file of
    // the same name is not what the game asked for.
    if (const platform::FileSystem* holder = FindInDataFolder(number, normal, path)) {
      return ToStream(holder->ReadFile(path));
    }
  }
  if (IsScriptName(name)) return nullptr;  // a script never comes from outside the data folders
  // When the load hook is set it alone answers; a null result from it is not followed by a read
  // beside the game.
  if (OnDataLoad) return OnDataLoad(normal);
  return ToStream(files_.ReadFile(normal));
}

std::string DataLookup::DataRelativeName(std::string_view path) const {
  if (dataRoot_.empty()) return {};
  std::string inGame;
  // An absolute path is turned into a game-relative one, and gives empty when the file system
  // finds none. Example: with data root "GameData\", "gamedata\DATA3\a.txt" gives "a.txt".
  if (!path.empty() && path.front() == '/') {
    std::optional<std::string> relative = files_.GameRelativeName(path);
    if (!relative) return {};
    inGame = std::move(*relative);
  } else {
    inGame = NormalizeDataName(path);
  }
  if (!StartsWithIgnoringCase(inGame, dataRoot_)) return {};
  return AfterDataFolder(std::string_view(inGame).substr(dataRoot_.size()));
}

}  // namespace nax
