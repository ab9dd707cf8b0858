// The script reader over arbitrary script files: the input holds up to eight files, "0.s"
// to "7.s", separated by NUL bytes (they may include each other), and after them the
// reader's saved state. Loading, reading every piece, rewinding, reloading and a save must
// never crash, read out of bounds or hang.
#include <filesystem>
#include <map>
#include <string>

#include "data/memory_stream.h"
#include "engine/error_log.h"
#include "fuzz/script/fuzz_game.h"
#include "plugins/regexp/regexp.h"
#include "script/reader.h"
#include "text/sjis.h"

namespace {

constexpr size_t kMaxFiles = 8;

using Game = nax::fuzzing::FuzzGame;

Game& TheGame() {
  static Game game;
  return game;
}

void Configure(nax::TNaxReader& reader, Game& game) {
  reader.SetRegExp(&game.regexp);
  reader.SetReplacement("a", "bb", nax::kReplacePlain);
  reader.SetReplacement("m/^x/", "\\t,", nax::kReplacePrefixOnMatch);
  reader.SetReplacement("s/y+/z/g", "", nax::kReplaceSubstitute);
  reader.SetReplacement("/,/", "\\p,", nax::kReplaceSplitJoin);
  reader.SetTextPrefix("\\t,");
  reader.SetEmptyLineText("e");
  reader.lineEntered = [](std::string_view, int32_t) {};
}

void ReadEverything(nax::TNaxReader& reader, size_t budget) {
  for (size_t i = 0; i < budget; ++i) {
    reader.NextPiece();
    reader.PositionText();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game& game = TheGame();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  game.scripts.clear();
  size_t start = 0;
  for (size_t file = 0; file < kMaxFiles && start <= input.size(); ++file) {
    size_t end = std::min(input.find('\0', start), input.size());
    game.scripts[std::to_string(file) + ".s"] = std::string(input.substr(start, end - start));
    start = end + 1;
  }
  std::string_view saved = start < input.size() ? input.substr(start) : std::string_view();

  nax::ErrorLog log(nullptr);
  nax::TNaxReader reader(*game.lookup, log);
  Configure(reader, game);
  const size_t budget = size + 64;
  if (reader.LoadFile("0.s", false)) {
    if (!reader.Labels().empty()) {
      reader.GoToLabel(reader.Labels()[size % reader.Labels().size()].name, 0, 0);
    }
    ReadEverything(reader, budget);
    reader.Rewind();
    reader.Reload();
    reader.LabelBeforeLine(static_cast<int32_t>(size % 64));
    nax::MemoryStream state;
    reader.Save(state);
    state.Seek(0);
    nax::TNaxReader restored(*game.lookup, log);
    restored.Load(state);
    ReadEverything(restored, 16);
  }
  nax::MemoryStream stream(saved);
  reader.Load(stream);
  ReadEverything(reader, 16);
  return 0;
}
