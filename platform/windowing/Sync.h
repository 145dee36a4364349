#pragma once
// Locks and events of the framework, over the standard library.

#include "platform/framework/Types.h"

#include <condition_variable>
#include <mutex>

class CSyncObject {
public:
    virtual ~CSyncObject() = default;
    // TRUE when acquired within the time (INFINITE: wait for ever).
    virtual BOOL Lock(DWORD timeout = 0xFFFFFFFF) = 0;
    virtual BOOL Unlock() = 0;
};

// A lock the same thread may take again.
class CCriticalSection : public CSyncObject {
public:
    BOOL Lock(DWORD timeout = 0xFFFFFFFF) override;
    BOOL Unlock() override;

private:
    std::recursive_timed_mutex m_mutex;
};

// Signalled or not; an automatic event lets one waiter through and resets.
class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL initiallySignalled = FALSE, BOOL manualReset = FALSE);
    BOOL SetEvent();
    BOOL Lock(DWORD timeout = 0xFFFFFFFF) override;
    BOOL Unlock() override { return TRUE; }

private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_signalled;
    const bool m_manualReset;
};

// Holds a lock for a scope.
class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;
    BOOL Lock(DWORD timeout = 0xFFFFFFFF);
    BOOL Unlock();
    BOOL IsLocked() const { return m_locked; }

private:
    CSyncObject* m_object;
    BOOL m_locked = FALSE;
};
