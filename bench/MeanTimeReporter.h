#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Shows the runs as usual and keeps each benchmark's mean time (milliseconds) for the summary lines
// that benchmarks print beside their references.
class MeanTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) {
                continue;
            }
            Timing& timing = timings[run.run_name.function_name];
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
                timing.aggregateMean = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Iteration) {
                timing.sum += run.GetAdjustedRealTime();
                ++timing.count;
            }
        }
    }

    // The "mean" aggregate when repetitions ran, else the average of the runs; 0 when it did not run.
    double meanOf(const std::string& name) const {
        const auto found = timings.find(name);
        if (found == timings.end()) {
            return 0;
        }
        const Timing& timing = found->second;
        if (timing.aggregateMean > 0) {
            return timing.aggregateMean;
        }
        return timing.count > 0 ? timing.sum / timing.count : 0;
    }

private:
    struct Timing {
        double aggregateMean = 0;
        double sum = 0;
        int count = 0;
    };
    std::map<std::string, Timing> timings;
};
