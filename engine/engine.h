// The engine-wide services the shell builds before the controller and hands to everything
// that runs: settings, message table, error log, boxes, data lookup, the shared random
// sequence, the run-time random generator, and the regular-expression and line-rewriting
// facilities, the engine's eight fonts with their glyph cache, and the caches of the pictures
// and sounds embedded in animation files, which every animation shares.
#pragma once

#include "data/data_lookup.h"
#include "data/runtime_random.h"
#include "data/shared_random.h"
#include "engine/error_log.h"
#include "engine/message_table.h"
#include "engine/system_data.h"
#include "engine/system_dialogs.h"
#include "graphics/core/fonts.h"
#include "graphics/core/image_cache.h"
#include "platform/platform.h"
#include "plugins/regexp/regexp.h"
#include "plugins/replace/script_replace.h"
#include "sound/sound_cache.h"

namespace nax {

struct Engine {
  // The application's title until the game definition names the game.
  static constexpr std::string_view kInitialTitle = "ZEPH";

  explicit Engine(platform::Platform& platform)
      : platform(platform),
        errors(&platform.files()),
        dialogs(platform.dialogs(), messages, std::string(kInitialTitle)),
        data(platform.files()),
        fonts(platform.glyphs()) {}

  platform::Platform& platform;
  MessageTable messages;
  ErrorLog errors;
  SystemDialogs dialogs;
  TSystemData settings;  // live
  TSystemData defaults;  // the game's defaults, for the reset buttons
  DataLookup data;
  SharedRandom sharedRandom;
  RuntimeRandom random;
  TBRegExp regexp;
  TScriptReplaceDLL lineRewriter;
  FontTable fonts;
  TARGB8888Manager embeddedImages;
  TWaveDataManager embeddedSounds;
};

}  // namespace nax
