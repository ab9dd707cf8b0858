#include "engine/voice_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/name_value_file.h"

namespace nax {

void ReadVoiceList(TSystemData& record, std::string_view fileText) {
  NameValueFile file(fileText);
  for (int actor = 0; actor < kActorCount; ++actor) {
    std::string value = file.Value("act[" + std::to_string(actor) + "]");
    // Neither a space nor a comma is ever the second byte of a Shift-JIS pair.
    std::erase(value, ' ');
    std::vector<std::string>& names = record.voiceLists[actor];
    names.clear();
    size_t start = 0;
    while (start <= value.size()) {
      size_t comma = std::min(value.find(',', start), value.size());
      if (comma > start) names.push_back(value.substr(start, comma - start));
      start = comma + 1;
    }
  }
}

}  // namespace nax
