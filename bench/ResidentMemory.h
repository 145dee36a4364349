#pragma once
// The process's resident memory as /proc reports it, for the benchmarks'
// peak-memory counters.

#include <cstdlib>
#include <fstream>
#include <string>

// A field of /proc/self/status in kilobytes (VmRSS, VmHWM); -1 when absent.
inline long long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::atoll(line.c_str() + key.size());
    }
    return -1;
}

// Starts a new peak (VmHWM) from the present resident size; false where the
// kernel does not allow it.
inline bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}
