// TNaxObjectDataFile, the "file" objects: a text file of the game data read into lines.
// A saved game keeps the file's name, and loading the game reads the file again.
#pragma once

#include <string>

#include "data/file_io.h"
#include "script/objects/script_object.h"

namespace nax {

class TNaxObjectDataFile final : public TNaxObjectDataCustom {
 public:
  TNaxObjectDataFile(std::string_view name, uint8_t typeId, uint8_t kind, const DataLookup& data)
      : TNaxObjectDataCustom(name, typeId, kind), file_(data) {}

  TFileIOLib& File() { return file_; }

  void Reset() override;
  // "file(<resolved name>)".
  std::string DescribeState() const override;
  void Sync(Serializer& s) override { file_.Sync(s); }
  bool SwapContents(TNaxObjectDataCustom& other) override;

 private:
  TFileIOLib file_;
};

}  // namespace nax
