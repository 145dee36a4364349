/*
 * Supplies the millisecond tick, taken from an installed hook or else from the steady clock, and a
 * sleep that yields when given zero.
 */
#include "platform/framework/Time.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<DWORD (*)()> g_tickHook{nullptr};
}

DWORD GetTickCount()
{
    if (DWORD (*hook)() = g_tickHook.load(std::memory_order_acquire))
        return hook();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Keeps the low 32 bits: 4294967296 ms reads as 0.
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void VsSetTickCountHook(DWORD (*hook)())
{
    g_tickHook.store(hook, std::memory_order_release);
}

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
