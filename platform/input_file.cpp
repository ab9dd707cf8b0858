/*
 * Reads and writes the text script of scripted input. Each line holds a frame number, an action
 * word and its arguments, and becomes timed entries that are events, dialog answers or clock
 * stalls. ParseInputFile splits the text into lines, skips blank lines and "#" lines, and hands
 * each line to ParseLine. ParseLine finds the action in kActions and runs its parser with a
 * LineContext that appends entries, and the first error stops the parse with its line number. The
 * entries are finally sorted by frame. FormatInputEntry writes an entry back in the same syntax,
 * or gives nothing for events the script cannot express.
 */
#include "platform/input_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/virtual_keys.h"
#include "text/encoding.h"

namespace nax::platform {
namespace {

namespace fs = std::filesystem;

// The largest frame accepted. A click at this frame is refused, so that its release one frame
// later never goes past it.
constexpr uint64_t kLastFrame = uint64_t(INT64_MAX);

// Newlines are not spaces here because ParseInputFile has already split the lines at them, while a
// trailing \r from CRLF is trimmed as a space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view word) {
  Number value{};
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // A partial parse such as "12x" or an empty word fails, and so does an out-of-range value such
  // as "5000000000" for an int.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// A quoted text with \", \\ and \n escapes, or nothing when `text` is not exactly one.
std::optional<std::string> Unquote(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  std::string out;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    // An unescaped quote inside means this is not one text, so "a"b" is refused.
    if (c == '"') return std::nullopt;
    const char next = text[i + 1];
    // An escape is taken only when its second character is not the closing quote, so "a\" reads as
    // a\. Other pairs such as \t keep both the backslash and the letter.
    if (c == '\\' && (next == '"' || next == '\\' || next == 'n') && i + 2 < text.size()) {
      c = next == 'n' ? '\n' : next;
      ++i;
    }
    out += c;
  }
  return out;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    // Backslash, quote and newline are escaped exactly as Unquote reads them, so Unquote of
    // Quote(s) gives s back.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// The words of one line after its frame number and action.
class Arguments {
 public:
  explicit Arguments(std::string_view rest) : rest_(Trim(rest)) {}

