/*
 * Builds each box's caption, text and buttons from CP932 strings and hands one request to the
 * platform dialog service, which returns the value of the pressed button. Placeholders are
 * expanded here through ReplacePlaceholder. The table variants only look up their texts and
 * forward to the direct boxes with an empty caption, so that caption becomes the application
 * title.
 */
#include "engine/system_dialogs.h"

#include "engine/message_table.h"
#include "platform/dialogs.h"
#include "text/sjis.h"

namespace nax {
namespace {

constexpr std::string_view kAppPlaceholder = "%%%app";
constexpr std::string_view kLinePlaceholder = "%%%n";

// Only an empty text selects the fallback; either way the caller gets its own string.
std::string OrDefault(std::string_view text, std::string_view fallback) {
  return std::string(text.empty() ? fallback : text);
}

}  // namespace

// Scans left to right and resumes after each match, so a replacement that contains the placeholder
// is never expanded again. Example: "A%%%nB" with "%%%n" to "\r\n" matches at 1, appends "A" and
// "\r\n", sets from to 5, and the tail "B" gives "A\r\nB".
std::string ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                               std::string_view replacement) {
  std::string result;
  size_t from = 0;
  for (size_t at;
       (at = text::Find(text, placeholder, from, /*ignoreCase=*/true)) != std::string_view::npos;) {
    result.append(text.substr(from, at - from)).append(replacement);
    from = at + placeholder.size();
  }
  // After the last match the rest of the text is appended; when nothing matched, that is the whole
  // text.
  return result.append(text.substr(from));
}

std::string SystemDialogs::Caption(std::string_view caption) const {
  // An empty caption is swapped for the placeholder itself, so the same expansion yields the bare
  // title.
  return ReplacePlaceholder(caption.empty() ? kAppPlaceholder : caption, kAppPlaceholder, title_);
}

void SystemDialogs::MessageBox1(std::string_view caption, std::string_view text,
                                std::string_view button) {
  // Returns before the dialog service is touched, so nothing is shown.
  if (text.empty()) return;
  // There is a single button, with value 1. Closing the box otherwise gives 0, and that result is
  // dropped here.
  const platform::DialogButton buttons[] = {{OrDefault(button, "OK"), 1}};
  // Only the text turns "%%%n" into CRLF. The caption expands only "%%%app", and the button text
  // is not expanded at all.
  dialogs_.ShowMessageBox({.caption = Caption(caption),
                           .text = ReplacePlaceholder(text, kLinePlaceholder, "\r\n"),
                           .buttons = buttons,
                           .focusedButton = 0,
                           .closedResult = 0});
}

int SystemDialogs::MessageBox2(std::string_view caption, std::string_view text,
                               std::string_view yesText, std::string_view noText) {
  // Counts as yes without showing a box.
  if (text.empty()) return 1;
  // Focus starts on Yes (1). Closing the box without a button gives 0, the same as No.
  const platform::DialogButton buttons[] = {{OrDefault(yesText, "Yes"), 1},
                                            {OrDefault(noText, "No"), 0}};
  return dialogs_.ShowMessageBox({.caption = Caption(caption),
                                  .text = ReplacePlaceholder(text, kLinePlaceholder, "\r\n"),
                                  .buttons = buttons,
                                  .focusedButton = 0,
                                  .closedResult = 0});
}

int SystemDialogs::ExitBox(std::string_view caption, std::string_view text,
                           std::string_view exitText, std::string_view cancelText,
                           std::string_view backText) {
  if (text.empty()) return 1;
  // Unlike the other boxes, every string here, buttons and caption included, goes through both
  // replacements, and a line break becomes "\n\r".
  auto expand = [this](std::string_view original) {
    return ReplacePlaceholder(ReplacePlaceholder(original, kLinePlaceholder, "\n\r"),
                              kAppPlaceholder, title_);
  };
  // The array order is the left-to-right order on screen: back 0, exit 1, cancel -1. focusedButton
  // 2 indexes the cancel entry.
  const platform::DialogButton buttons[] = {
      {expand(OrDefault(backText, "No")), 0},
      {expand(OrDefault(exitText, "Yes")), 1},
      {expand(OrDefault(cancelText, "Cancel")), -1},
  };
  // closedResult -1 makes any other way of dismissing the box count as cancel.
  return dialogs_.ShowMessageBox({.caption = expand(caption.empty() ? kAppPlaceholder : caption),
                                  .text = expand(text),
                                  .buttons = buttons,
                                  .focusedButton = 2,
                                  .closedResult = -1});
}

// The empty caption means the title is shown; an empty table text skips the box, as in
// MessageBox1.
void SystemDialogs::MessageBox1FromTable(std::string_view textKey) {
  MessageBox1("", messages_.Message(textKey), messages_.Message("OK"));
}

int SystemDialogs::MessageBox2FromTable(std::string_view textKey, std::string_view yesKey,
                                        std::string_view noKey) {
  return MessageBox2("", messages_.Message(textKey), messages_.Message(yesKey),
                     messages_.Message(noKey));
}

int SystemDialogs::ExitBoxFromTable(std::string_view textKey, std::string_view exitKey,
                                    std::string_view cancelKey, std::string_view backKey) {
  return ExitBox("", messages_.Message(textKey), messages_.Message(exitKey),
                 messages_.Message(cancelKey), messages_.Message(backKey));
}

}  // namespace nax
