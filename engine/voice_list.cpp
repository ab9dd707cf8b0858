/*
 * Parses each actor's speaker list from a name-value file and answers which actor a speaker's name
 * maps to. Actors are scanned in index order, so when a name repeats, the lowest actor wins.
 */
#include "engine/voice_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/name_value_file.h"
#include "text/sjis.h"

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
    // The loop runs once more when start equals the size, so a trailing field is taken, and `comma
    // > start` drops empty fields. Example: "a,,b" gives "a" and "b".
    while (start <= value.size()) {
      size_t comma = std::min(value.find(',', start), value.size());
      if (comma > start) names.push_back(value.substr(start, comma - start));
      start = comma + 1;
    }
  }
}

std::optional<int> FindActor(const TSystemData& record, std::string_view name, bool wildcard) {
  for (int actor = 0; actor < kActorCount; ++actor) {
    for (const std::string& listed : record.voiceLists[size_t(actor)]) {
      if (text::EqualsIgnoringCase(listed, name) || (wildcard && listed == "*")) return actor;
    }
  }
  return std::nullopt;
}

int SpeakerActor(const TSystemData& record, std::string_view name) {
  // The wildcard is on, so a "*" in a lower-numbered actor's list wins over an exact match in a
  // higher one.
  return FindActor(record, name, true).value_or(kActorCount - 1);
}

}  // namespace nax
