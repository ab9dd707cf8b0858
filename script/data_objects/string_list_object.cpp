/*
 * Keeps a list object's lines and carries them through reset, saving and swapping. FindStringList
 * gives null both for an unknown name and for an object of another type.
 */
#include "script/data_objects/string_list_object.h"

#include "script/command_context.h"
#include "script/objects/object_manager.h"

namespace nax {

void TNaxObjectDataStringList::Reset() {
  TNaxObjectDataCustom::Reset();
  lines_.clear();
}

std::string TNaxObjectDataStringList::DescribeState() const {
  return "Lines(" + std::to_string(lines_.size()) + ")";
}

void TNaxObjectDataStringList::Sync(Serializer& s) {
  s.Count(lines_, sizeof(uint16_t));
  for (std::string& line : lines_) s.String16(line);
}

bool TNaxObjectDataStringList::SwapContents(TNaxObjectDataCustom& other) {
  auto* list = dynamic_cast<TNaxObjectDataStringList*>(&other);
  if (!list) return false;
  // Only the lines change places; each object keeps its own base-object state.
  lines_.swap(list->lines_);
  return true;
}

TNaxObjectDataStringList* FindStringList(CommandContext& context, std::string_view name) {
  return dynamic_cast<TNaxObjectDataStringList*>(context.CommandObjects().Find(name));
}

}  // namespace nax
