#include "platform/headless/dialogs.h"

#include "text/encoding.h"

namespace nax::platform {
namespace {

// A CP932 text as one quoted UTF-8 log field.
std::string LogText(std::string_view cp932) {
  std::string out = "\"";
  for (char c : text::Cp932ToUtf8(cp932)) {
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

}  // namespace

std::optional<DialogAnswer> HeadlessDialogs::TakeAnswer() {
  if (answers_.empty()) return std::nullopt;
  DialogAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

int HeadlessDialogs::ShowMessageBox(const MessageBoxRequest& request) {
  std::optional<DialogAnswer> answer = TakeAnswer();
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
  std::optional<std::string> result = answer ? answer->text : std::nullopt;
  log_ << "[input] caption=" << LogText(request.caption) << " prompt=" << LogText(request.prompt)
       << " default=" << LogText(request.defaultText) << " -> "
       << (result ? LogText(*result) : std::string("cancelled")) << std::endl;
  return result;
}

}  // namespace nax::platform
