// The controller's developer side: the stop and script-error screens, the debug hot keys
// (on with --debug only, so a player never reaches them with a digit key), reloading and
// running to a line, and opening the current script position in an external editor.
#include <charconv>

#include "platform/diagnostics.h"
#include "platform/processes.h"
#include "shell/engine_controller.h"
#include "text/encoding.h"
#include "text/sjis.h"
#include "text/splitter.h"

namespace nax {

using text::operator""_sj;

namespace {

constexpr std::string_view kDebugQuickSave = "DebugQuickSave.svd";
constexpr int kStopTextX = 20;
constexpr int kStopHeadingY = 100;
constexpr int kStopLinesY = 150;
constexpr int kStopLineHeight = 12;
constexpr size_t kShownErrorLines = 31;

// The words of the editor's parameter template, split before anything is put in, so that a
// file name can never become more than one argument.
std::vector<std::string> TemplateWords(std::string_view parameterTemplate) {
  std::vector<std::string> words;
  for (std::string& word : text::SplitOutsideQuotes(parameterTemplate, ' ')) {
    std::erase(word, '"');
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

// A template word (CP932) in UTF-8 with "%%%f" and "%%%l" (any case) filled in; the file
// path is already UTF-8 and goes in untouched.
std::string FillTemplateWord(std::string_view word, const std::string& pathUtf8,
                             const std::string& line) {
  std::string filled;
  size_t pos = 0;
  for (;;) {
    const size_t file = text::Find(word, "%%%f", pos, true);
    const size_t number = text::Find(word, "%%%l", pos, true);
    const size_t next = std::min(file, number);
    if (next == std::string_view::npos) break;
    filled += text::Cp932ToUtf8(word.substr(pos, next - pos));
    filled += next == file ? pathUtf8 : line;
    pos = next + 4;
  }
  return filled + text::Cp932ToUtf8(word.substr(pos));
}

std::optional<int32_t> ParseLineNumber(std::string_view text) {
  text = text::Trim(text);
  int32_t line = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), line);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return line;
}

}  // namespace

// ---- Stop states ----

void TNaxSystem::ShowStopState(uint32_t elapsedMs) {
  switch (stopState_) {
    case StopState::kRunning:
      return;
    case StopState::kStopped:
      ShowStoppedFrame("■停止中"_sj, {"[位置]"_sj + CurrentScript().Reader().PositionText()});
      return;
    case StopState::kStepOnce:
      engine_.errors.ClearScriptErrorFlag();
      RunInterpreterStep(elapsedMs);
      if (CurrentScript().Request() == 0) stopState_ = StopState::kStopped;
      return;
    case StopState::kScriptError: {
      engine_.errors.ClearScriptErrorFlag();
      const std::vector<std::string>& errors = engine_.errors.Lines();
      if (platform_.IsHeadless() && !errorsReported_) {
        for (const std::string& line : errors) platform::ReportToDeveloper(line);
        errorsReported_ = true;
      }
      const size_t shown = std::min(errors.size(), kShownErrorLines);
      ShowStoppedFrame("■スクリプトエラー"_sj, {errors.begin(), errors.begin() + shown});
      return;
    }
  }
}

// The frame goes on being composed and presented while the interpreter stands still, with
// the heading and the lines over it.
void TNaxSystem::ShowStoppedFrame(std::string_view heading, const std::vector<std::string>& lines) {
  input_.Update();
  pacer_.SetLastFrameTime(platform_.clock().NowMs());
  CurrentScript().Compose(InterlacedRows(), true, TNaxScript::kNoLayerLimit);
  Present(false);
  std::vector<platform::OverlayText> overlay{{kStopTextX, kStopHeadingY, std::string(heading)}};
  for (size_t i = 0; i < lines.size(); ++i) {
    overlay.push_back({kStopTextX, kStopLinesY + kStopLineHeight * int(i), lines[i]});
  }
  if (overlay != overlay_) {
    overlay_ = overlay;
    platform_.display().SetOverlay(std::move(overlay));
  }
}

// ---- Hot keys ----

bool TNaxSystem::HandleDebugHotKeys() {
  const platform::InputDevice& input = platform_.input();
  const bool inScript = mode_ == EngineMode::kGameThread || mode_ == EngineMode::kSystemThread;
  bool handled = false;
  // A key acts when it goes down: one that is held (or still down after its box, as a
  // scripted key is) does not bring its box back every frame.
  auto take = [&](char key, bool allowed) {
    const bool down = input.IsKeyDown(key);
    const bool pressed = allowed && down && !hotKeysDown_[key - '0'];
    hotKeysDown_[key - '0'] = down;
    handled = handled || pressed;
    return pressed;
  };
  if (take('1', true) &&
      engine_.dialogs.MessageBox2("リセット（デバッグモード）"_sj,
                                  "リセットします宜しいですか？"_sj, "OK", "CANCEL") == 1) {
    Reset();
  }
  if (take('2', inScript)) OpenEditorAtPosition(true);
  if (take('3', inScript)) {
    if (saves_->Exists(kDebugQuickSave)) {
      if (saves_->LoadGame(kDebugQuickSave)) BackToGame("");
    } else {
      engine_.dialogs.MessageBox1("クイックロード（デバッグモード）"_sj,
                                  "ファイルが見つかりませんでした。"_sj, "");
    }
  }
  if (take('4', inScript)) saves_->SaveGame(kDebugQuickSave, true);
  if (take('5', inScript)) {
    ReloadCurrentScript();
    RunToLineAsked(true);
  }
  if (take('6', inScript)) {
    ReloadCurrentScript();
    RunToLineAsked(false);
  }
  if (take('7', inScript)) RunToLineAsked(false);
  if (take('0', inScript)) OpenEditorAtPosition(false);
  return handled;
}

void TNaxSystem::ReloadCurrentScript() {
  engine_.errors.ClearErrors();
  stopState_ = StopState::kRunning;
  TNaxScript& script = CurrentScript();
  const std::string file = script.Reader().FileName();
  if (&script == gameScript_.get()) {
    Reset();
  } else {
    script.Reset();
  }
  script.Reader().JumpTo(file, "@@TOP");
}

void TNaxSystem::RunToLineAsked(bool fast) {
  platform::InputBoxRequest box{
      .caption = fast ? "高速実行（デバッグモード）"_sj : "実行（デバッグモード）"_sj,
      .prompt = fast ? "頭出しする行番号を指定してください。"_sj
                     : "頭出しする行番号を指定してください"_sj,
      .defaultText = "1"};
  std::optional<std::string> answer = platform_.dialogs().ShowInputBox(box);
  std::optional<int32_t> line = answer ? ParseLineNumber(*answer) : std::nullopt;
  if (line) CurrentScript().RunToLine(*line, fast);
  input_.Reset();
}

// ---- External editor ----

// Key 2 opens the file the reader has loaded: at the current line when the current label
// lies in it, else at the innermost call made from it, else at its start. Key 0 opens the
// current label's own file at the current line.
void TNaxSystem::OpenEditorAtPosition(bool loadedFile) {
  TNaxScript& script = CurrentScript();
  const TNaxReader& reader = script.Reader();
  const std::string labelFile = reader.CurrentLabelFile();
  const LabelEntry* label = reader.FindLabel(reader.CurrentLabelName());
  const int32_t currentLine = label ? label->fileLine + reader.LineInLabel() + 1 : 0;
  if (!loadedFile) {
    OpenEditor(labelFile, currentLine);
    return;
  }
  const std::string file = reader.FileName();
  if (label && text::EqualsIgnoringCase(labelFile, file)) {
    OpenEditor(file, currentLine);
    return;
  }
  const TScriptThread& thread = script.Thread();
  for (size_t i = thread.Count(); i-- > 0;) {
    const ScriptPosition& call = thread.At(i)->Base().position;
    const LabelEntry* caller = reader.FindLabel(call.label);
    if (caller && text::EqualsIgnoringCase(caller->file, file)) {
      OpenEditor(file, caller->fileLine + call.offset + 1);
      return;
    }
  }
  OpenEditor(file, 0);
}

void TNaxSystem::OpenEditor(std::string_view file, int32_t line) {
  std::optional<std::filesystem::path> path;
  for (int number = kDataFolderCount - 1; number >= 0 && !path && !file.empty(); --number) {
    path = platform_.files().Resolve("GameData\\Data" + std::to_string(number) + "\\" +
                                     std::string(file));
  }
  if (!path) {
    engine_.dialogs.MessageBox1("編集（デバッグモード）"_sj, "ファイルが特定できませんでした。"_sj,
                                "");
    return;
  }
  std::vector<std::string> arguments;
  if (debugData_.editorProgram.empty()) {
    arguments = {"xdg-open", path->string()};
  } else {
    arguments.push_back(text::Cp932ToUtf8(debugData_.editorProgram));
    for (const std::string& word : TemplateWords(debugData_.parameterTemplate)) {
      arguments.push_back(FillTemplateWord(word, path->string(), std::to_string(line)));
    }
  }
  if (!platform::StartProgram(arguments)) {
    platform::ReportToDeveloper("cannot start the editor " + text::Utf8ToCp932(arguments[0]));
  }
}

}  // namespace nax
