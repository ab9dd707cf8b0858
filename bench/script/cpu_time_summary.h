// The main of a benchmark that ends with a summary: the console report as usual, then a
// function given each benchmark's processor time per iteration, by name (processor time:
// the machine may be shared).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace nax::bench {

using CpuTimes = std::map<std::string, double>;

template <typename Summary>
int RunWithSummary(int argc, char** argv, Summary summary) {
  class Reporter final : public benchmark::ConsoleReporter {
   public:
    explicit Reporter(Summary& summary) : summary_(summary) {}
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration) {
          times_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
      }
    }
    void Finalize() override {
      ConsoleReporter::Finalize();
      summary_(times_);
    }

   private:
    Summary& summary_;
    CpuTimes times_;
  };
  benchmark::Initialize(&argc, argv);
  Reporter reporter(summary);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace nax::bench
