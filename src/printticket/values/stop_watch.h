#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Corvane::PrintTicketLib {

class StopWatch {
public:
    void Start() { start = Clock::now(); }
    void Stop() { stop = Clock::now(); }

    // Whole milliseconds from Start to Stop.
    uint64_t GetElapsedTime() const {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(stop - start).count());
    }

    std::string GetElapsedTimeString() const {
        return "Elapsed time: " + std::to_string(static_cast<int32_t>(GetElapsedTime())) + "ms.";
    }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point start;
    Clock::time_point stop;
};

}  // namespace Corvane::PrintTicketLib
