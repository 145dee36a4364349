#pragma once
// Another program pasting from the clipboard: the bytes it receives in one
// type. Include after ForeignClient.h.

#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <chrono>
#include <string>

// Another program asking for the clipboard in one type, while our side keeps
// serving it through its event loop. The loop must dispatch, not only wait:
// a due timer or posted message ends every wait at once, and the toolkit
// would then never see the request.
inline std::string ForeignPaste(ForeignClient& other, const char* type)
{
    Display* d = other.display();
    const Window w = other.MakeWindow(0, 0, 1, 1);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom target = XInternAtom(d, type, False);
    const Atom property = XInternAtom(d, "VS_PASTE", False);
    XConvertSelection(d, clipboard, target, property, w, CurrentTime);
    XFlush(d);
    XEvent event{};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!XCheckTypedWindowEvent(d, w, SelectionNotify, &event)) {
        if (std::chrono::steady_clock::now() > end) return "<no answer>";
        VsTestPumpMessages(5);
        XSync(d, False);
    }
    if (event.xselection.property == None) return "<refused>";
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, w, property, 0, 1 << 20, True, AnyPropertyType, &actual, &format, &count, &after, &data);
    std::string bytes(reinterpret_cast<char*>(data), data ? count * (format / 8) : 0);
    if (data) XFree(data);
    other.Destroy(w);
    return bytes;
}

