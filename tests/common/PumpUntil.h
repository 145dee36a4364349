#pragma once
// Lets the thread's messages and timers run until a condition holds.

#include "platform/testsupport/TestInput.h"

#include <chrono>
#include <functional>

// True when done held within the time; pumps in steps of a few milliseconds.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        VsTestPumpMessages(5);
    }
    return done();
}
