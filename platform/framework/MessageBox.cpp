/*
 * Routes a message box to the installed handler, or prints it and works out the default answer.
 * The handler pointer is atomic, so it can be swapped while another thread shows a box.
 */
#include "platform/framework/MessageBox.h"
#include "platform/framework/Log.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<VsMessageBoxHandler> g_handler{nullptr};

} // namespace

VsMessageBoxHandler VsSetMessageBoxHandler(VsMessageBoxHandler handler)
{
    return g_handler.exchange(handler);
}

int VsDefaultMessageBoxAnswer(UINT type)
{
    // Rows follow the MB_ type values; kinds with fewer than three buttons repeat the last one, so
    // each column holds a valid answer.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},          {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},     {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    const UINT kind = type & MB_TYPEMASK;
    // MB_YESNO | MB_DEFBUTTON2 gives kind 4 and button 0x100 >> 8 = 1, hence IDNO.
    const UINT button = ((type & MB_DEFMASK) >> 8) % 3;
    return kind < 6 ? buttons[kind][button] : IDOK;
}

int VsMessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    if (VsMessageBoxHandler handler = g_handler.load()) return handler(CString(text), CString(caption), type);
    VsConsoleMessage("%s: %s", CString(caption).ToUtf8().c_str(), CString(text).ToUtf8().c_str());
    return VsDefaultMessageBoxAnswer(type);
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    return VsMessageBox(text, u"Vistrel", type);
}
