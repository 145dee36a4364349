/*
 * Checks that clipboard data passes both ways between the toolkit's Windows-style calls and a
 * second X connection. One way, Put fills the clipboard and ForeignPaste asks for it under an X
 * target name. The other way, ForeignOwner claims CLIPBOARD on its own connection and answers
 * requests from a thread, so that it can reply while the test thread waits in GetClipboardData.
 * The last test joins the two: a copy must win the clipboard back from a live ForeignOwner.
 */
#include <gtest/gtest.h>

#include "platform/desktop/Clipboard.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/windowing/Windowing.h"

#include "platform/ClipboardBlocks.h"
#include "platform/x11/ForeignClient.h"
#include "platform/x11/ForeignPaste.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>

namespace clipboard_x11_test {

void Put(UINT format, const void* data, size_t size) { PutOnClipboard(format, data, size); }

TEST(ClipboardX11, AnotherConnectionPastesEachFormat)
{
    ForeignClient other;
    const char16_t text[] = u"Grüße €";
    Put(CF_UNICODETEXT, text, sizeof(text));
    EXPECT_EQ(ForeignPaste(other, "UTF8_STRING"), "Grüße €");

    const vsclip::Pixels pixels{2, 1, {0x80FF0000, 0xFF00FF00}};
    const std::vector<uint8_t> dib = vsclip::WriteDib(pixels, true);
    Put(CF_DIBV5, dib.data(), dib.size());
    EXPECT_EQ(ForeignPaste(other, "image/png").compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);

    const std::vector<uint8_t> drop = vsclip::WriteDropFiles({u"/tmp/a b.png"});
    Put(CF_HDROP, drop.data(), drop.size());
    EXPECT_NE(ForeignPaste(other, "text/uri-list").find("file:///tmp/a%20b.png"), std::string::npos);

    const UINT objects = RegisterClipboardFormat(u"KORVELLINE");
    // The length is given because the record holds zero bytes: read as a C string it would end
    // after the first byte.
    const std::string record("\x01\x00\x00\x00\xFF\xFE", 6);
    Put(objects, record.data(), record.size());
    EXPECT_EQ(ForeignPaste(other, "application/x-vistrel-korvelline"), record);
}

// Another program owns the clipboard and answers from its own thread.
class ForeignOwner {
public:
    explicit ForeignOwner(std::map<std::string, std::string> offers) : m_offers(std::move(offers))
    {
        Display* d = m_client.display();
        m_window = m_client.MakeWindow(0, 0, 1, 1);
        XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), m_window, CurrentTime);
        // The server has handled the claim once this returns, so a test may use the clipboard
        // right after the constructor. From the next line on, only Serve uses the connection.
        XSync(d, False);
        m_thread = std::thread([this] { Serve(); });
    }
    ~ForeignOwner()
    {
        // The thread uses the connection and the offers, so it must be joined before the members
        // go. An idle thread sees the flag within about 20 ms, the poll's limit.
        m_stop = true;
        m_thread.join();
    }

private:
    void Serve()
    {
        Display* d = m_client.display();
        const Atom targets = XInternAtom(d, "TARGETS", False);
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        while (!m_stop) {
            // XPending comes first because events Xlib has already read sit in its own queue,
            // where poll on the socket would not see them.
            if (!XPending(d)) {
                poll(&fd, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(d, &event);
            if (event.type != SelectionRequest) continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // None tells the requestor that the target is refused; it stays so unless a branch
            // below has stored data in the property.
            reply.xselection.property = None;
            char* name = XGetAtomName(d, request.target);
            const std::string type = name ? name : "";
            if (name) XFree(name);
            if (request.target == targets) {
                std::vector<Atom> list{targets};
                for (const auto& offer : m_offers) list.push_back(XInternAtom(d, offer.first.c_str(), False));
                // Xlib takes format 32 data as an array of long, which is the size of Atom, so the
                // vector can be passed as it is.
                XChangeProperty(d, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(list.data()), int(list.size()));
                reply.xselection.property = request.property;
            } else if (m_offers.count(type)) {
                const std::string& bytes = m_offers[type];
                XChangeProperty(d, request.requestor, request.property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
                reply.xselection.property = request.property;
            }
            // Sent after the property is written, since the requestor may read it as soon as this
            // event arrives.
            XSendEvent(d, request.requestor, False, NoEventMask, &reply);
            XFlush(d);
        }
    }

    ForeignClient m_client;
    Window m_window = 0;
    std::map<std::string, std::string> m_offers;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST(ClipboardX11, PastesWhatAnotherConnectionOffers)
{
    const std::string record("\x02\x00\x00\x00objects", 11);
    ForeignOwner owner({{"UTF8_STRING", "Straße"},
                        {"text/plain;charset=utf-8", "Straße"},
                        {"application/x-vistrel-korvelline", record}});
    const UINT objects = RegisterClipboardFormat(u"KORVELLINE");
    ASSERT_TRUE(IsClipboardFormatAvailable(objects));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL text = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(CString(static_cast<const char16_t*>(GlobalLock(text))), CString(u"Straße"));
    GlobalUnlock(text);
    HGLOBAL narrow = GetClipboardData(CF_TEXT);
    ASSERT_NE(narrow, nullptr);
    // ß becomes the single byte DF, so the text is six bytes and a closing zero. The literal is
    // split because the e would otherwise be read as a further hex digit.
    EXPECT_EQ(TestBlockBytes(narrow), std::string("Stra\xDF" "e", 6) + '\0');
    HGLOBAL block = GetClipboardData(objects);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(TestBlockBytes(block), record);
    EXPECT_TRUE(CloseClipboard());
}

// A copy made before the toolkit has handled any X event since another
// program took the clipboard, as the copy after a hot-key capture is: the
// key comes on another connection.
TEST(ClipboardX11, CopyRightAfterAnotherProgramCopiedTakesTheClipboard)
{
    ForeignClient other;
    const char16_t first[] = u"first";
    Put(CF_UNICODETEXT, first, sizeof(first));
    ASSERT_EQ(ForeignPaste(other, "UTF8_STRING"), "first");
    // The server's clock counts milliseconds: the other program's claim comes
    // later than any event the toolkit has seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ForeignOwner owner(std::map<std::string, std::string>{{"UTF8_STRING", "theirs"}});
    const char16_t second[] = u"second";
    // X ignores a claim stamped earlier than the selection's last change. A copy stamped with the
    // last event the toolkit saw would lose to the owner's claim, and the paste would still give
    // "theirs".
    Put(CF_UNICODETEXT, second, sizeof(second));
    EXPECT_EQ(ForeignPaste(other, "UTF8_STRING"), "second");
}

}  // namespace clipboard_x11_test
