/*
 * Each misc command is a free function over a MiscCall, which adds the shared ScriptFiles and the
 * headless flag to the context and the command line. MiscCommands::Execute looks the line's packed
 * code up in the command table. The object the command was sent to is never read, so every misc
 * object works on the same files and engine state. File commands go through ScriptFiles, so their
 * reads, writes and openings follow its path rules.
 */
#include "script/data_objects/misc_commands.h"

#include <array>

#include "data/data_lookup.h"
#include "data/path_list.h"
#include "data/runtime_random.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/processes.h"
#include "platform/random_bytes.h"
#include "platform/special_folders.h"
#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/data_objects/command_call.h"
#include "script/data_objects/misc_codes.h"
#include "script/data_objects/script_files.h"
#include "text/encoding.h"
#include "text/file_names.h"

namespace nax {

using text::operator""_sj;

namespace {

struct MiscCall : CommandCall {
  ScriptFiles& files;
  bool headless;
};

using MiscCommand = void (*)(const MiscCall& call);

void GameFolder(const MiscCall& call) { ReturnText(call.context, call.files.GameFolderText()); }

// The Windows numbers games ask for: application data is the writable root.
std::filesystem::path SpecialFolder(ScriptFiles& files, int32_t number) {
  using platform::UserFolder;
  // Numbers 26, 28 and 35 all give the writable root; a number not listed here gives an empty
  // path.
  switch (number) {
    case 26:
    case 28:
    case 35:
      return files.WritableRoot();
    case 0:
    case 16:
      return platform::UserFolderPath(UserFolder::kDesktop);
    case 5:
      return platform::UserFolderPath(UserFolder::kDocuments);
    case 13:
      return platform::UserFolderPath(UserFolder::kMusic);
    case 14:
      return platform::UserFolderPath(UserFolder::kVideos);
    case 39:
      return platform::UserFolderPath(UserFolder::kPictures);
    default:
      return {};
  }
}

void SpecialFolderText(const MiscCall& call) {
  const std::filesystem::path folder = SpecialFolder(call.files, call.Integer(1));
  // An unknown number returns empty text rather than a bare "\". A known folder gets the trailing
  // separator that ScriptPathText leaves off.
  ReturnText(call.context,
             folder.empty() ? std::string() : ScriptFiles::ScriptPathText(folder) + "\\");
}

void ChangeExtension(const MiscCall& call) {
  const std::string name = call.Text(1);
  // The extension's length is cut from the end of the name, and the second argument is appended
  // exactly as given.
  const size_t kept = name.size() - text::ExtensionOf(name).size();
  ReturnText(call.context, name.substr(0, kept) + call.Text(2));
}

void Extension(const MiscCall& call) {
  ReturnText(call.context, std::string(text::ExtensionOf(call.Text(1))));
}

void FileName(const MiscCall& call) {
  ReturnText(call.context, std::string(text::FileNamePart(call.Text(1))));
}

void FolderOf(const MiscCall& call) {
  ReturnText(call.context, std::string(text::FolderPart(call.Text(1))));
}

void FileExists(const MiscCall& call) {
  ReturnInteger(call.context, call.files.Exists(call.Text(1)) ? 1 : 0);
}

void DataFolderExists(const MiscCall& call) {
  ReturnInteger(call.context, call.context.Data().DataFolderExists(call.Integer(1)) ? 1 : 0);
}

void CopyGameFile(const MiscCall& call) {
  // A name the path list cannot resolve skips loading and raises the same script error as data
  // that fails to load.
  const std::string resolved = call.context.PathList().Resolve(call.Text(1), true);
  std::unique_ptr<MemoryStream> source =
      resolved.empty() ? nullptr : call.context.Data().LoadGameData(resolved);
  if (!source) {
    call.context.ScriptError("\\fout:指定されたファイルが見つかりません"_sj);
    return;
  }
  const std::string target = call.Text(2);
  // A refused or failed write is only reported to the developer; the script goes on with no error
  // and no return value.
  if (!call.files.Write(target, source->Bytes())) {
    platform::ReportToDeveloper(
        "ptof: " + target +
        " not written: scripts write only under the writable root or to the file the player "
        "picked in the last save chooser");
  }
}

bool IsAddress(std::string_view target) {
  return target.find("://") != std::string_view::npos || target.starts_with("mailto:");
}

// Opened with the desktop's program for it, through an argument vector and never a shell.
void Open(const MiscCall& call) {
  const std::string target = call.Text(1);
  if (!call.Text(2).empty()) {
    platform::ReportToDeveloper("exct: parameters cannot be passed to " + target +
                                "; opened without them");
  }
  // Addresses are passed on converted to UTF-8. Any other text is taken as a script path, so a
  // relative one opens from the game folder.
  const std::string opened =
      IsAddress(target) ? text::Cp932ToUtf8(target) : call.files.DiskPath(target).native();
  if (call.headless) {
    platform::ReportToDeveloper("exct: would open " + text::Utf8ToCp932(opened));
    return;
  }
  // xdg-open gets the target as one argument, so spaces or shell characters in it need no quoting.
  if (!platform::StartProgram({"xdg-open", opened})) {
    platform::ReportToDeveloper("exct: xdg-open could not be started for " + target);
  }
}

void ClockMs(const MiscCall& call) {
  // The clock's milliseconds are cut to their low 32 bits and read as signed, so the value turns
  // negative after 2^31 ms and wraps.
  ReturnInteger(call.context, int32_t(uint32_t(call.context.Clock().NowMs())));
}

void Check16(const MiscCall& call) { ReturnText(call.context, TextCheck16(call.Text(1))); }

void Code(const MiscCall& call) {
  const std::string given = call.Text(1);
  // A nonzero second argument encodes and zero decodes; a malformed coded text decodes to empty.
  ReturnText(call.context, call.Integer(2) != 0 ? EncodeText(given) : DecodeText(given));
}

void NewIdentifier(const MiscCall& call) {
  std::array<uint8_t, 16> bytes{};
  // Headless runs skip the system source so that identifiers from the seeded generator repeat. The
  // generator is also the fallback when system bytes cannot be had.
  if (call.headless || !platform::SystemRandomBytes(bytes)) {
    for (uint8_t& byte : bytes) byte = uint8_t(call.context.Random().Below(256));
  }
  ReturnText(call.context, IdentifierText(bytes));
}

// The system report has no provider on this platform yet: every key answers nothing.
void SystemInfo(const MiscCall& call) {
  // The flag is function-static, so the notice appears once per process, not once per call or per
  // game.
  static bool told = false;
  if (!told) {
    platform::ReportToDeveloper("system information is not available yet; the game goes on");
    told = true;
  }
  // Given an empty answer, SystemInfoAnswer returns it unchanged, so even size keys yield empty
  // text.
  ReturnText(call.context, SystemInfoAnswer(call.Text(1), {}));
}

constexpr CommandRow<MiscCommand> kMiscCommands[] = {
    {PackCommandCode("gcd"), GameFolder},      {PackCommandCode("gsf"), SpecialFolderText},
    {PackCommandCode("cfe"), ChangeExtension}, {PackCommandCode("efe"), Extension},
    {PackCommandCode("efn"), FileName},        {PackCommandCode("exp"), FolderOf},
    {PackCommandCode("gfe"), FileExists},      {PackCommandCode("glpk"), DataFolderExists},
    {PackCommandCode("ptof"), CopyGameFile},   {PackCommandCode("exct"), Open},
    {PackCommandCode("tgt"), ClockMs},         {PackCommandCode("crc"), Check16},
    {PackCommandCode("code"), Code},           {PackCommandCode("id"), NewIdentifier},
    {PackCommandCode("info"), SystemInfo},
};

class MiscCommands final : public ObjectCommands {
 public:
  MiscCommands(std::shared_ptr<ScriptFiles> files, bool headless)
      : files_(std::move(files)), headless_(headless) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // The dispatcher sees this result, and it reports a false return from an object handler as an
    // undefined command.
    return RunCommandRow<MiscCommand>(kMiscCommands, line.code,
                                      MiscCall{{context, line}, *files_, headless_});
  }

 private:
  std::shared_ptr<ScriptFiles> files_;
  bool headless_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeMiscCommands(std::shared_ptr<ScriptFiles> files,
                                                 bool headless) {
  return std::make_unique<MiscCommands>(std::move(files), headless);
}

}  // namespace nax
