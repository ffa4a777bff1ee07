#pragma once

#include <array>

// The status-monitoring modes, in the order of their numbers, as scripts and status documents name them.
inline constexpr std::array kMonitoringModeNames = {"Disabled", "OnDemand", "Continuous", "DuringPrintJobsOnly"};
