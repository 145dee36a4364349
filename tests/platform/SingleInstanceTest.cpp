/*
 * Tests how a later program instance passes a command and a mailbox to the one already running.
 * The fixture holds the first instance, which listens on behalf of a window, while a worker thread
 * plays the second and sends. The test thread must keep pumping messages meanwhile, since the
 * first instance is served from there; an accepted command then arrives at the window as
 * WM_COMMAND and its data is read through Received(). Other tests send malformed requests through
 * a raw socket or straight to the parser.
 */
#include "platform/desktop/SingleInstance.h"
#include "platform/windowing/Windowing.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>

namespace single_instance_test {

const UINT kNewFromShare = 33083;
const UINT kOpenFromShare = 32975;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the instance is made: its socket lies under this folder, so each test
        // gets its own.
        setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, u"Vistrel ZEN", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
        m_first = std::make_unique<CSingleInstance>(u"VHYKDNIxmu");
        ASSERT_TRUE(m_first->Acquire());
        ASSERT_TRUE(m_first->Listen(m_main.GetSafeHwnd()));
    }
    void TearDown() override { m_main.DestroyWindow(); }

    // A later instance's send, from another thread as from another process,
    // while this thread keeps the first instance's messages moving.
    bool SendFromSecond(UINT command, const CSingleInstance::Mailbox& mailbox)
    {
        auto sent = std::async(std::launch::async, [&] {
            CSingleInstance second(u"VHYKDNIxmu");
            // The first instance holds the name, so the second must fail to acquire it before it
            // sends.
            EXPECT_FALSE(second.Acquire());
            return second.Send(command, mailbox);
        });
        // A zero wait only asks whether the worker has finished; blocking in get() here would stop
        // the pumping that the sender depends on.
        Pump([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return sent.get();
    }

    // Longer than any wait of the sender, so that on a loaded machine the
    // first instance keeps serving until the sender has given up.
    template <class Cond>
    bool Pump(Cond done, int milliseconds = 20000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            MSG msg;
            // Looks without removing, and stops at a WM_COMMAND so that it stays queued for
            // NextCommand. Dispatching it here would lose the command the test wants to see.
            while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_COMMAND) {
                PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
                DispatchMessage(&msg);
            }
            VsWaitForMessage(10);
        }
        return true;
    }

    // Waits up to a second for a command and returns 0 if none came, so a test expecting 0 spends
    // that whole second.
    UINT NextCommand()
    {
        MSG msg{};
        Pump([&] { return PeekMessage(&msg, m_main.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE) != 0; }, 1000);
        return msg.message == WM_COMMAND ? UINT(msg.wParam) : 0;
    }

    // Members are destroyed in reverse order, so the instance goes before the window and the
    // folder it uses.
    ScratchFolder m_runtime;
    CWnd m_main;
    std::unique_ptr<CSingleInstance> m_first;  // made once the runtime folder is set
};

TEST_F(SingleInstanceTest, ASecondInstanceHandsNewAndAPathToTheFirst)
{
    ASSERT_TRUE(SendFromSecond(kNewFromShare, CSingleInstance::MakeMailbox(7, 0x1234, CString())));
    EXPECT_EQ(NextCommand(), kNewFromShare);
    EXPECT_EQ(CSingleInstance::PackageId(m_first->Received()), 7);
    EXPECT_EQ(CSingleInstance::CallerWindow(m_first->Received()), 0x1234u);

    const CString path(u"/home/someone/Pictures/shot \u00E9.vst");
    ASSERT_TRUE(SendFromSecond(kOpenFromShare, CSingleInstance::MakeMailbox(0, 0, path)));
    EXPECT_EQ(NextCommand(), kOpenFromShare);
    EXPECT_EQ(CSingleInstance::Path(m_first->Received()), path);
    // The path is dropped on request, so that a path already handled is not read again.
    m_first->ClearReceivedPath();
    EXPECT_EQ(CSingleInstance::Path(m_first->Received()), CString());

    // No request: the first instance only comes to the front.
    ASSERT_TRUE(SendFromSecond(0, CSingleInstance::MakeMailbox(0, 0, CString())));
    EXPECT_EQ(NextCommand(), 0u);
}

