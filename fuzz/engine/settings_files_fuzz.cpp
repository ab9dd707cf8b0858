// Arbitrary bytes as each of the name-value files a game or a player supplies: the game
// definition, settings, font and voice lists and the message table. Reading must never
// fail hard, and a settings record read from anything must survive a rewrite of its lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/font_list.h"
#include "engine/game_definition.h"
#include "engine/message_table.h"
#include "engine/name_value_file.h"
#include "engine/settings_file.h"
#include "engine/system_data.h"
#include "engine/voice_list.h"
#include "platform/font_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nax::TSystemData record;
  nax::ReadGameDefinition(record, text);
  nax::ReadSettings(record, text);
  const nax::platform::FontFamily installed[] = {{"IPAGothic", true}, {"IPAPGothic", false}};
  nax::ReadFontList(record, text, installed);
  nax::ReadVoiceList(record, text);
  nax::MessageTable messages;
  messages.LoadMessages(text);
  messages.Message("OK");

  nax::NameValueFile file(text);
  nax::NameValueFile reread(file.Text());
  if (reread.Lines() != file.Lines()) __builtin_trap();
  return 0;
}
