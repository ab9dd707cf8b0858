// The script errors a test provoked, readable in assertions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/error_log.h"
#include "text/encoding.h"

namespace nax::testing {

// The logged errors in UTF-8 without their "[ERROR]:" prefix; the log is emptied.
inline std::vector<std::string> TakeScriptErrors(ErrorLog& log) {
  constexpr std::string_view kPrefix = "[ERROR]:";
  std::vector<std::string> errors;
  for (std::string_view line : log.Lines()) {
    if (line.starts_with(kPrefix)) line.remove_prefix(kPrefix.size());
    errors.push_back(text::Cp932ToUtf8(line));
  }
  log.ClearErrors();
  return errors;
}

}  // namespace nax::testing
