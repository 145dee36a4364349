/*
 * A recursive lock and an event over the standard mutexes, and a scope guard that works on either
 * through their common interface. The guard remembers whether its own Lock succeeded, so its
 * destructor releases only what it holds and a repeated Lock takes nothing more.
 */
#include "platform/windowing/Sync.h"

#include <chrono>

namespace {

const DWORD kForever = 0xFFFFFFFF;

}  // namespace

BOOL CCriticalSection::Lock(DWORD timeout)
{
    if (timeout == kForever) {
        m_mutex.lock();
        return TRUE;
    }
    return m_mutex.try_lock_for(std::chrono::milliseconds(timeout)) ? TRUE : FALSE;
}

BOOL CCriticalSection::Unlock()
{
    // The owning thread must call this once for each successful Lock.
    m_mutex.unlock();
    return TRUE;
}

CEvent::CEvent(BOOL initiallySignalled, BOOL manualReset) : m_signalled(initiallySignalled != FALSE), m_manualReset(manualReset != FALSE) {}

BOOL CEvent::SetEvent()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = true;
    }
    // All waiters wake, but with an automatic event the first to get the mutex clears the flag and
    // the others wait on.
    m_signal.notify_all();
    return TRUE;
}

BOOL CEvent::Lock(DWORD timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [this] { return m_signalled; };
    if (timeout == kForever)
        m_signal.wait(lock, ready);
    else if (!m_signal.wait_for(lock, std::chrono::milliseconds(timeout), ready))
        return FALSE;
    if (!m_manualReset)
        m_signalled = false;
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_object(object)
{
    if (initialLock)
        Lock();
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

BOOL CSingleLock::Lock(DWORD timeout)
{
    if (!m_object || m_locked)
        return m_locked;
    m_locked = m_object->Lock(timeout);
    return m_locked;
}

BOOL CSingleLock::Unlock()
{
    if (m_object && m_locked) {
        m_object->Unlock();
        m_locked = FALSE;
    }
    return TRUE;
}
