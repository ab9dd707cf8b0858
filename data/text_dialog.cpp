/*
 * Execute shows the text window through the platform dialogs, with CheckDialogText as the OK
 * check. The limit is fixed when the window opens, and only a confirmed window changes text. Sync
 * keeps the four fields in declaration order.
 */
#include "data/text_dialog.h"

#include <cstdio>
#include <vector>

#include "platform/dialogs.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

namespace {

// A message with the limit and its half (the count of double-byte characters) in it.
std::string LimitText(const std::string& format, int32_t limit) {
  // Room for the format plus the two printed numbers, each far shorter than 16 characters.
  std::vector<char> out(format.size() + 32);
  std::snprintf(out.data(), out.size(), format.c_str(), int(limit), int(limit / 2));
  return out.data();
}

// Characters that would end or break an argument when the text is put into a script line.
bool Forbidden(char c) {
  return uint8_t(c) < 0x20 || c == '"' || c == ',' || c == '\\' || c == '{' || c == '}';
}

}  // namespace

void TNaxTextDialog::Reset() {
  title = "テキスト入力ダイアログ"_sj;
  prompt = "入力してください。"_sj;
  text.clear();
  maxLength = kNoLimit;
}

bool TNaxTextDialog::Execute(platform::Dialogs& dialogs) {
  std::vector<std::string> notes;
  if (maxLength >= 0)
    notes.push_back(LimitText("最大%d文字(２バイト文字は%d文字)までです。"_sj, maxLength));
  notes.push_back("[注意] 外字、制御文字、以下の文字は使用できません。"_sj);
  notes.push_back("\"  ,  {  }  \\");
  // The limit is copied so the check lambda holds it by value instead of referring to this object.
  const int32_t limit = maxLength;
  std::optional<std::string> entered = dialogs.ShowTextDialog({
      .caption = title,
      .group = title,
      .prompt = prompt,
      .text = text,
      .notes = std::move(notes),
      .okText = "ＯＫ"_sj,
      .cancelText = "キャンセル"_sj,
      .check = [limit](const std::string& entered) { return CheckDialogText(entered, limit); },
  });
  if (!entered) return false;
  text = std::move(*entered);
  return true;
}

std::string CheckDialogText(std::string_view entered, int32_t maxLength) {
  // Counts bytes: with a limit of 10, five double-byte characters (10 bytes) pass and eleven
  // single-byte ones fail.
  if (maxLength >= 0 && entered.size() > size_t(maxLength)) {
    return LimitText("最大%d文字(2バイト文字は%d文字)までです。"_sj, maxLength);
  }
  // Stepping by character means a second byte of a double-byte pair is never tested, so a 0x5C
  // trail byte does not count as a backslash.
  for (size_t pos = 0; pos < entered.size(); pos = text::NextChar(entered, pos)) {
    if (text::CharLength(entered, pos) == 1 && Forbidden(entered[pos])) {
      return "使用禁止文字が含まれています。"_sj;
    }
  }
  return {};
}

void TNaxTextDialog::Sync(Serializer& s) {
  s.String16(title);
  s.String16(prompt);
  s.String16(text);
  s.I32(maxLength);
}

}  // namespace nax
