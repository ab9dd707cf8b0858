/*
 * Runs each sys command through four tables in turn: requests, integer masks, text fields and
 * commands with rules of their own. A code no table knows is reported as a script error. Requests
 * are raised on the running context. Masks and texts are stored on the state owner's record,
 * reached through context.StateOwner(), while arguments and results always go through the running
 * context. Each setter and its ?-query share one table entry, so a query reads exactly the field
 * its setter writes.
 */
#include "script/system_commands.h"

#include <cstddef>
#include <cstdint>
#include <limits>

#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/interpreter.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

namespace {

// Byte caps handed to text::CutToBytes; kUnlimited leaves a text whole.
constexpr size_t kSaveNameBytes = 63;
constexpr size_t kFileNameBytes = 127;
constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();
constexpr int32_t kEverythingSelected = 0xFFFFFF;
// Marks a text entry without a query. RunText tests it before comparing codes, so an entry with no
// query never matches a command.
constexpr int32_t kNoQuery = 0;

// Requests are left on the interpreter that runs the command, even while its state commands
// act on the root: the controller answers the running thread.
struct RequestCommand {
  int32_t code;
  uint8_t request;
  // When set, argument 1 is read as a label and sent with the request; otherwise the request
  // carries an empty label.
  bool labelled;
};
constexpr RequestCommand kRequestCommands[] = {
    {PackCommandCode("e"), request::kExit, false},
    {PackCommandCode("ee"), request::kExitConfirm, true},
    {PackCommandCode("m"), request::kMenu, true},
    {PackCommandCode("h"), request::kBacklog, true},
    {PackCommandCode("rr"), request::kResetConfirm, true},
    {PackCommandCode("r"), request::kReset, false},
    {PackCommandCode("s"), request::kSaveScreen, true},
    {PackCommandCode("l"), request::kLoadScreen, true},
    {PackCommandCode("c"), request::kSettings, true},
    {PackCommandCode("qs"), request::kQuickSave, true},
    {PackCommandCode("ql"), request::kQuickLoad, true},
    {PackCommandCode("rsr"), request::kSceneReturn, true},
    {PackCommandCode("fm"), request::kMinimize, false},
};

// An empty mask argument is not 0: the lock mask locks everything, the input masks take
// every object.
struct MaskCommand {
  int32_t set;
  int32_t query;
  // A pointer to member, so one loop reads and writes whichever int32 field of ScriptStateRecord
  // the row names.
  int32_t ScriptStateRecord::*field;
  // Stored only when argument 1 is not given; a given argument, even 0, is stored as read.
  int32_t whenEmpty;
};
constexpr MaskCommand kMaskCommands[] = {
    {PackCommandCode("lk"), PackCommandCode("?lk"), &ScriptStateRecord::lockMask,
     ScriptStateRecord::kAllLocked},
    {PackCommandCode("lkc"), PackCommandCode("?lkc"), &ScriptStateRecord::customLockMask, 0},
    {PackCommandCode("ckc"), PackCommandCode("?ckc"), &ScriptStateRecord::customCheckMask, 0},
    {PackCommandCode("in"), PackCommandCode("?in"), &ScriptStateRecord::selectionMask,
     kEverythingSelected},
    {PackCommandCode("out"), PackCommandCode("?out"), &ScriptStateRecord::outputMask,
     kEverythingSelected},
};

struct TextCommand {
  int32_t set;
  int32_t query;
  // Returns the field to read or write on the owner, so layout files, the scene return label and
  // the session's version text share one code path.
  std::string& (*field)(CommandContext& owner);
  // Applied only when setting; a query returns the field as stored.
  size_t limit;
  bool label;
};
// The screen index is 0 for hf, 1 for lf, 2 for mf and 3 for sf.
std::string& LayoutFile(CommandContext& owner, size_t screen) {
  return owner.State().layoutFiles[screen];
}
constexpr TextCommand kTextCommands[] = {
    {PackCommandCode("hf"), kNoQuery, [](CommandContext& o) -> auto& {return LayoutFile(o, 0);
}  // namespace
, kFileNameBytes, false
}  // namespace nax
, {PackCommandCode("lf"), kNoQuery, [](CommandContext& o) -> auto& {return LayoutFile(o, 1);
}
, kFileNameBytes, false
}
, {PackCommandCode("mf"), kNoQuery, [](CommandContext& o) -> auto& {return LayoutFile(o, 2);
}
, kFileNameBytes, false
}
, {PackCommandCode("sf"), kNoQuery, [](CommandContext& o) -> auto& {return LayoutFile(o, 3);
}
, kFileNameBytes, false
}
, {PackCommandCode("sr"), PackCommandCode("?sr"),
   [](CommandContext& o) -> auto& {return o.State().sceneReturnLabel;
}
, kFileNameBytes, true
}
, {PackCommandCode("v"), PackCommandCode("?v"),
   [](CommandContext& o) -> auto& {return o.Session().versionText;
}
, kUnlimited, false
}
,
}
;

// ---- The commands with rules of their own ----

using SystemCommand = void (*)(CommandContext& context, CommandContext& owner,
                               const CommandPiece& line);

// 0 stops auto reading and skipping; values outside 0–4 change nothing.
void SetReadMode(CommandContext& context, CommandContext& owner, const CommandPiece& line) {
  const int32_t mode = IntegerArgument(context, line, 1);
  // For example, p 2 stores read mode 2, and p 0 leaves the change to ClearReadMode. Both p 5 and
  // p -1 change nothing.
  if (mode == 0) owner.ClearReadMode();
  if (mode >= 1 && mode <= 4) owner.State().readMode = static_cast<ReadMode>(mode);
}

void ReadModeQuery(CommandContext& context, CommandContext& owner, const CommandPiece&) {
  ReturnInteger(context, static_cast<int32_t>(owner.State().readMode));
}

void SetSaveNames(CommandContext& context, CommandContext& owner, const CommandPiece& line) {
  // Every slot is overwritten on each call, each one from the argument one past its index and
  // filtered through SaveNameText.
  for (size_t i = 0; i < owner.State().saveNames.size(); ++i) {
    owner.State().saveNames[i] = SaveNameText(TextArgument(context, line, i + 1));
  }
}

void SaveNames(CommandContext& context, CommandContext& owner, const CommandPiece&) {
  ReturnTexts(context, owner.State().saveNames);
}

void SetPieceBudget(CommandContext& context, CommandContext& owner, const CommandPiece& line) {
  const int32_t count = IntegerArgument(context, line, 1);
  // For example, run 0 and run -5 both store kDefaultPieceBudget, while run 3 stores 3.
  owner.State().pieceBudget = count < 1 ? ScriptStateRecord::kDefaultPieceBudget : count;
}

void PieceBudget(CommandContext& context, CommandContext& owner, const CommandPiece&) {
  ReturnInteger(context, owner.State().pieceBudget);
}

void SetAutoReadDelay(CommandContext& context, CommandContext& owner, const CommandPiece& line) {
  owner.SetAutoReadDelay(IntegerArgument(context, line, 1));
}

void AutoReadDelay(CommandContext& context, CommandContext& owner, const CommandPiece&) {
  ReturnInteger(context, owner.AutoReadDelay());
}

void SetSkipEnabled(CommandContext& context, CommandContext& owner, const CommandPiece& line) {
  // Any nonzero value enables skipping.
  owner.Session().skipEnabled = IntegerArgument(context, line, 1) != 0;
}

void SkipEnabled(CommandContext& context, CommandContext& owner, const CommandPiece&) {
  ReturnInteger(context, owner.Session().skipEnabled ? 1 : 0);
}

// Asked of the running thread: whether this frame is a skipping one.
void Skipping(CommandContext& context, CommandContext&, const CommandPiece&) {
  // Answers from the running context, not the owner, unlike the other queries here.
  ReturnInteger(context, context.FramesUnlimited() ? 1 : 0);
}

constexpr CommandRow<SystemCommand> kOtherCommands[] = {
    {PackCommandCode("p"), SetReadMode},       {PackCommandCode("?p"), ReadModeQuery},
    {PackCommandCode("n"), SetSaveNames},      {PackCommandCode("?n"), SaveNames},
    {PackCommandCode("run"), SetPieceBudget},  {PackCommandCode("?run"), PieceBudget},
    {PackCommandCode("ap"), SetAutoReadDelay}, {PackCommandCode("?ap"), AutoReadDelay},
    {PackCommandCode("ss"), SetSkipEnabled},   {PackCommandCode("?ss"), SkipEnabled},
    {PackCommandCode("skp"), Skipping},
};

bool RunRequest(CommandContext& context, const CommandPiece& line) {
  for (const RequestCommand& entry : kRequestCommands) {
    if (entry.code != line.code) continue;
    // The first matching row raises its request, and the loop ends there.
    context.RaiseRequest(entry.request, entry.labelled ? context.LabelArgument(line.Arg(1)) : "");
    return true;
  }
  return false;
}

bool RunMask(CommandContext& context, CommandContext& owner, const CommandPiece& line) {
  for (const MaskCommand& entry : kMaskCommands) {
    if (entry.set == line.code) {
      // Writes through the member pointer. For example, lk alone stores kAllLocked, while lk 0
      // stores 0 and so clears every lock bit.
      owner.State().*entry.field =
          Given(line, 1) ? IntegerArgument(context, line, 1) : entry.whenEmpty;
      return true;
    }
    if (entry.query == line.code) {
      ReturnInteger(context, owner.State().*entry.field);
      return true;
    }
  }
  return false;
}

bool RunText(CommandContext& context, CommandContext& owner, const CommandPiece& line) {
  for (const TextCommand& entry : kTextCommands) {
    if (entry.set == line.code) {
      const std::string value =
          entry.label ? context.LabelArgument(line.Arg(1)) : TextArgument(context, line, 1);
      // The value, read as a label or as text, is cut by text::CutToBytes to the row's limit
      // before it replaces the field.
      entry.field(owner) = std::string(text::CutToBytes(value, entry.limit));
      return true;
    }
    if (entry.query != kNoQuery && entry.query == line.code) {
      ReturnText(context, entry.field(owner));
      return true;
    }
  }
  return false;
}

class SystemCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // State commands change the owner's record, which need not belong to this interpreter.
    CommandContext& owner = context.StateOwner();
    // The first table that knows the code runs it, and the short circuit keeps the later tables
    // from seeing it.
    if (RunRequest(context, line) || RunMask(context, owner, line) ||
        RunText(context, owner, line) ||
        RunCommandRow<SystemCommand>(kOtherCommands, line.code, context, owner, line)) {
      return true;
    }
    context.ScriptError("未定義の命令です：(sys)/"_sj, line.Arg(0));
    // Returns true even after reporting an unknown command, so the caller treats the line as
    // handled.
    return true;
  }
};

}  // namespace

std::string SaveNameText(std::string_view text) {
  std::string kept;
  int depth = 0;
  // Walks by character, so a double-byte character whose trail byte equals a bracket is copied
  // rather than counted.
  for (size_t pos = 0; pos < text.size(); pos = text::NextChar(text, pos)) {
    const size_t length = text::CharLength(text, pos);
    const char first = text[pos];
    if (length == 1 && first == '[') {
      ++depth;
    } else if (length == 1 && first == ']' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      kept.append(text.substr(pos, length));
    }
  }
  // The cut comes after filtering, so the 63-byte limit applies to the kept text only.
  return std::string(text::CutToBytes(kept, kSaveNameBytes));
}

std::unique_ptr<ObjectCommands> MakeSystemCommands() { return std::make_unique<SystemCommands>(); }

}  // namespace nax
