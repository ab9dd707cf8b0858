// TNaxObjectDataStringList, the "list" objects: lines of text a script builds, sorts,
// searches and saves. Unlike the path list, a line may occur any number of times.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/objects/script_object.h"

namespace nax {

class TNaxObjectDataStringList final : public TNaxObjectDataCustom {
 public:
  using TNaxObjectDataCustom::TNaxObjectDataCustom;

  std::vector<std::string>& Lines() { return lines_; }

  void Reset() override;
  // "Lines(<count>)".
  std::string DescribeState() const override;
  // An int32 count, then each line with its 16-bit length.
  void Sync(Serializer& s) override;
  bool SwapContents(TNaxObjectDataCustom& other) override;

 private:
  std::vector<std::string> lines_;
};

class CommandContext;

// The list object a command argument names, or null when it names none.
TNaxObjectDataStringList* FindStringList(CommandContext& context, std::string_view name);

}  // namespace nax
