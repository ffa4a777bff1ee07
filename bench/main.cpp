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

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

BenchRow::BenchRow(const char* name, double limit, std::function<double()> measure) {
    Rows()[name] = {limit, std::move(measure)};
}

double MedianSeconds(const std::function<void()>& work, int runs) {
    work();
    std::vector<double> times(runs);
    for (double& time : times)
        time = Seconds(work);
    std::ranges::sort(times);
    return times[times.size() / 2];
}

double MedianRatio(const std::function<void()>& numerator, const std::function<void()>& denominator, int runs) {
    numerator();
    denominator();
    std::vector<double> above(runs), below(runs);
    for (int run = 0; run < runs; ++run) {
        above[run] = Seconds(numerator);
        below[run] = Seconds(denominator);
    }
    std::ranges::sort(above);
    std::ranges::sort(below);
    return above[runs / 2] / below[runs / 2];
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
