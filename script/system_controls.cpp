// System keys and system buttons: a triggered binding becomes a click, an engine request
// (unless its lock bit is set) or a navigation move; system buttons raise requests when
// clicked and follow the lock masks and the read mode every step.
#include <array>

#include "platform/clock.h"
#include "platform/files.h"
#include "script/interpreter.h"
#include "text/sjis.h"

namespace nax {
namespace {

// Action numbers of the bindings.
constexpr int kClickAction = 1;
constexpr int kKeyClickAction = 2;
constexpr int kSkipClickAction = 3;
// The binding's value is a bit set tested against customLockMask.
constexpr int kCustomAction = 29;

struct ActionRequest {
  int action;
  uint8_t request;
  // The lockMask bit that blocks the request. Several actions share one bit: reset confirm and
  // exit confirm both use kReset.
  int32_t lockBit;
};
constexpr ActionRequest kActionRequests[] = {
    {4, request::kMenu, lock_bit::kMenu},          {5, request::kBacklog, lock_bit::kLog},
    {6, request::kFullScreen, lock_bit::kScreen},  {7, request::kResetConfirm, lock_bit::kReset},
    {8, request::kExitConfirm, lock_bit::kReset},  {9, request::kLoadScreen, lock_bit::kLoad},
    {10, request::kSaveScreen, lock_bit::kSave},   {11, request::kHideWindow, lock_bit::kView},
    {12, request::kSettings, lock_bit::kConfig},   {13, request::kMinimize, lock_bit::kMinimize},
    {14, request::kAutoRead, lock_bit::kAuto},     {15, request::kSkip, lock_bit::kSkip},
    {16, request::kSkipReadText, lock_bit::kSkip}, {19, request::kQuickSave, lock_bit::kSave},
    {20, request::kQuickLoad, lock_bit::kLoad},    {21, request::kSelectionLoad, lock_bit::kLoad},
    {24, request::kSceneReturn, lock_bit::kJump},
};

struct Direction {
  int action;
  int dx;
  int dy;
};
// Actions 25 to 28 step left, right, up and down as unit dx, dy.
constexpr Direction kDirections[] = {{25, -1, 0}, {26, 1, 0}, {27, 0, -1}, {28, 0, 1}};

// What a system button does, by its action name. Toggles enter a read mode or leave it; the
// others raise their request, which their lock bit (if any) keeps locked.
struct ButtonFunction {
  std::string_view name;
  uint8_t request;
  int32_t lockBit;
  // kNormal marks a button that is not a toggle; the others name the read mode the button enters.
  ReadMode toggledMode;
};
constexpr ButtonFunction kButtonFunctions[] = {
    {"custom", request::kSystemThread, 0, ReadMode::kNormal},
    {"screen", request::kFullScreen, lock_bit::kScreen, ReadMode::kNormal},
    {"log", request::kBacklog, lock_bit::kLog, ReadMode::kNormal},
    {"config", request::kSettings, lock_bit::kConfig, ReadMode::kNormal},
    {"configvolume", request::kSettingsVolume, 0, ReadMode::kNormal},
    {"configvoice", request::kSettingsVoice, 0, ReadMode::kNormal},
    {"menu", request::kMenu, lock_bit::kMenu, ReadMode::kNormal},
    {"save", request::kSaveScreen, lock_bit::kSave, ReadMode::kNormal},
    {"load", request::kLoadScreen, lock_bit::kLoad, ReadMode::kNormal},
    {"reset", request::kResetConfirm, lock_bit::kReset, ReadMode::kNormal},
    {"exit", request::kExitConfirm, lock_bit::kReset, ReadMode::kNormal},
    {"minimize", request::kMinimize, lock_bit::kMinimize, ReadMode::kNormal},
    {"quicksave", request::kQuickSave, lock_bit::kSave, ReadMode::kNormal},
    {"quickload", request::kQuickLoad, lock_bit::kLoad, ReadMode::kNormal},
    {"selectload", request::kSelectionLoad, lock_bit::kLoad, ReadMode::kNormal},
    {"scenereturn", request::kSceneReturn, 0, ReadMode::kNormal},
    {"view", request::kHideWindow, 0, ReadMode::kWindowHidden},
    {"auto", request::kAutoRead, 0, ReadMode::kAutoRead},
    {"skip", request::kSkip, 0, ReadMode::kSkip},
    {"logskip", request::kSkipReadText, 0, ReadMode::kSkipReadText},
};

const ButtonFunction* FindFunction(std::string_view name) {
  for (const ButtonFunction& function : kButtonFunctions) {
    // Compared ignoring case; the first matching row wins.
    if (text::EqualsIgnoringCase(function.name, name)) return &function;
  }
  return nullptr;
}

// A pressed system button is shown pressed for this long before its request is raised.
constexpr int32_t kPressMs = 10;
// The file check in SelectionSaveExists runs at most once per this many unforced queries.
constexpr int32_t kSelectionSaveQueries = 40;

}  // namespace

std::optional<SystemKeyTrigger> TNaxScript::PollSystemKey() {
  std::optional<SystemKeyTrigger> trigger = collaborators_.systemKeys->Poll();
  // An action of 0 is treated as no trigger at all.
  if (trigger && trigger->action == 0) return std::nullopt;
  return trigger;
}

// Hover and press go to the system images and buttons, and to the other clickable objects
// while the routine waits on them; then the binding acts.
void TNaxScript::ProcessInput(const std::optional<SystemKeyTrigger>& trigger) {
  ScriptInput& input = *collaborators_.input;
  const WaitKind kind = thread_.Current().waitKind;
  KindSet kinds = kSystemDisplayKinds;
  // Stop and button waits also let clickable objects take hover and press, on top of the system
  // display kinds.
  if (kind == WaitKind::kStop || kind == WaitKind::kButton) kinds |= kClickableKinds;
  const ScreenPoint mouse = input.MousePosition();
  objects_.MouseMove(state_.selectionMask, mouse.x, mouse.y, kinds);
  // The press is sent on every call while the first button is held, after the hover move for the
  // same point.
  if (input.FirstButtonHeld()) objects_.MouseButton(state_.selectionMask, mouse.x, mouse.y, kinds);
  if (trigger) DoAction(*trigger);
}

void TNaxScript::DoAction(const SystemKeyTrigger& trigger) {
  switch (trigger.action) {
    case kClickAction: {
      const ScreenPoint mouse = collaborators_.input->MousePosition();
      Click(mouse.x, mouse.y, false);
      return;
    }
    case kSkipClickAction:
      Click(kNoPosition, kNoPosition, false);
      // Clicks without a position, then sets framesUnlimited_.
      framesUnlimited_ = true;
      return;
    case kKeyClickAction:
      Click(kNoPosition, kNoPosition, false);
      return;
    case kCustomAction:
      // Blocked when the binding value shares any bit with customLockMask. For example, value 4 is
      // blocked by mask 6 but raises the request under mask 3.
      if ((state_.customLockMask & trigger.value) == 0) request_ = request::kSystemThread;
      return;
    default:
      break;
  }
  // Any other action is looked up in both tables, and an action in neither does nothing. A locked
  // request leaves request_ as it was.
  for (const Direction& direction : kDirections) {
    if (direction.action == trigger.action) Navigate(direction.dx, direction.dy);
  }
  for (const ActionRequest& entry : kActionRequests) {
    if (entry.action == trigger.action && (state_.lockMask & entry.lockBit) == 0) {
      request_ = entry.request;
    }
  }
}

void TNaxScript::Navigate(int dx, int dy) {
  ScriptInput& input = *collaborators_.input;
  // NearestHotSpot picks the target from the pointer, the selection mask, the screen size and the
  // direction. Only the pointer moves; nothing is clicked.
  const ScreenPoint target =
      objects_.NearestHotSpot(input.MousePosition(), state_.selectionMask,
                              collaborators_.screenWidth, collaborators_.screenHeight, dx, dy);
  input.SetMousePosition(target.x, target.y);
}

bool TNaxScript::SystemButtonClick(int x, int y) {
  // Only system button kinds take this click; false tells the caller that none was hit.
  TNaxObjectDataCustom* pressed = objects_.Click(state_.selectionMask, x, y, kSystemButtonKinds);
  if (!pressed) return false;
  // The objects advance by the same kPressMs the clock sleeps, so both move by one amount.
  objects_.Advance(state_.selectionMask, kPressMs, kSystemButtonKinds);
  collaborators_.clock->Sleep(kPressMs);
  ScriptButton* button = pressed->AsButton();
  const ButtonFunction* function = button ? FindFunction(button->UserText(0)) : nullptr;
  // A button with no known function still counts as clicked, but raises nothing.
  if (!function) return true;
  // Clicking a checked toggle leaves its mode instead of raising the request again.
  if (function->toggledMode != ReadMode::kNormal && button->Checked()) {
    ClearReadMode();
    button->SetChecked(false);
    return true;
  }
  request_ = function->request;
  // User text 1 becomes the request label, while user text 0 chose the function.
  requestLabel_ = button->UserText(1);
  if (function->toggledMode != ReadMode::kNormal) button->SetChecked(true);
  // Forces a fresh file check, which also restarts the 40-query count.
  if (function->request == request::kSelectionLoad) SelectionSaveExists(true);
  return true;
}

void TNaxScript::UpdateSystemButtons() {
  for (const auto& object : objects_.Objects()) {
    if (object->Kind() != kSystemButtonKind) continue;
    ScriptButton* button = object->AsButton();
    const ButtonFunction* function = button ? FindFunction(button->UserText(0)) : nullptr;
    if (!function) continue;
    if (function->request == request::kSystemThread) {
      // Custom buttons take their lock bits from user number 0 and their check bits from user
      // number 1. A locked custom button keeps whatever checked state it had.
      const bool locked = (state_.customLockMask & button->UserNumber(0)) != 0;
      button->SetLocked(locked);
      if (!locked) button->SetChecked((state_.customCheckMask & button->UserNumber(1)) != 0);
    } else if (function->toggledMode != ReadMode::kNormal) {
      // A toggle is locked when ReadModeAllowed rejects its mode, and checked exactly while that
      // mode is current.
      button->SetLocked(!ReadModeAllowed(function->toggledMode));
      button->SetChecked(state_.readMode == function->toggledMode);
    } else if (function->lockBit != 0) {
      bool locked = (state_.lockMask & function->lockBit) != 0;
      if (function->request == request::kSelectionLoad) {
        // Selection load is also locked while no selection save is known to exist, as of the last
        // file check.
        locked = locked || !SelectionSaveExists(false);
      }
      button->SetLocked(locked);
      button->SetChecked(false);
    }
  }
}

bool TNaxScript::SelectionSaveExists(bool force) {
  // The pre-increment counts this query. For example, with the counter at 39 the next call reaches
  // 40, resets it to 0 and checks the file.
  if (force || ++selectionSaveQueries_ >= kSelectionSaveQueries) {
    selectionSaveQueries_ = 0;
    // The folder and file name are joined with a backslash.
    const std::string path = std::string(kSaveFolder) + "\\" + std::string(kSelectionSaveFile);
    selectionSaveExists_ = collaborators_.files->WrittenFileExists(path);
  }
  return selectionSaveExists_;
}

}  // namespace nax
