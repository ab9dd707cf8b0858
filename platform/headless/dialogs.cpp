/*
 * Answers the dialogs of a headless run from a queue of scripted answers and logs each one as a
 * line of UTF-8 fields. Message and input boxes take at most one answer. Text, colour, file and
 * memo windows go through Answer, which keeps taking answers until the window's reading function
 * accepts one, logging each refusal. Answer gives up on a numeric answer other than 1 or on an
 * empty queue. A line is begun before the loop and ended with std::endl only once the outcome is
 * known, so refusals stay on the same line.
 */
#include "platform/headless/dialogs.h"

#include <charconv>
#include <cstdio>

#include "platform/file_choice.h"
#include "text/encoding.h"

namespace nax::platform {
namespace {

// A CP932 text as one quoted UTF-8 log field.
std::string LogText(std::string_view cp932) {
  std::string out = "\"";
  for (char c : text::Cp932ToUtf8(cp932)) {
    // Carriage returns are dropped and newlines are written as \n, so a CP932 "\r\n" becomes one
    // escape and the field stays on one line.
    if (c == '\r') continue;
    if (c == '\n')
      out += "\\n";
    else if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out + '"';
}

// "$RRGGBB" (case ignored) as 0xRRGGBB.
std::optional<uint32_t> ParseColour(std::string_view text) {
  uint32_t colour = 0;
  if (text.size() != 7 || text[0] != '$') return std::nullopt;
  // All six characters after "$" must parse as hexadecimal, so "$12 4AB" stops early and the end
  // check refuses it.
  auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, colour, 16);
  if (error != std::errc() || end != text.data() + 7) return std::nullopt;
  return colour;
}

std::string ColourText(uint32_t colour) {
  char digits[8];
  // The mask keeps the low 24 bits, so the text is always "$" plus six digits and fits the 8-byte
  // buffer with its terminator.
  std::snprintf(digits, sizeof digits, "$%06X", colour & 0xFFFFFFu);
  return digits;
}

}  // namespace

template <typename Result>
std::optional<Result> HeadlessDialogs::Answer(std::string_view kind, std::string_view caption,
                                              const std::string& shown,
                                              const Reading<Result>& read) {
  log_ << "[" << kind << "] caption=" << LogText(caption) << " shown=" << LogText(shown);
  while (std::optional<DialogAnswer> answer = TakeAnswer()) {
    // A numeric answer other than 1 ends the loop as a cancel, while 1 confirms the text the
    // window shows.
    if (!answer->text && answer->result != 1) break;
    const std::string& given = answer->text ? *answer->text : shown;
    std::variant<Result, Refusal> outcome = read(given);
    if (Result* result = std::get_if<Result>(&outcome)) {
      log_ << " -> " << LogText(given) << " (answered)" << std::endl;
      return std::move(*result);
    }
    log_ << " refused " << LogText(given) << ": " << LogText(std::get<Refusal>(outcome).message);
  }
  log_ << " -> cancelled" << std::endl;
  return std::nullopt;
}

std::optional<std::string> HeadlessDialogs::ShowTextDialog(const TextDialogRequest& request) {
  return Answer<std::string>("text", request.caption, request.text,
                             [&](const std::string& text) -> std::variant<std::string, Refusal> {
                               std::string refusal = request.check ? request.check(text) : "";
                               if (!refusal.empty()) return Refusal{std::move(refusal)};
                               return text;
                             });
}

std::optional<uint32_t> HeadlessDialogs::ShowColourDialog(const ColourDialogRequest& request) {
  return Answer<uint32_t>("colour", request.caption, ColourText(request.colour),
                          [](const std::string& text) -> std::variant<uint32_t, Refusal> {
                            if (std::optional<uint32_t> colour = ParseColour(text)) return *colour;
                            return Refusal{"$RRGGBB"};
                          });
}

std::optional<std::filesystem::path> HeadlessDialogs::ShowFileDialog(
    const FileDialogRequest& request) {
  return Answer<std::filesystem::path>(
      request.mode == FileDialogMode::kOpen ? "open" : "save", request.caption, request.fileName,
      [&](const std::string& text) { return ChooseFile(request, request.folder, text); });
}

std::optional<std::string> HeadlessDialogs::ShowMemoDialog(const MemoDialogRequest& request) {
  std::string shown = request.text;
  std::erase(shown, '\r');
  return Answer<std::string>("memo", request.caption, shown,
                             [&](const std::string& text) -> std::variant<std::string, Refusal> {
                               // A read-only memo returns what it shows, whatever text the answer
                               // gives.
                               return request.editable ? text : shown;
                             });
}

std::optional<DialogAnswer> HeadlessDialogs::TakeAnswer() {
  if (answers_.empty()) return std::nullopt;
  DialogAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

int HeadlessDialogs::ShowMessageBox(const MessageBoxRequest& request) {
  std::optional<DialogAnswer> answer = TakeAnswer();
  // A quoted answer is still consumed here, but it counts as closing the box.
  bool answered = answer && !answer->text;
  int result = answered ? answer->result : request.closedResult;
  log_ << "[box] caption=" << LogText(request.caption) << " text=" << LogText(request.text)
       << " buttons=[";
  for (size_t i = 0; i < request.buttons.size(); ++i) {
    log_ << (i ? ", " : "") << LogText(request.buttons[i].text) << "=" << request.buttons[i].result;
  }
  log_ << "] -> " << result << (answered ? " (answered)" : " (closed)") << std::endl;
  return result;
}

std::optional<std::string> HeadlessDialogs::ShowInputBox(const InputBoxRequest& request) {
  std::optional<DialogAnswer> answer = TakeAnswer();
  // A numeric answer carries no text, so it cancels the input box.
  std::optional<std::string> result = answer ? answer->text : std::nullopt;
  log_ << "[input] caption=" << LogText(request.caption) << " prompt=" << LogText(request.prompt)
       << " default=" << LogText(request.defaultText) << " -> "
       << (result ? LogText(*result) : std::string("cancelled")) << std::endl;
  return result;
}

}  // namespace nax::platform