  std::optional<std::string_view> Word() {
    if (rest_.empty()) return std::nullopt;
    // A word ends at the first space or tab, and Trim then removes the run of spaces after it so
    // the next call starts at a word.
    size_t end = std::ranges::find_if(rest_, IsSpace) - rest_.begin();
    std::string_view word = rest_.substr(0, end);
    rest_ = Trim(rest_.substr(end));
    return word;
  }
  std::optional<int> Integer() {
    std::optional<std::string_view> word = Word();
    return word ? ParseNumber<int>(*word) : std::nullopt;
  }
  // Rest hands over everything left and empties the arguments, so AtEnd holds afterwards and
  // ParseLine's trailing-text check passes for actions that use it.
  std::string_view Rest() { return std::exchange(rest_, {}); }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Per-line state for an action parser: the frame, the remaining words, the script's folder for
// relative drop paths, the shared entry list to append to, and the message Fail sets.
struct LineContext {
  uint64_t frame;
  Arguments args;
  const fs::path& baseFolder;
  std::vector<InputEntry>& entries;
  std::string error;

  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }
  void Add(ScriptAction action, uint64_t delay = 0) {
    // Entries are appended in parse order, and a delay places one at a later frame, as with the
    // release of a click.
    entries.push_back({frame + delay, std::move(action)});
  }
};

std::optional<int> ParseButton(std::string_view word) {
  static constexpr std::pair<std::string_view, int> kButtons[] = {
      {"left", kLeftButton}, {"right", kRightButton}, {"middle", kMiddleButton},
      {"0", kLeftButton},    {"1", kRightButton},     {"2", kMiddleButton}};
  for (auto [name, button] : kButtons) {
    if (word == name) return button;
  }
  return std::nullopt;
}

constexpr std::string_view ButtonName(int button) {
  // Every button other than right and middle is named left.
  return button == kRightButton ? "right" : button == kMiddleButton ? "middle" : "left";
}

bool ParseMouse(LineContext& line, EventKind kind, bool takesButton) {
  std::optional<int> x = line.args.Integer();
  std::optional<int> y = line.args.Integer();
  if (!x || !y) return line.Fail("expected the position X Y");
  Event event{.kind = kind, .x = *x, .y = *y};
  // Down and up take an optional button word; with none, the event's button stays as Event
  // initialises it.
  if (takesButton && !line.args.AtEnd()) {
    std::optional<int> button = ParseButton(*line.args.Word());
    if (!button) return line.Fail("unknown mouse button");
    event.button = *button;
  }
  line.Add(event);
  return true;
}

bool ParseClick(LineContext& line) {
  if (line.frame == kLastFrame) return line.Fail("a click needs the frame after it");
  std::optional<int> x = line.args.Integer();
  std::optional<int> y = line.args.Integer();
  if (!x || !y) return line.Fail("expected the position X Y");
  line.Add(Event{.kind = EventKind::kMouseDown, .x = *x, .y = *y});
  // The release lands one frame after the press, at the same point.
  line.Add(Event{.kind = EventKind::kMouseUp, .x = *x, .y = *y}, 1);
  return true;
}

bool ParseWheel(LineContext& line) {
  std::optional<int> notches = line.args.Integer();
  if (!notches) return line.Fail("expected the wheel notches N");
  line.Add(Event{.kind = EventKind::kWheel, .wheel = *notches});
  return true;
}

bool ParseKey(LineContext& line) {
  std::optional<std::string_view> name = line.args.Word();
  std::optional<int> key = name ? VirtualKeyFromName(*name) : std::nullopt;
  if (!key) return line.Fail("unknown key name");
  std::optional<std::string_view> direction = line.args.Word();
  // An absent word compares unequal to both strings, so a missing direction fails too.
  if (direction != "down" && direction != "up")
    return line.Fail("expected down or up after the key");
  line.Add(
      Event{.kind = direction == "down" ? EventKind::kKeyDown : EventKind::kKeyUp, .key = *key});
  return true;
}

bool ParseText(LineContext& line) {
  std::optional<std::string> text = Unquote(line.args.Rest());
  if (!text) return line.Fail("expected a quoted text");
  // Script text is UTF-8 and is converted to CP932 for the engine.
  line.Add(Event{.kind = EventKind::kText, .text = text::Utf8ToCp932(*text)});
  return true;
}

bool ParseAnswer(LineContext& line) {
  std::string_view rest = line.args.Rest();
  if (std::optional<std::string> text = Unquote(rest)) {
    line.Add(DialogAnswer{.text = text::Utf8ToCp932(*text)});
    return true;
  }
  // Otherwise the whole rest must be one integer, so "answer 1 2" is refused.
  std::optional<int> result = ParseNumber<int>(rest);
  if (!result) return line.Fail("expected a number or a quoted text");
  line.Add(DialogAnswer{.result = *result});
  return true;
}

bool ParseClose(LineContext& line) {
  line.Add(Event{.kind = EventKind::kCloseRequested});
  return true;
}

bool ParseDrop(LineContext& line) {
  std::string_view rest = line.args.Rest();
  std::optional<std::string> quoted = Unquote(rest);
  // An unquoted path is taken as written, inner spaces included.
  fs::path path = quoted ? *quoted : std::string(rest);
  if (path.empty()) return line.Fail("expected the dropped file's path");
  // A relative path is resolved against the script's folder, not the working directory, and then
  // normalised.
  if (path.is_relative()) path = fs::absolute(line.baseFolder / path).lexically_normal();
  line.Add(Event{.kind = EventKind::kFileDropped, .text = text::Utf8ToCp932(path.native())});
  return true;
}

bool ParseFocus(LineContext& line) {
  std::optional<std::string_view> flag = line.args.Word();
  if (flag != "0" && flag != "1") return line.Fail("expected focus 0 or 1");
  line.Add(Event{.kind = flag == "1" ? EventKind::kFocusGained : EventKind::kFocusLost});
  return true;
}

bool ParseStall(LineContext& line) {
  std::optional<std::string_view> word = line.args.Word();
  // The stall is parsed as uint32_t, so negative values and values too large for it fail.
  std::optional<uint32_t> ms = word ? ParseNumber<uint32_t>(*word) : std::nullopt;
  if (!ms) return line.Fail("expected the stall's milliseconds");
  line.Add(ClockStall{*ms});
  return true;
}

using ActionParser = bool (*)(LineContext&);

struct Action {
  std::string_view name;
  ActionParser parse;
};

// Actions are looked up by the exact, case-sensitive word. Down, up and move share ParseMouse and
// differ only in the event kind and whether a button may follow.
constexpr Action kActions[] = {
    {"click", ParseClick},
    {"down", [](LineContext& line) { return ParseMouse(line, EventKind::kMouseDown, true); }},
    {"up", [](LineContext& line) { return ParseMouse(line, EventKind::kMouseUp, true); }},
    {"move", [](LineContext& line) { return ParseMouse(line, EventKind::kMouseMove, false); }},
    {"wheel", ParseWheel},
    {"key", ParseKey},
    {"text", ParseText},
    {"answer", ParseAnswer},
    {"close", ParseClose},
    {"drop", ParseDrop},
    {"focus", ParseFocus},
    {"stall", ParseStall},
};

// Parses one line that is not blank or a comment; returns the error, empty when none.
std::string ParseLine(std::string_view line, const fs::path& baseFolder,
                      std::vector<InputEntry>& entries) {
  Arguments words(line);
  // A missing first word parses as an empty string and fails like any other non-number; frame 0
  // and frames above kLastFrame are refused as well.
  std::optional<uint64_t> frame = ParseNumber<uint64_t>(words.Word().value_or(""));
  if (!frame || *frame == 0 || *frame > kLastFrame)
    return "expected a frame number (1 or more) first";
  std::optional<std::string_view> name = words.Word();
  if (!name) return "expected an action after the frame number";
  auto action = std::ranges::find(kActions, *name, &Action::name);
  if (action == std::end(kActions)) return "unknown action \"" + std::string(*name) + "\"";
  LineContext context{*frame, Arguments(words.Rest()), baseFolder, entries, {}};
  if (!action->parse(context)) return context.error;
  // Leftover words fail the line, so "close now" is an error rather than a close.
  if (!context.args.AtEnd()) return "unexpected text after the action";
  return {};
}

}  // namespace

std::optional<std::vector<InputEntry>> ParseInputFile(std::string_view text,
                                                      const fs::path& baseFolder,
                                                      std::string* error) {
  std::vector<InputEntry> entries;
  size_t lineNumber = 0;
  while (!text.empty()) {
    // The last line may have no newline; find then returns npos, and min turns it into the text's
    // length.
    size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = Trim(text.substr(0, end));
    // Removing end + 1 drops the newline as well, clamped so that a final line without one empties
    // the text.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    std::string problem = ParseLine(line, baseFolder, entries);
    if (!problem.empty()) {
      if (error) *error = "line " + std::to_string(lineNumber) + ": " + problem;
      return std::nullopt;
    }
  }
  // A stable sort keeps entries of the same frame in the order they were parsed, so a click's
  // release sits among that frame's lines by the click line's position in the file.
  std::ranges::stable_sort(entries, {}, &InputEntry::frame);
  return entries;
}

std::optional<std::vector<InputEntry>> LoadInputFile(const fs::path& path, std::string* error) {
  // The file is read in binary, so CR bytes reach the parser, where Trim drops them.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the input file " + path.native();
    return std::nullopt;
  }
  std::stringstream contents;
  contents << in.rdbuf();
  std::string problem;
  // Relative drop paths in the script are resolved from the script file's own folder.
  auto entries = ParseInputFile(contents.str(), path.parent_path(), &problem);
  if (!entries && error) *error = path.native() + ", " + problem;
  return entries;
}

