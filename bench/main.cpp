#include "bench.h"

#include "support/clean_machine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Measure {
    double limit;
    std::function<double()> ratio;
};

std::map<std::string, Measure>& Rows() {
    static std::map<std::string, Measure> rows;
    return rows;
}

}  // namespace

BenchRow::BenchRow(const char* name, double limit, std::function<double()> measure) {
    Rows()[name] = {limit, std::move(measure)};
}

double MedianSeconds(const std::function<void()>& work, int runs) {
    work();
    std::vector<double> times(runs);
    for (double& time : times) {
        const auto start = std::chrono::steady_clock::now();
        work();
        time = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

// With an argument, measures only the rows whose name contains it.
int main(int argc, char** argv) {
    bool met = true;
    std::printf("%-72s %7s %7s\n", "measure", "ratio", "limit");
    for (const auto& [name, measure] : Rows()) {
        if (argc > 1 && name.find(argv[1]) == std::string::npos)
            continue;
        WipeStoredSettings();
        const double ratio = measure.ratio();
        const bool within = ratio <= measure.limit;
        std::printf("%-72s %7.2f %7.2f%s\n", name.c_str(), ratio, measure.limit, within ? "" : "  MISSED");
        met = met && within;
    }
    return met ? 0 : 1;
}
