#pragma once

#include <functional>

// The median wall-clock time of `work`, after one run to warm up.
double MedianSeconds(const std::function<void()>& work, int runs = 7);

// One row of the table. Define it at namespace scope; `measure` returns a ratio of two times taken in this run.
struct BenchRow {
    BenchRow(const char* name, double limit, std::function<double()> measure);
};
