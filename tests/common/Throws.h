#pragma once
// The framework throws exceptions as pointers; a test that expects one must
// also delete it, or the leak checker reports it.

#include <functional>

// Returns the exception's cause member through `inspect`, or false when nothing of type E was thrown.
template <typename E, typename F>
bool ThrowsFrameworkException(F&& call, const std::function<void(E*)>& inspect = nullptr)
{
    try {
        call();
    } catch (E* e) {
        if (inspect) inspect(e);
        e->Delete();
        return true;
    }
    return false;
}
