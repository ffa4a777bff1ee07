#pragma once

#include <functional>
#include <string>
#include <vector>

// The median wall-clock time of `work`, after one run to warm up.
double MedianSeconds(const std::function<void()>& work, int runs = 7);

// The ratio of the medians of two kinds of work, run by turns, so that neither runs in the heap that the other
// left behind: the way to compare sizes, or a job with its parts.
double MedianRatio(const std::function<void()>& numerator, const std::function<void()>& denominator, int runs = 7);

// The times of several kinds of work run by turns, like MedianRatio's two, after one run of each to warm up: one
// list a kind, in the order the turns took them, for a row that sets the parts of one job against each other turn by
// turn. The table shows each kind's median.
std::vector<std::vector<double>> TimesByTurns(const std::vector<std::function<void()>>& works, int runs);

// For a row whose medians are not all times: the text that the table shows in their place.
void ShowInsteadOfMedians(std::string text);

// One row of the table. Define it at namespace scope; `measure` returns a ratio of two times taken in this run.
struct BenchRow {
    BenchRow(const char* name, double limit, std::function<double()> measure);
};
