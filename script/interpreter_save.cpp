// The interpreter's state payload: the pieces of a saved game in their fixed order, each in
// its owner's own saved form, walked once for saving and loading.
#include <array>
#include <string>
#include <type_traits>

#include "data/file_log_watch.h"
#include "data/label_log.h"
#include "data/memory_stream.h"
#include "data/serializer.h"
#include "script/interpreter.h"

namespace nax {
namespace {

// The container pads its content to whole 8-byte blocks, so up to 7 bytes may follow.
constexpr size_t kBlockPadding = 7;
constexpr size_t kFragmentField = 16;

// The file log object's state: its lock flag and the name fragments it watches.
struct FileLogState {
  bool locked = false;
  std::array<std::string, TFileLogWatch::kSlotCount> fragments;

  void Sync(Serializer& s) {
    s.Bool(locked);
    for (std::string& fragment : fragments) s.ShortString(fragment, kFragmentField);
  }
};

// One piece: written by its owner, or read back by it; a refusal fails the walk. An owner
// whose save cannot fail returns nothing from it.
template <typename Save, typename Load>
void Piece(Serializer& s, Save save, Load load) {
  if (!s.Ok()) return;
  if (s.IsReading()) {
    s.Check(load(s.Stream()));
  } else if constexpr (std::is_void_v<std::invoke_result_t<Save, MemoryStream&>>) {
    save(s.Stream());
  } else {
    s.Check(save(s.Stream()));
  }
}

}  // namespace

bool TNaxScript::SaveState(MemoryStream& stream) {
  Serializer s = Serializer::Writing(stream);
  SyncPieces(s);
  return s.Ok();
}

bool TNaxScript::LoadState(MemoryStream& stream) {
  Reset();
  Serializer s = Serializer::Reading(stream);
  SyncPieces(s);
  return s.Check(stream.Remaining() <= kBlockPadding);
}

void TNaxScript::SyncPieces(Serializer& s) {
  const ScriptCollaborators& c = collaborators_;
  using M = MemoryStream;
  Piece(
      s, [&](M& m) { thread_.Save(m); }, [&](M& m) { return thread_.Load(m); });
  Piece(
      s, [&](M& m) { reader_.Save(m); }, [&](M& m) { return reader_.Load(m); });
  Piece(
      s, [&](M& m) { return SaveRecord(pathList_, m); },
      [&](M& m) { return LoadRecord(pathList_, m); });
  Piece(
      s, [&](M& m) { return c.backlog->SaveState(m); },
      [&](M& m) { return c.backlog->LoadState(m); });
  Piece(
      s, [&](M& m) { c.sound->SaveChannels(m); }, [&](M& m) { return c.sound->LoadChannels(m); });
  Piece(
      s, [&](M& m) { return c.overlays->SaveImages(m); },
      [&](M& m) { return c.overlays->LoadImages(m); });
  Piece(
      s, [&](M& m) { return c.stage->SaveCompositor(m); },
      [&](M& m) { return c.stage->LoadCompositor(m); });
  Piece(
      s, [&](M& m) { c.systemKeys->SaveToStream(m); },
      [&](M& m) { return c.systemKeys->LoadFromStream(m); });
  Piece(
      s, [&](M& m) { c.stage->SaveCamera(m); }, [&](M& m) { return c.stage->LoadCamera(m); });
  Piece(
      s, [&](M& m) { return c.movie->SaveState(m); }, [&](M& m) { return c.movie->LoadState(m); });
  Piece(
      s, [&](M& m) { textDialog_.SaveToStream(m); },
      [&](M& m) { return textDialog_.LoadFromStream(m); });
  for (StoreId store : {StoreId::kGlobal, StoreId::kLocal}) {
    Piece(
        s, [&](M& m) { calculation_.SaveStore(store, m); },
        [&](M& m) { return calculation_.LoadStore(store, m); });
  }
  Piece(
      s, [&](M& m) { state_.Save(m); }, [&](M& m) { return state_.Load(m); });

  bool readTextOff = c.readLog->Stopped();
  FileLogState fileLog{c.fileLog->Stopped(), c.fileLogWatch->Fragments()};
  s.Bool(readTextOff);
  fileLog.Sync(s);
  if (s.IsReading() && s.Ok()) {
    c.readLog->SetStopped(readTextOff);
    c.fileLog->SetStopped(fileLog.locked);
    c.fileLogWatch->SetFragments(fileLog.fragments);
  }
}

}  // namespace nax
