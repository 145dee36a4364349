/*
 * Lets one process own a name and take requests from later ones. The constructor only works out
 * the paths; Acquire decides by a file lock who is first, and Listen works only after Acquire has
 * succeeded. A later process calls Send, which writes the command and mailbox as one fixed-size
 * block and waits for a one-byte answer. On the listening side ParseRequest checks the block
 * before the mailbox is stored, the window raised and the command posted.
 */
#include "platform/desktop/SingleInstance.h"

#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowStyles.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Besides 0, these are the only commands ParseRequest lets through, since an accepted one is
// posted to the main window as WM_COMMAND.
constexpr UINT kNewFromShare = 33083;
constexpr UINT kOpenFromShare = 32975;

// A folder only this user can enter: made with mode 0700, or an existing one
// that is a real folder owned by us and closed to others.
bool PrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat does not follow a symbolic link, so a link placed at this path fails the folder test.
    // Mode 0750 would fail too: 0750 & 077 leaves 050.
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// An empty result means there is no usable folder; the paths then stay empty, and Acquire and Send
// return false.
std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return runtime;
    const std::string fallback = (std::filesystem::temp_directory_path() / ("vistrel-" + std::to_string(geteuid()))).string();
    return PrivateFolder(fallback) ? fallback : std::string();
}

// Writes the lowest byte first whatever the machine's byte order: 0x210 becomes 10 02 00 00. Get32
// is its inverse.
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

// Defined here to keep Qt out of the header. The destructor must come after this, as unique_ptr
// needs the complete type to delete it.
struct CSingleInstance::Server {
    QLocalServer server;
};

CSingleInstance::CSingleInstance(const CString& name)
{
    const std::string runtime = RuntimeFolder();
    if (runtime.empty()) return;
    const std::string base = name.ToUtf8();
    m_lockPath = runtime + "/" + base + ".lock";
    m_folder = runtime + "/" + base;
}

CSingleInstance::~CSingleInstance()
{
    // The server goes before the lock. The other way round, a new instance could take the lock and
    // create its socket, which our closing server would then remove. The lock file itself stays on
    // disk.
    m_server.reset();
    if (m_lockFd >= 0) close(m_lockFd);
}

bool CSingleInstance::Acquire()
{
    // m_acquired is -1 before the first call, then 0 or 1 for good. It is set to 0 up front so
    // that each early return below leaves a refusal behind.
    if (m_acquired >= 0) return m_acquired == 1;
    m_acquired = 0;
    if (m_lockPath.empty()) return false;
    // The lock belongs to the open file, so without O_CLOEXEC a started program would inherit it
    // and keep it held after we end. O_NOFOLLOW refuses a symbolic link in the lock's place.
    m_lockFd = open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0) return false;
    // LOCK_NB fails at once instead of waiting for the first instance to end. The kernel drops the
    // lock when its holder dies, so a leftover file blocks no one.
    if (flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(m_lockFd);
        m_lockFd = -1;
        return false;
    }
    m_acquired = 1;
    return true;
}

bool CSingleInstance::Listen(HWND mainWindow)
{
    if (m_acquired != 1 || !PrivateFolder(m_folder)) return false;
    VsEnsureToolkit();
    const QString path = QString::fromStdString(m_folder + "/socket");
    QLocalServer::removeServer(path);  // left by an instance that crashed; we hold the lock
    m_server = std::make_unique<Server>();
    QLocalServer& server = m_server->server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(path)) {
        m_server.reset();
        return false;
    }
    // The server is the context object, so this connection ends with it and the captured this is
    // not used after m_server is reset.
    QObject::connect(&server, &QLocalServer::newConnection, &server, [this, mainWindow] {
        QLocalSocket* socket = m_server->server.nextPendingConnection();
        if (!socket) return;
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Shared by the handler's calls for one connection, because a request may arrive in
        // several pieces; it is freed along with the socket's connection.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, mainWindow, buffer] {
            // A request is read whole or not at all; more bytes than a request
            // holds make it damaged. One request per connection.
            if (buffer->size() > qsizetype(kRequestSize)) return;
            // Reads at most one byte beyond the 532 (4 + 528) of a request. That extra byte is
            // enough for ParseRequest to refuse an oversized one, and the buffer cannot grow
            // without limit.
            buffer->append(socket->read(qint64(kRequestSize + 1 - buffer->size())));
            if (buffer->size() < qsizetype(kRequestSize)) return;
            buffer->append(socket->read(1));
            UINT command = 0;
            Mailbox mailbox{};
            const bool valid = ParseRequest(reinterpret_cast<const uint8_t*>(buffer->constData()), size_t(buffer->size()),
                                            &command, &mailbox);
            buffer->resize(kRequestSize + 1);  // done with this connection
            // Answered before the window is touched, so the sender does not have to wait for the
            // restore.
            socket->write(valid ? "\1" : "\0", 1);
            socket->flush();
            socket->disconnectFromServer();
            if (!valid) return;
            // Stored before the command is posted, so its handler finds this request in
            // Received(). The next valid request overwrites it, even one with command 0.
            m_received = mailbox;
            // Brought back from the task bar or the tray as it was: a maximised window stays maximised.
            ShowWindow(mainWindow, IsIconic(mainWindow) ? SW_RESTORE : SW_SHOW);
            SetForegroundWindow(mainWindow);
            if (command) PostMessage(mainWindow, WM_COMMAND, command, 0);
        });
    });
    return true;
}

