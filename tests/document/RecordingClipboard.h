/*
 * Stands in for the system clipboard and lets a test see what the document put there. An instance
 * registers itself as the document's clipboard service while it lives, so code under test reaches
 * it without being passed it. Data comes in through Set, between Open and Close, or through Offer
 * at any time, and is kept as byte strings by format. Get answers with fresh handles made from
 * those strings, which stay valid until Close. The refuse flags make a step fail on demand, and
 * the counters and public fields are there for the test to read afterwards.
 */
#pragma once
// A clipboard that keeps the exact bytes handed to it, for the document's
// tests and fuzz targets. Like the desktop's, it offers CF_BITMAP whenever it
// holds a picture: CF_DIB or CF_DIBV5 (made through the imaging kit's bounded
// DIB reader) or "PNG" bytes (through the kit's PNG reader). It owns what Set
// takes and frees what Get handed out when it closes.

#include "document/DocumentClipboardServices.h"
#include "platform/gdi/GdiApi.h"
#include "platform/imaging/KitDraw.h"
#include "platform/imaging/KitFiles.h"
#include "platform/imaging/KitOperations.h"
#include "tests/document/DocumentServicesDouble.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

class RecordingClipboard : public IDocumentClipboardServices {
public:
    RecordingClipboard() { SwapDocumentService(&DocumentServices::clipboard, this); }
    ~RecordingClipboard() override
    {
        // Closing first frees the handles given out by Get when a test ends with the clipboard
        // still open.
        if (open) Close();
        SwapDocumentService(&DocumentServices::clipboard, nullptr);
    }
    // The service table holds this object's address and the vectors own raw handles, so a copy
    // would free them twice.
    RecordingClipboard(const RecordingClipboard&) = delete;
    RecordingClipboard& operator=(const RecordingClipboard&) = delete;

    BOOL Open(HWND owner) override
    {
        // A second Open without a Close fails, and a refused one leaves lastOwner and opens as
        // they were.
        if (refuseOpen || open) return FALSE;
        open = true;
        lastOwner = owner;
        ++opens;
        return TRUE;
    }
    BOOL Close() override
    {
        if (!open) return FALSE;
        open = false;
        ++closes;
        for (HGLOBAL block : handedOut) GlobalFree(block);
        handedOut.clear();
        for (HBITMAP bitmap : bitmapsOut) DeleteObject(bitmap);
        bitmapsOut.clear();
        return TRUE;
    }
    BOOL Empty() override
    {
        if (!open) return FALSE;
        // Only the stored bytes go; handles already given out by Get live on until Close.
        held.clear();
        ++empties;
        return TRUE;
    }
    // CF_BITMAP is kept as its top-down R, G, B rows after its width and height (int32 each).
    HGLOBAL Set(UINT format, HGLOBAL data) override
    {
        // On this path nothing is freed, so the caller still owns the handle, as with the real
        // clipboard.
        if (!open || !data || refuseSet) return nullptr;
        if (format == CF_BITMAP) {
            HBITMAP bitmap = static_cast<HBITMAP>(data);
            UINT size[2] = {0, 0};
            if (!_is6_GetHBITMAPDimensions(bitmap, &size[0], &size[1])) return nullptr;
            std::string bytes(reinterpret_cast<const char*>(size), sizeof size);
            // Rows are packed without padding: a 2 by 2 bitmap takes 8 bytes of size and 12 of
            // pixels, 20 in all.
            bytes.resize(sizeof size + size_t(size[0]) * size[1] * 3);
            HDC screen = GetDC(nullptr);
            _is6_HBITMAPToRGB(bitmap, screen, 0, reinterpret_cast<BYTE*>(&bytes[sizeof size]));
            ReleaseDC(nullptr, screen);
            held[format] = bytes;
            DeleteObject(bitmap);
            return data;
        }
        const char* p = static_cast<const char*>(GlobalLock(data));
        held[format] = std::string(p, GlobalSize(data));
        GlobalUnlock(data);
        GlobalFree(data);
        // The block is gone by now; the returned value only tells the caller that Set succeeded
        // and must not be used as a handle.
        return data;
    }
    HGLOBAL Get(UINT format) override
    {
        if (!open) return nullptr;
        if (format == CF_BITMAP) {
            // Each call builds a new bitmap from the picture bytes, and a picture that can't be
            // decoded gives null.
            HBITMAP bitmap = MakeBitmap();
            if (bitmap) bitmapsOut.push_back(bitmap);
            return bitmap;
        }
        const auto it = held.find(format);
        if (it == held.end()) return nullptr;
        HGLOBAL block = Block(it->second);
        if (block) handedOut.push_back(block);
        return block;
    }
    BOOL IsFormatAvailable(UINT format) override
    {
        // Presence alone decides, with no decoding, so a damaged DIB is still announced as a
        // bitmap and fails only in Get.
        if (format == CF_BITMAP) return held.count(CF_DIB) || held.count(CF_DIBV5) || held.count(PngClipboardFormat());
        return held.count(format) ? TRUE : FALSE;
    }

    // What another program put there, without opening.
    void Offer(UINT format, const void* data, size_t size)
    {
        held[format] = std::string(static_cast<const char*>(data), size);
    }

    // Indexing with [] adds an empty entry for a format that isn't there, which would then count
    // as available; use count or find to test for absence.
    std::map<UINT, std::string> held;
    bool open = false;
    bool refuseOpen = false;
    bool refuseSet = false;
    HWND lastOwner = nullptr;
    int opens = 0;
    int closes = 0;
    int empties = 0;

private:
    HBITMAP MakeBitmap()
    {
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = nullptr;
        for (UINT format : {UINT(CF_DIB), UINT(CF_DIBV5)}) {
            const auto dib = held.find(format);
            // CF_DIB is tried before CF_DIBV5; the second is used only if the first is absent or
            // fails, and PNG comes last.
            if (bitmap || dib == held.end()) continue;
            HGLOBAL block = Block(dib->second);
            bitmap = block ? _is6_DIBToHBITMAP(block, 0, screen) : nullptr;
            GlobalFree(block);
        }
        const auto png = held.find(PngClipboardFormat());
        if (!bitmap && png != held.end()) {
            const std::string& bytes = png->second;
            HISSRC source = _is6_OpenMemorySource(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size()));
            UINT width = 0, height = 0;
            HGLOBAL rgb = source ? _is6_ReadPNG(source, &width, &height, 24, nullptr, 0) : nullptr;
            _is6_CloseSource(source);
            if (rgb) bitmap = _is6_RGBToHBITMAP(static_cast<const BYTE*>(GlobalLock(rgb)), width, height, width * 3, 0, screen);
            if (rgb) GlobalFree(rgb);
        }
        ReleaseDC(nullptr, screen);
        return bitmap;
    }

    static HGLOBAL Block(const std::string& bytes)
    {
        // A movable allocation of zero bytes yields a discarded block with no memory, so an empty
        // entry still gets one byte.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
        if (block && !bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        if (block) GlobalUnlock(block);
        return block;
    }

    std::vector<HGLOBAL> handedOut;
    std::vector<HBITMAP> bitmapsOut;
};
