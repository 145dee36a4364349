#pragma once
// One running instance per user and display session. The first instance
// holds a lock file and listens on a local socket in a private folder; a
// later one hands its request (the 0x210-byte mailbox and the command) over
// the socket and ends. The first instance keeps the last request in its
// mailbox, restores and raises its main window and posts the command to it.

#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

#include <array>
#include <cstdint>
#include <memory>

class CSingleInstance {
public:
    static constexpr size_t kMailboxSize = 0x210;
    static constexpr size_t kPathOffset = 0x10;
    static constexpr size_t kPathUnits = 256;
    using Mailbox = std::array<uint8_t, kMailboxSize>;

    // name: the lock's name; the files live under $XDG_RUNTIME_DIR (or a
    // private folder under the temporary folder).
    explicit CSingleInstance(const CString& name);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True when this process is the first instance (it then holds the lock
    // until the object goes). False for a later instance, and when the lock
    // cannot be made at all, which is reported as a later instance too.
    bool Acquire();
    bool AlreadyRunning() const { return m_acquired == false; }

    // First instance: takes requests for mainWindow from now on.
    bool Listen(HWND mainWindow);

    // Later instance: hands command (0: only restore) and the mailbox over;
    // true when the first instance took it.
    bool Send(UINT command, const Mailbox& mailbox);

    // The mailbox with the package id at 0, the caller window at 4 and the
    // path (UTF-16, zero-terminated, at most 255 units) at 0x10.
    static Mailbox MakeMailbox(int32_t packageId, uint32_t callerWindow, const CString& path);
    static int32_t PackageId(const Mailbox& mailbox);
    static uint32_t CallerWindow(const Mailbox& mailbox);
    static CString Path(const Mailbox& mailbox);

    // The last request taken by the first instance.
    const Mailbox& Received() const { return m_received; }
    void ClearReceivedPath();

    // Checks a request read from the socket: exactly the command and the
    // mailbox, a known command, and a zero-terminated path.
    static bool ParseRequest(const uint8_t* data, size_t size, UINT* command, Mailbox* mailbox);

    // Wire size of a request: the 32-bit command, then the mailbox.
    static constexpr size_t kRequestSize = 4 + kMailboxSize;

private:
    struct Server;
    std::string m_folder;
    std::string m_lockPath;
    int m_lockFd = -1;
    int m_acquired = -1;
    Mailbox m_received{};
    std::unique_ptr<Server> m_server;
};
