// Everything the engine gets from the machine, in one bundle chosen at start-up: the SDL
// backend (a real window, sound device, keyboard, mouse and gamepads) or the headless one
// (virtual clock, scripted input, no window or device) that tests and CI run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/audio.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/font_catalog.h"
#include "platform/glyph_rasterizer.h"
#include "platform/input.h"
#include "platform/modal_ui.h"

namespace nax::platform {

struct PlatformOptions {
  bool headless = false;
  std::filesystem::path gameFolder = {};
  std::optional<std::filesystem::path> writeRoot = {};   // --write-root
  std::optional<std::filesystem::path> inputFile = {};   // --input
  std::optional<std::filesystem::path> recordPath = {};  // --record (real window only)
  std::optional<std::filesystem::path> audioOut = {};    // --audio-out (headless only)
  std::ostream* dialogLog = nullptr;  // where scripted boxes are logged; standard error when null
};

class Platform {
 public:
  // Null, with the reason in `error`, when the game folder is missing, an option's file
  // cannot be read or written, the input file is malformed, or no display can be opened.
  static std::unique_ptr<Platform> Create(const PlatformOptions& options, std::string* error);
  virtual ~Platform();

  virtual bool IsHeadless() const = 0;

  // Called by the frame pump at the start of every call that may run frame `frame` (the
  // frames run so far + 1); repeating a number is harmless. A real window moves its
  // waiting events into the queue (recording them under that frame); scripted actions of
  // every frame up to `frame` not applied yet are applied, in order: events are injected,
  // answers queued for the next boxes, and a stall moves the headless clock on.
  virtual void BeginFrame(uint64_t frame) = 0;

  Clock& clock() { return *clock_; }
  Display& display() { return *display_; }
  InputDevice& input() { return *input_; }
  EventQueue& events() { return input_->Events(); }
  AudioDevice& audio() { return *audio_; }
  Dialogs& dialogs() { return *dialogs_; }
  ModalUi& modalUi() { return *modalUi_; }
  FileSystem& files() { return *files_; }
  FontCatalog& fonts() { return *fonts_; }
  GlyphRasterizer& glyphs() { return *glyphs_; }
  Clipboard& clipboard() { return *clipboard_; }

 protected:
  Platform() = default;

  // Declared in the order they are built; what listens to another is destroyed first.
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<FontCatalog> fonts_;
  std::unique_ptr<GlyphRasterizer> glyphs_;  // reads the catalog
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<InputDevice> input_;
  std::unique_ptr<Display> display_;
  ModalUi* modalUi_ = nullptr;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<Clipboard> clipboard_;
};

}  // namespace nax::platform