TEST_F(SingleInstanceTest, DamagedRequestsAreDropped)
{
    CSingleInstance::Mailbox unterminated{};
    // Fills every path unit, leaving no terminating zero.
    std::fill(unterminated.begin() + CSingleInstance::kPathOffset, unterminated.end(), 0x41);
    EXPECT_FALSE(SendFromSecond(kOpenFromShare, unterminated));
    // The mailbox is sound here; the command is what gets refused, being neither 0 nor one of the
    // two known ones.
    EXPECT_FALSE(SendFromSecond(12345, CSingleInstance::MakeMailbox(0, 0, u"x")));
    EXPECT_EQ(NextCommand(), 0u);

    // A short request from a raw client, closed early, and an overlong one.
    for (size_t size : {size_t(10), CSingleInstance::kRequestSize + 9}) {
        // Talks to the socket directly, so it can send sizes that Send would not produce.
        auto sent = std::async(std::launch::async, [&] {
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = m_runtime.Child("VHYKDNIxmu/socket");
            // The address starts zeroed and the last byte is never copied over, so the path stays
            // terminated.
            std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return close(fd), false;
            std::vector<uint8_t> bytes(size, 0);
            // The command goes low byte first: 33083 is 0x813B, so 0x3B and then 0x81.
            bytes[0] = uint8_t(kNewFromShare & 0xFF);
            bytes[1] = uint8_t(kNewFromShare >> 8);
            const bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
            // The short request is just abandoned, with no answer awaited; the overlong one must
            // be answered with a zero byte.
            if (size < CSingleInstance::kRequestSize) {
                close(fd);
                return written;
            }
            char answer = 1;
            const bool refused = read(fd, &answer, 1) == 1 && answer == 0;
            close(fd);
            return written && refused;
        });
        Pump([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        EXPECT_TRUE(sent.get()) << size;
    }
    EXPECT_EQ(NextCommand(), 0u);

    // The first instance still serves good requests.
    ASSERT_TRUE(SendFromSecond(kNewFromShare, CSingleInstance::MakeMailbox(1, 0, CString())));
    EXPECT_EQ(NextCommand(), kNewFromShare);
}

TEST(SingleInstanceRequest, ParsingBoundsEveryField)
{
    std::vector<uint8_t> request(CSingleInstance::kRequestSize, 0);
    UINT command = 1;
    CSingleInstance::Mailbox mailbox{};
    // An all-zero request is valid: it means no command and an empty path. The initial 1 shows
    // that command really is written.
    EXPECT_TRUE(CSingleInstance::ParseRequest(request.data(), request.size(), &command, &mailbox));
    EXPECT_EQ(command, 0u);
    EXPECT_FALSE(CSingleInstance::ParseRequest(request.data(), request.size() - 1, &command, &mailbox));
    EXPECT_FALSE(CSingleInstance::ParseRequest(nullptr, request.size(), &command, &mailbox));
    // The last unit of the path may be its zero.
    std::fill(request.begin() + 4 + CSingleInstance::kPathOffset, request.end() - 2, 0x20);
    // The mailbox follows four command bytes. The fill stops two bytes before the end, leaving the
    // last 16-bit unit zero: 255 units and their terminator.
    EXPECT_TRUE(CSingleInstance::ParseRequest(request.data(), request.size(), &command, &mailbox));
    EXPECT_EQ(CSingleInstance::Path(mailbox).GetLength(), 255);
    // One non-zero byte in the last unit is enough to remove the terminator.
    request[request.size() - 1] = 0x20;
    EXPECT_FALSE(CSingleInstance::ParseRequest(request.data(), request.size(), &command, &mailbox));
    // Long paths are cut to 255 units with their zero.
    const CString longPath(std::u16string(400, u'a').c_str());
    EXPECT_EQ(CSingleInstance::Path(CSingleInstance::MakeMailbox(0, 0, longPath)).GetLength(), 255);
}

}  // namespace single_instance_test
