// The evaluator's error-reporting switch: evaluation and variable errors go to the error
// log only while reporting is on. Each evaluator owns one; its stores point to it.
#pragma once

#include <string>
#include <string_view>

#include "engine/error_log.h"

namespace nax {

class ScriptErrorReporter {
 public:
  explicit ScriptErrorReporter(ErrorLog& log) : log_(log) {}

  void SetReporting(bool on) { reporting_ = on; }
  bool Reporting() const { return reporting_; }

  // A script error with the message followed by the offending text.
  void Report(std::string_view message, std::string_view subject = {}) {
    if (!reporting_) return;
    std::string line(message);
    line += subject;
    log_.ScriptError(line);
  }

 private:
  ErrorLog& log_;
  bool reporting_ = true;
};

// Turns reporting off for a scope and restores the previous setting after it.
class ScopedSilence {
 public:
  explicit ScopedSilence(ScriptErrorReporter& reporter)
      : reporter_(reporter), previous_(reporter.Reporting()) {
    reporter_.SetReporting(false);
  }
  ~ScopedSilence() { reporter_.SetReporting(previous_); }
  ScopedSilence(const ScopedSilence&) = delete;
  ScopedSilence& operator=(const ScopedSilence&) = delete;

 private:
  ScriptErrorReporter& reporter_;
  bool previous_;
};

}  // namespace nax