namespace {

std::optional<std::string> FormatEvent(const Event& event) {
  auto position = [&] { return std::to_string(event.x) + " " + std::to_string(event.y); };
  auto button = [&] {
    std::string word;
    // The left button is written with no name and any other button with its name, which
    // ParseButton reads back.
    if (event.button != kLeftButton) word.append(" ").append(ButtonName(event.button));
    return word;
  };
  switch (event.kind) {
    case EventKind::kMouseMove:
      return "move " + position();
    case EventKind::kMouseDown:
      return "down " + position() + button();
    case EventKind::kMouseUp:
      return "up " + position() + button();
    case EventKind::kWheel:
      return "wheel " + std::to_string(event.wheel);
    case EventKind::kKeyDown:
      return "key " + VirtualKeyName(event.key) + " down";
    case EventKind::kKeyUp:
      return "key " + VirtualKeyName(event.key) + " up";
    case EventKind::kText:
      return "text " + Quote(text::Cp932ToUtf8(event.text));
    case EventKind::kCloseRequested:
      return "close";
    case EventKind::kFileDropped:
      return "drop " + Quote(text::Cp932ToUtf8(event.text));
    case EventKind::kFocusGained:
      return "focus 1";
    case EventKind::kFocusLost:
      return "focus 0";
    // Window and gamepad events have no script action, so they format to nothing.
    case EventKind::kMinimised:
    case EventKind::kRestored:
    case EventKind::kGamepadAdded:
    case EventKind::kGamepadRemoved:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> FormatAction(const ScriptAction& action) {
  if (const Event* event = std::get_if<Event>(&action)) return FormatEvent(*event);
  if (const DialogAnswer* answer = std::get_if<DialogAnswer>(&action)) {
    return "answer " + (answer->text ? Quote(text::Cp932ToUtf8(*answer->text))
                                     : std::to_string(answer->result));
  }
  return "stall " + std::to_string(std::get<ClockStall>(action).ms);
}

}  // namespace

std::optional<std::string> FormatInputEntry(const InputEntry& entry) {
  std::optional<std::string> action = FormatAction(entry.action);
  if (!action) return std::nullopt;
  return std::to_string(entry.frame) + " " + *action;
}

}  // namespace nax::platform
