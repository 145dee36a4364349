#pragma once
// The place of a service a floor declares and a higher one installs at
// start: the installed implementation, or else the floor's own fallback
// (made on first use), so callers never meet a missing service.

template <class Interface, class Fallback>
class CServiceSlot {
public:
    Interface& Get() const
    {
        static Fallback fallback;
        return m_installed ? *m_installed : fallback;
    }
    // Null restores the fallback; answers the service installed before.
    Interface* Set(Interface* service)
    {
        Interface* previous = m_installed;
        m_installed = service;
        return previous;
    }

private:
    Interface* m_installed = nullptr;
};
