#pragma once
// The desktop services' own connection to the X server, apart from the one Qt
// keeps: snapshots may be taken from a worker thread, and grabs and reads must
// not wait on the UI thread's event loop. Every use holds the lock.

#include <mutex>

typedef struct _XDisplay Display;

namespace vsdesk {

class XConnection {
public:
    // The process-wide connection to $DISPLAY, opened on first use; nullptr
    // when there is no X server (the offscreen platform).
    static XConnection* Get();

    Display* display() const { return m_display; }
    unsigned long root() const { return m_root; }
    std::recursive_mutex& lock() { return m_lock; }

    // Runs the requests of body with X errors caught instead of ending the
    // process; answers the first error code seen (0: none). Syncs before
    // and after, so the error belongs to body's requests.
    template <class Body>
    int Trapped(Body body)
    {
        BeginTrap();
        body();
        return EndTrap();
    }

private:
    XConnection(Display* display);
    void BeginTrap();
    int EndTrap();

    Display* m_display;
    unsigned long m_root;
    std::recursive_mutex m_lock;
};

}  // namespace vsdesk