// Blocks for up to about nine seconds over its three waits. False does not prove that the request
// was ignored: the answer may merely have come too late.
bool CSingleInstance::Send(UINT command, const Mailbox& mailbox)
{
    if (m_folder.empty()) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(m_folder + "/socket"));
    if (!socket.waitForConnected(2000)) return false;
    uint8_t request[kRequestSize];
    Put32(request, command);
    std::memcpy(request + 4, mailbox.data(), kMailboxSize);
    socket.write(reinterpret_cast<const char*>(request), kRequestSize);
    if (!socket.waitForBytesWritten(2000)) return false;
    // The first instance answers one byte: 1 when it took the request.
    if (!socket.waitForReadyRead(5000)) return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == 1;
}

CSingleInstance::Mailbox CSingleInstance::MakeMailbox(int32_t packageId, uint32_t callerWindow, const CString& path)
{
    Mailbox m{};
    Put32(m.data(), uint32_t(packageId));
    Put32(m.data() + 4, callerWindow);
    // Leaves room for the terminator: a path of 300 units is cut to 255, and the zero after it
    // comes from the zeroed mailbox. Unit i lies at 16 + 2 * i, low byte first, so the 256 units
    // end exactly at 528, the mailbox's size.
    const int units = std::min<int>(path.GetLength(), int(kPathUnits) - 1);
    const char16_t* text = path;
    for (int i = 0; i < units; ++i) {
        m[kPathOffset + 2 * i] = uint8_t(text[i]);
        m[kPathOffset + 2 * i + 1] = uint8_t(text[i] >> 8);
    }
    return m;
}

int32_t CSingleInstance::PackageId(const Mailbox& m) { return int32_t(Get32(m.data())); }
uint32_t CSingleInstance::CallerWindow(const Mailbox& m) { return Get32(m.data() + 4); }

// Stops at the first zero unit or after kPathUnits, so even a mailbox without a terminator is not
// read past its end.
CString CSingleInstance::Path(const Mailbox& m)
{
    std::u16string text;
    for (size_t i = 0; i < kPathUnits; ++i) {
        const char16_t unit = char16_t(m[kPathOffset + 2 * i] | m[kPathOffset + 2 * i + 1] << 8);
        if (!unit) break;
        text.push_back(unit);
    }
    return CString(text.c_str());
}

// Wipes only the path; the package id and caller window in front of it stay readable.
void CSingleInstance::ClearReceivedPath() { std::fill(m_received.begin() + kPathOffset, m_received.end(), 0); }

// Writes command and mailbox only on success, so a refused request leaves the caller's values as
// they were.
bool CSingleInstance::ParseRequest(const uint8_t* data, size_t size, UINT* command, Mailbox* mailbox)
{
    if (!data || size != kRequestSize) return false;
    const UINT c = Get32(data);
    if (c != 0 && c != kNewFromShare && c != kOpenFromShare) return false;
    const uint8_t* path = data + 4 + kPathOffset;
    bool terminated = false;
    // Looks at whole units: a zero byte that is half of a character, as in U+4100, does not end
    // the path.
    for (size_t i = 0; i < kPathUnits && !terminated; ++i) terminated = path[2 * i] == 0 && path[2 * i + 1] == 0;
    if (!terminated) return false;
    *command = c;
    std::memcpy(mailbox->data(), data + 4, kMailboxSize);
    return true;
}
