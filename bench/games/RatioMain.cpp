// main() for the rules benchmarks that measure a fast engine beside a plain
// version of the same algorithm: after the usual console table it prints,
// for every benchmark "<base>_Plain<rest>", how many times slower it is than
// "<base><rest>" measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.error_occurred == false) {
        times[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    const std::string marker = "_Plain";
    bool any = false;
    for (const auto& [name, plainTime] : times) {
      const std::size_t at = name.find(marker);
      if (at == std::string::npos) continue;
      const std::string fastName = name.substr(0, at) + name.substr(at + marker.size());
      const auto fast = times.find(fastName);
      if (fast == times.end() || fast->second <= 0) continue;
      if (!any) std::printf("\nfast engine against the plain version (same run):\n");
      any = true;
      std::printf("  %-60s %8.1fx\n", fastName.c_str(), plainTime / fast->second);
    }
  }

 private:
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
