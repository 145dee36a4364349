#pragma once
// The clipboard over the X selections (through Qt). Formats and what other
// programs see:
//   CF_UNICODETEXT, CF_TEXT (Windows-1252)   text/plain
//   CF_DIB, CF_DIBV5                         image/png, image/bmp (alpha kept)
//   CF_BITMAP (a device bitmap, HBITMAP)     image/png (opaque)
//   CF_HDROP (DROPFILES)                     text/uri-list
//   "PNG" (a PNG file)                       image/png
//   other registered names                   application/x-vistrel-<name>
// Data set between Open and Close is published at Close; blocks handed out
// by Get belong to the clipboard until it is closed. For CF_BITMAP the handle
// that Set takes and Get answers is an HBITMAP, owned the same way.

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_HDROP = 15;
inline constexpr UINT CF_DIBV5 = 17;

class CClipboard {
public:
    static BOOL Open(HWND owner);
    static BOOL Close();
    static BOOL Empty();
    // Takes the block (freed by the clipboard); answers it, or null on failure.
    static HGLOBAL Set(UINT format, HGLOBAL data);
    static HGLOBAL Get(UINT format);
    static BOOL IsFormatAvailable(UINT format);
    // The same number for the same name (case-insensitive), from 0xC000.
    static UINT RegisterFormat(LPCTSTR name);
    // The MIME type a format travels as (empty for an unknown one).
    static CString MimeTypeOf(UINT format);
};

inline BOOL OpenClipboard(HWND owner) { return CClipboard::Open(owner); }
inline BOOL CloseClipboard() { return CClipboard::Close(); }
inline BOOL EmptyClipboard() { return CClipboard::Empty(); }
inline HGLOBAL SetClipboardData(UINT format, HGLOBAL data) { return CClipboard::Set(format, data); }
inline HGLOBAL GetClipboardData(UINT format) { return CClipboard::Get(format); }
inline BOOL IsClipboardFormatAvailable(UINT format) { return CClipboard::IsFormatAvailable(format); }
inline UINT RegisterClipboardFormat(LPCTSTR name) { return CClipboard::RegisterFormat(name); }
