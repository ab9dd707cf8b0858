/*
 * Writes each recorded entry as one input-file line. A pointer move is held back until a move of
 * another frame, any other entry or the destructor writes it, so each frame leaves only its last
 * move. Create opens the file and hands it to the recorder, which then owns it.
 */
#include "platform/input_recorder.h"

#include <utility>

namespace nax::platform {
namespace {

bool IsMove(const InputEntry& entry) {
  const Event* event = std::get_if<Event>(&entry.action);
  return event && event->kind == EventKind::kMouseMove;
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Create(const std::filesystem::path& path,
                                                     std::string* error) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file) {
    if (error) *error = "cannot write the input record " + path.native();
    return nullptr;
  }
  // Only the owning pointer moves into file_, so the stream that out_ refers to stays where it is.
  auto recorder = std::make_unique<InputRecorder>(*file);
  recorder->file_ = std::move(file);
  return recorder;
}

InputRecorder::InputRecorder(std::ostream& out) : out_(out) {
  out_ << "# Recorded input: replay with --headless --input FILE\n";
}

InputRecorder::~InputRecorder() {
  FlushPendingMove();
  out_.flush();
}

void InputRecorder::Record(const InputEntry& entry) {
  if (IsMove(entry)) {
    if (pendingMove_ && pendingMove_->frame != entry.frame) FlushPendingMove();
    pendingMove_ = entry;
    return;
  }
  FlushPendingMove();
  WriteLine(entry);
}

void InputRecorder::FlushPendingMove() {
  if (pendingMove_) WriteLine(*std::exchange(pendingMove_, std::nullopt));
}

// Each line is flushed, so a session that crashes keeps its input up to the crash.
void InputRecorder::WriteLine(const InputEntry& entry) {
  // An entry FormatInputEntry cannot express is dropped without writing a line.
  if (std::optional<std::string> line = FormatInputEntry(entry)) out_ << *line << std::endl;
}

}  // namespace nax::platform
