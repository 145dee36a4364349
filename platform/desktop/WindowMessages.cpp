/*
 * Carries window messages between programs as X client messages of one private atom type.
 * PostToNative packs the number and both parameters into 32-bit fields and sends them through
 * Xlib; in the receiving program, Receiver picks the event out of Qt's native event stream and
 * posts it to the window concerned. Both ends take the type from MessageAtom, so nothing passes
 * without a display.
 */
#include "platform/desktop/WindowMessages.h"

#include "platform/desktop/XConnection.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

using vsdesk::XConnection;

namespace {

// The message's type on the wire; the server shares atoms between clients.
const char* const kAtomName = "_VISTREL_WINDOW_MESSAGE";

unsigned long MessageAtom()
{
    static const unsigned long atom = [] {
        XConnection* x = XConnection::Get();
        if (!x)
            return 0ul;
        std::lock_guard<std::recursive_mutex> lock(x->lock());
        return static_cast<unsigned long>(XInternAtom(x->display(), kAtomName, False));
    }();
    return atom;
}

// X cannot tell who sent a client message, so only the message peers speak
// passes, and only to one of our own top-level windows.
class Receiver : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !message)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event made by a send request, as these are: 0xA1 & 0x7F is 0x21,
        // the client message code.
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        // MessageAtom gives 0 when there was no display, and a message of type 0 would then match
        // it, hence the last test.
        if (client->format != 32 || client->type != MessageAtom() || client->type == 0)
            return false;
        const UINT number = client->data.data32[0];
        QWidget* widget = QWidget::find(WId(client->window));
        const HWND hwnd = widget ? VsWindowOfWidget(widget->window()) : nullptr;
        if (number == CWindowMessages::kPackageSaved && hwnd)
            PostMessage(hwnd, number, static_cast<WPARAM>(static_cast<int32_t>(client->data.data32[1])),
                        static_cast<LPARAM>(static_cast<int32_t>(client->data.data32[2])));
        // A message of our type is consumed even when it was refused above, so Qt does not handle
        // it further.
        return true;
    }
};

} // namespace

void CWindowMessages::InstallReceiver()
{
    static Receiver* receiver = nullptr;
    if (receiver || !XConnection::Get())
        return;
    VsEnsureToolkit();
    receiver = new Receiver;
    QCoreApplication::instance()->installNativeEventFilter(receiver);
}

bool CWindowMessages::PostToNative(unsigned long xid, UINT message, WPARAM wParam, LPARAM lParam)
{
    XConnection* x = XConnection::Get();
    const unsigned long atom = MessageAtom();
    if (!x || !atom || !xid)
        return false;
    std::lock_guard<std::recursive_mutex> lock(x->lock());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = atom;
    event.xclient.format = 32;
    // Each field travels as 32 bits; the messages peers speak fit.
    event.xclient.data.l[0] = static_cast<long>(message);
    // Cutting to a signed 32 bits keeps small negatives: -1 travels as 0xFFFFFFFF and the receiver
    // widens it back to -1.
    event.xclient.data.l[1] = static_cast<long>(static_cast<int32_t>(wParam));
    event.xclient.data.l[2] = static_cast<long>(static_cast<int32_t>(lParam));
    Status sent = 0;
    const int error = x->Trapped([&] { sent = XSendEvent(x->display(), xid, False, NoEventMask, &event); });
    // The status covers only Xlib's own part; a window that is gone shows up as an X error, so
    // both must be good.
    return error == 0 && sent != 0;
}

unsigned long CWindowMessages::NativeOf(HWND hwnd)
{
    return VsOnWindowThread(hwnd, [](VsWindow& w) -> unsigned long {
        return w.outer ? static_cast<unsigned long>(w.outer->winId()) : 0ul;
    });
}
