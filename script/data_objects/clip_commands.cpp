/*
 * Maps each clipboard command code to a free function through a constant table, and
 * ClipboardCommands runs the matching row against the one clipboard it was built with. Text
 * commands read their first argument as text. List commands look up a list object by the name in
 * the first argument and copy its lines to or from the clipboard. The picture command resolves a
 * game-data path, decodes the file as a 32-bit image and hands its pixels over. Queries answer
 * through the command context's result helpers.
 */
#include "script/data_objects/clip_commands.h"

#include "data/data_lookup.h"
#include "data/path_list.h"
#include "graphics/core/argb_image.h"
#include "platform/clipboard.h"
#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/data_objects/line_texts.h"
#include "script/data_objects/string_list_object.h"
#include "text/lines.h"

namespace nax {
namespace {

using ClipCommand = void (*)(platform::Clipboard& clipboard, CommandContext& context,
                             const CommandPiece& line);

// The lines of the list object an argument names; null for anything else.
std::vector<std::string>* ListLines(CommandContext& context, const CommandPiece& line) {
  // The pointer refers into the list object's own storage, so writing through it changes that
  // object's lines directly.
  TNaxObjectDataStringList* list = FindStringList(context, TextArgument(context, line, 1));
  return list ? &list->Lines() : nullptr;
}

void PutText(platform::Clipboard& clipboard, CommandContext& context, const CommandPiece& line) {
  clipboard.SetText(TextArgument(context, line, 1));
}

void TextQuery(platform::Clipboard& clipboard, CommandContext& context, const CommandPiece&) {
  // A clipboard without text answers an empty text, the same as an empty one; the held query tells
  // the two apart.
  ReturnText(context, clipboard.Text().value_or(std::string()));
}

void HeldQuery(platform::Clipboard& clipboard, CommandContext& context, const CommandPiece&) {
  // The picture is checked first, so a clipboard holding both a picture and text answers 2;
  // otherwise it answers 1 for text and 0 for neither.
  ReturnInteger(context, clipboard.HasPicture() ? 2 : clipboard.Text() ? 1 : 0);
}

// A picture that does not load leaves the clipboard as it was.
void PutPicture(platform::Clipboard& clipboard, CommandContext& context, const CommandPiece& line) {
  const std::string resolved = context.PathList().Resolve(TextArgument(context, line, 1), true);
  std::unique_ptr<MemoryStream> file =
      resolved.empty() ? nullptr : context.Data().LoadGameData(resolved);
  TARGB8888 image;
  // A missing file and an image that fails to decode both return here, before the clipboard is
  // touched.
  if (!file || !image.LoadFromStream(*file, resolved).Loaded()) return;
  const uint32_t* pixels = image.Pixels();
  // The vector takes width × height pixels from the image, so a 3 × 2 image gives 6. The size_t
  // casts make the product in size_t rather than int.
  clipboard.SetPicture({image.Width(),
                        image.Height(),
                        {pixels, pixels + size_t(image.Width()) * size_t(image.Height())}});
}

void PutLines(platform::Clipboard& clipboard, CommandContext& context, const CommandPiece& line) {
  const std::vector<std::string>* lines = ListLines(context, line);
  // If no list has that name, the clipboard keeps what it held.
  if (!lines) return;
  clipboard.SetText(JoinedByLineBreaks(*lines));
}

void PasteLines(platform::Clipboard& clipboard, CommandContext& context, const CommandPiece& line) {
  std::vector<std::string>* lines = ListLines(context, line);
  std::optional<std::string> text = clipboard.Text();
  // Both the list and clipboard text must exist, or the list keeps its lines; the split text
  // replaces every line.
  if (lines && text) *lines = text::SplitLines(*text);
}

// Listed so that "ci" is found in the table even though it has no effect.
void Nothing(platform::Clipboard&, CommandContext&, const CommandPiece&) {}

constexpr CommandRow<ClipCommand> kClipCommands[] = {
    {PackCommandCode("ct"), PutText},   {PackCommandCode("pt"), TextQuery},
    {PackCommandCode("gt"), HeldQuery}, {PackCommandCode("cb"), PutPicture},
    {PackCommandCode("cl"), PutLines},  {PackCommandCode("pl"), PasteLines},
    {PackCommandCode("ci"), Nothing},
};

class ClipboardCommands final : public ObjectCommands {
 public:
  explicit ClipboardCommands(platform::Clipboard& clipboard) : clipboard_(clipboard) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // The object argument is unused because every clip object acts on the same clipboard.
    return RunCommandRow<ClipCommand>(kClipCommands, line.code, clipboard_, context, line);
  }

 private:
  // Held by reference, so the clipboard must outlive this handler.
  platform::Clipboard& clipboard_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeClipboardCommands(platform::Clipboard& clipboard) {
  return std::make_unique<ClipboardCommands>(clipboard);
}

}  // namespace nax
