// The text format of scripted input (--input) and of recorded sessions (--record): one
// action a line, each applied before the frame it names runs (the first frame is 1).
//
//   FRAME click X Y            left button down at FRAME, up at FRAME + 1
//   FRAME down X Y [BUTTON]    BUTTON: left (default), right, middle, or 0, 1, 2
//   FRAME up X Y [BUTTON]
//   FRAME move X Y
//   FRAME wheel N              N notches, positive away from the player
//   FRAME key NAME down|up     NAME as listed in virtual_keys.h
//   FRAME text "..."           typed text, UTF-8
//   FRAME answer RESULT        the next box shown returns RESULT (answers queue up in order)
//   FRAME answer "..."         the next input box returns this text; a message box given a
//                              text, and an input box given a number, count as cancelled
//
// The windows of the dialog commands (text, colour, file, memo) take `answer "..."` as what
// the player entered: the text, "$RRGGBB", a path (relative to the chooser's folder, "/"
// separators) or the memo's text; `answer 1` confirms what the window shows; any other
// number, or no answer left, cancels. A text the window refuses (too long, a forbidden
// character, a file to open that does not exist) is logged with the reason, and the next
// answer is taken.
//   FRAME close                the window's close box
//   FRAME drop PATH            a file dropped on the window; PATH is the rest of the line
//                              or a quoted text, UTF-8, relative to the script's folder
//   FRAME focus 0|1            the window loses or gains the focus
//   FRAME stall MS             the clock jumps by MS, as after a stall
//
// X and Y are game-frame pixels. In quoted texts \", \\ and \n stand for ", \ and a line
// break. Blank lines
// and lines starting with # are ignored; actions of one frame keep their file order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/events.h"

namespace nax::platform {

struct DialogAnswer {
  int result = 0;
  std::optional<std::string> text = {};  // CP932; set for a quoted answer
  bool operator==(const DialogAnswer&) const = default;
};

struct ClockStall {
  uint32_t ms = 0;
  bool operator==(const ClockStall&) const = default;
};

using ScriptAction = std::variant<Event, DialogAnswer, ClockStall>;

struct InputEntry {
  uint64_t frame;
  ScriptAction action;
  bool operator==(const InputEntry&) const = default;
};

// The entries in the order they apply (by frame, file order within a frame); a click
// gives two. Texts and paths become CP932; a relative drop path is taken relative to
// `baseFolder`. Nothing, and "line N: what is wrong" in `error`, when a line is malformed.
std::optional<std::vector<InputEntry>> ParseInputFile(std::string_view text,
                                                      const std::filesystem::path& baseFolder,
                                                      std::string* error);
std::optional<std::vector<InputEntry>> LoadInputFile(const std::filesystem::path& path,
                                                     std::string* error);

// The line for an entry (without the line break), or nothing for events the format does
// not carry (minimise, restore, gamepads).
std::optional<std::string> FormatInputEntry(const InputEntry& entry);

}  // namespace nax::platform
