#include "bench.h"

#include "support/clean_machine.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <limits>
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

// The medians that the row being measured took, in the order it took them.
std::vector<double>& RowMedians() {
    static std::vector<double> medians;
    return medians;
}

std::string& ShownText() {
    static std::string text;
    return text;
}

std::string FormatSeconds(double seconds) {
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    return text;
}

std::string JoinMedians(const std::vector<double>& medians) {
    std::string joined;
    for (const double median : medians)
        joined += (joined.empty() ? "" : " / ") + FormatSeconds(median);
    return joined;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A new sandbox's Wine services go on starting for a second or so after its first program, and Wine's server answers
// every call several times slower meanwhile, which the first rows would count as their own. So the table waits until
// four in five of the server's answers of the last second came about as quickly as it can give them, or at most half a
// minute.
void AwaitASettledServer() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double quickest = std::numeric_limits<double>::infinity();
    std::deque<std::pair<Clock::time_point, double>> lastSecond;
    while (Clock::now() - start < std::chrono::seconds(30)) {
        const double batch = Seconds([] {
            for (int call = 0; call < 100; ++call) {
                HKEY key;
                if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key) == ERROR_SUCCESS)
                    RegCloseKey(key);
            }
        });
        const auto now = Clock::now();
        quickest = std::min(quickest, batch);
        lastSecond.emplace_back(now, batch);
        while (now - lastSecond.front().first > std::chrono::seconds(1))
            lastSecond.pop_front();
        if (now - start >= std::chrono::seconds(1) &&
            5 * std::ranges::count_if(lastSecond, [&](const auto& answer) { return answer.second <= 3 * quickest; }) >=
                4 * static_cast<std::ptrdiff_t>(lastSecond.size()))
            return;
        Sleep(10);
    }
}

}  // namespace

void ShowInsteadOfMedians(std::string text) {
    ShownText() = std::move(text);
}

BenchRow::BenchRow(const char* name, double limit, std::function<double()> measure) {
    Rows()[name] = {limit, std::move(measure)};
}

double MedianSeconds(const std::function<void()>& work, int runs) {
    work();
    std::vector<double> times(runs);
    for (double& time : times)
        time = Seconds(work);
    std::ranges::sort(times);
    RowMedians().push_back(times[times.size() / 2]);
    return RowMedians().back();
}

std::vector<std::vector<double>> TimesByTurns(const std::vector<std::function<void()>>& works, int runs) {
    for (const auto& work : works)
        work();
    std::vector<std::vector<double>> times(works.size(), std::vector<double>(runs));
    for (int run = 0; run < runs; ++run) {
        for (size_t kind = 0; kind < works.size(); ++kind)
            times[kind][run] = Seconds(works[kind]);
    }
    for (std::vector<double> kind : times) {
        std::ranges::sort(kind);
        RowMedians().push_back(kind[runs / 2]);
    }
    return times;
}

double MedianRatio(const std::function<void()>& numerator, const std::function<void()>& denominator, int runs) {
    std::vector<std::vector<double>> times = TimesByTurns({numerator, denominator}, runs);
    std::ranges::sort(times[0]);
    std::ranges::sort(times[1]);
    return times[0][runs / 2] / times[1][runs / 2];
}

// With an argument, measures only the rows whose name contains it. A row's name shows while it is measured, and its
// medians follow the ratio that they make.
int main(int argc, char** argv) {
    AwaitASettledServer();
    bool met = true;
    std::printf("%-72s %7s %7s  %s\n", "measure", "ratio", "limit", "medians");
    for (const auto& [name, measure] : Rows()) {
        if (argc > 1 && name.find(argv[1]) == std::string::npos)
            continue;
        std::printf("%-72s", name.c_str());
        std::fflush(stdout);
        WipeStoredSettings();
        RowMedians().clear();
        ShownText().clear();
        const double ratio = measure.ratio();
        const bool within = ratio <= measure.limit;
        std::printf(" %7.2f %7.2f  %s%s\n", ratio, measure.limit,
                    ShownText().empty() ? JoinMedians(RowMedians()).c_str() : ShownText().c_str(),
                    within ? "" : "  MISSED");
        std::fflush(stdout);
        met = met && within;
    }
    return met ? 0 : 1;
}
