/*
 * Keeps the loaded file next to the common object state. A reset clears both, and a swap exchanges
 * only the file contents, and only with another file object.
 */
#include "script/data_objects/file_object.h"

#include <utility>

namespace nax {

void TNaxObjectDataFile::Reset() {
  TNaxObjectDataCustom::Reset();
  file_.Clear();
}

std::string TNaxObjectDataFile::DescribeState() const { return "file(" + file_.FileName() + ")"; }

bool TNaxObjectDataFile::SwapContents(TNaxObjectDataCustom& other) {
  auto* file = dynamic_cast<TNaxObjectDataFile*>(&other);
  if (!file) return false;
  file_.Swap(file->file_);
  return true;
}

}  // namespace nax
