// TNaxPath: the folders a script registers so that its short file names are also looked
// for inside them ("bg01.png" found as "image\bg\bg01.png"), with a lock flag that is
// kept and saved with the game. Every file a script command loads is resolved here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/memory_stream.h"
#include "data/string_list.h"

namespace nax {

class TNaxPath : public TNaxStringList {
 public:
  // Whether a game data name exists (the interpreter asks the data lookup).
  using ExistsTest = std::function<bool(const std::string& name)>;
  // Told every name resolved with logging on (the interpreter's file log).
  using FileLog = std::function<void(const std::string& name)>;

  // Also unlocks.
  void Clear() override;
  // The folder with a "\" at its end.
  void Add(std::string_view folder) override;
  void Remove(std::string_view folder) override;
  // The list, then the lock flag as one byte.
  void Sync(Serializer& s) override;

  // The name itself when it exists, else the first folder + name that exists, in list
  // order; empty when none does or no exists test is set. With `logIt` the found name
  // goes to the file log.
  std::string Resolve(std::string_view name, bool logIt) const;

  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }
  void SetExistsTest(ExistsTest test) { exists_ = std::move(test); }
  void SetFileLog(FileLog log) { fileLog_ = std::move(log); }

 private:
  bool locked_ = false;
  ExistsTest exists_;
  FileLog fileLog_;
};

}  // namespace nax
