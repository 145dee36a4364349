#pragma once
// Private to the windowing layer. A replaceable callback (a test's answer in
// place of a dialog) that any thread may set or read: pixel work on pool
// threads can reach code that asks for one while a test swaps it.

#include <mutex>
#include <utility>

template <class Hook>
class VsGuardedHook {
public:
    // A copy, so the caller runs it without holding the lock.
    Hook Get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_hook;
    }
    // Installs hook and answers the one it replaces.
    Hook Exchange(Hook hook)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::swap(m_hook, hook);
        return hook;
    }

private:
    mutable std::mutex m_mutex;
    Hook m_hook;
};
