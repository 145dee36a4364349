/*
 * Puts an open, change, close session on top of Qt's clipboard. Empty and Set gather formats in a
 * pending QMimeData and Close hands it to Qt in one piece, while Get converts what Qt holds now,
 * so it does not see data set earlier in the same session. One State behind a mutex carries the
 * open flag, the pending data and the handles Get gave out.
 */
#include "platform/desktop/Clipboard.h"

#include "platform/desktop/MimeFormats.h"
#include "platform/gdi/GdiApi.h"
#include "platform/windowing/WindowCore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>
#include <mutex>
#include <vector>

namespace {

struct State {
    std::mutex lock;
    bool open = false;
    std::unique_ptr<QMimeData> pending;  // what Set gathered since Empty
    std::vector<HGLOBAL> handedOut;      // blocks Get made, freed at Close
    std::vector<HBITMAP> bitmapsOut;     // device bitmaps Get made, deleted at Close
};

State& TheState()
{
    static State state;
    return state;
}

const QMimeData* Current()
{
    VsEnsureToolkit();
    return QGuiApplication::clipboard()->mimeData();
}

void FreeHandedOut(State& s)
{
    for (HGLOBAL block : s.handedOut) GlobalFree(block);
    s.handedOut.clear();
    for (HBITMAP bitmap : s.bitmapsOut) DeleteObject(bitmap);
    s.bitmapsOut.clear();
}

}  // namespace

BOOL CClipboard::Open(HWND)
{
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    // The flag records no owner, so a second Open is refused even from the thread that made the
    // first.
    if (s.open) return FALSE;
    s.open = true;
    return TRUE;
}

BOOL CClipboard::Close()
{
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.open) return FALSE;
    s.open = false;
    FreeHandedOut(s);
    // Without an Empty or Set, pending is null and a session that only read leaves the clipboard
    // as it was.
    if (s.pending) {
        VsEnsureToolkit();
        VsCatchUpServerTime();
        // Qt takes ownership of the object here, and release also leaves pending null for the next
        // session.
        QGuiApplication::clipboard()->setMimeData(s.pending.release());
    }
    return TRUE;
}

BOOL CClipboard::Empty()
{
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.open) return FALSE;
    // Drops whatever this session gathered before; a Close with no Set in between publishes an
    // object without formats.
    s.pending = std::make_unique<QMimeData>();
    return TRUE;
}

HGLOBAL CClipboard::Set(UINT format, HGLOBAL data)
{
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.open || !data) return nullptr;
    if (!s.pending) s.pending = std::make_unique<QMimeData>();
    if (format == CF_BITMAP) {
        // The handle is a device bitmap, which the clipboard owns once set.
        HBITMAP bitmap = static_cast<HBITMAP>(data);
        // On failure the bitmap is not deleted and remains the caller's.
        if (!vsclip::PutBitmap(*s.pending, bitmap)) return nullptr;
        DeleteObject(bitmap);
        return data;
    }
    if (!vsclip::PutFormat(*s.pending, format, vsclip::BlockBytes(data))) return nullptr;
    GlobalFree(data);  // the clipboard owns the block once set
    return data;
}

HGLOBAL CClipboard::Get(UINT format)
{
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.open) return nullptr;
    const QMimeData* mime = Current();
    if (!mime) return nullptr;
    if (format == CF_BITMAP) {
        HBITMAP bitmap = vsclip::TakeBitmap(*mime);
        if (bitmap) s.bitmapsOut.push_back(bitmap);
        return bitmap;
    }
    HGLOBAL block = vsclip::TakeFormat(*mime, format);
    if (block) s.handedOut.push_back(block);
    return block;
}

BOOL CClipboard::IsFormatAvailable(UINT format)
{
    // Needs no open session, as it reads Qt's clipboard and nothing in State.
    const QMimeData* mime = Current();
    return mime && vsclip::HasFormat(*mime, format) ? TRUE : FALSE;
}

UINT CClipboard::RegisterFormat(LPCTSTR name)
{
    return vsclip::RegisterFormat(name);
}

CString CClipboard::MimeTypeOf(UINT format)
{
    return CString(vsclip::MimeTypeOf(format).toStdU16String().c_str());
}
