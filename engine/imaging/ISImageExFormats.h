#pragma once
// What the image object's file code knows of each of its file types, and
// holders that close kit sources and destinations on every return.

#include "engine/imaging/ISImageEx.h"
#include "platform/imaging/ImagingKit.h"

namespace torvane {

enum class FileFamily { Jpeg, Bmp, Pcx, Png, Tiff, Tga, Metafile, Psd, Wbmp, PhotoCd, Gif };

// Where a palette type's entries come from after its pixels are read: the
// format's palette query, a grey ramp, 2^bits of the GIF's colour table, or
// the palette the reader filled (2^bits entries, or two).
enum class PaletteFrom { None, Query, Grey, GifTable, Reader, ReaderTwoEntries };

struct FileTypeInfo {
    FileFamily family;
    // Depth the kit's reader is asked for.
    int readBits;
    // Depth the writer takes; 0: nothing writes the type.
    int writeBits;
    PaletteFrom palette;
};

// Indexed by the type number 0..21.
inline const FileTypeInfo& InfoOfType(int type)
{
    using F = FileFamily;
    using P = PaletteFrom;
    static const FileTypeInfo table[] = {
        {F::Jpeg, 24, 24, P::None},       // 0
        {F::Jpeg, 8, 8, P::Grey},         // 1
        {F::Bmp, 24, 24, P::None},        // 2
        {F::Bmp, 8, 8, P::Query},         // 3
        {F::Pcx, 24, 24, P::None},        // 4
        {F::Pcx, 8, 8, P::Query},         // 5
        {F::Png, 24, 24, P::None},        // 6
        {F::Png, 8, 8, P::Query},         // 7
        {F::Tiff, 24, 24, P::None},       // 8
        {F::Tiff, 8, 8, P::Reader},       // 9
        {F::Tga, 24, 24, P::None},        // 10
        {F::Tga, 8, 8, P::Query},         // 11
        {F::Metafile, 24, 24, P::None},   // 12
        {F::Metafile, 24, 24, P::None},   // 13
        {F::Psd, 24, 24, P::None},        // 14
        {F::Psd, 8, 8, P::Query},         // 15
        {F::Wbmp, 8, 8, P::ReaderTwoEntries}, // 16
        {F::Tiff, 1, 1, P::Reader},       // 17
        {F::Png, 1, 1, P::Query},         // 18
        {F::Bmp, 1, 1, P::Query},         // 19
        {F::PhotoCd, 24, 0, P::None},     // 20
        {F::Gif, 8, 8, P::GifTable},      // 21
    };
    return table[type];
}

inline bool IsFileType(int type) { return type >= 0 && type < CISImageEx::typeUnknown; }

class ScopedSource {
public:
    explicit ScopedSource(HISSRC source) : m_source(source) {}
    ~ScopedSource() { Close(); }
    ScopedSource(const ScopedSource&) = delete;
    ScopedSource& operator=(const ScopedSource&) = delete;
    HISSRC Get() const { return m_source; }
    void Close()
    {
        if (m_source) _is6_CloseSource(m_source);
        m_source = nullptr;
    }

private:
    HISSRC m_source;
};

class ScopedDest {
public:
    explicit ScopedDest(HISDEST dest) : m_dest(dest) {}
    ~ScopedDest() { Close(); }
    ScopedDest(const ScopedDest&) = delete;
    ScopedDest& operator=(const ScopedDest&) = delete;
    HISDEST Get() const { return m_dest; }
    // FALSE when a finished file could not be put in place.
    BOOL Close()
    {
        const BOOL closed = m_dest ? _is6_CloseDest(m_dest) : TRUE;
        m_dest = nullptr;
        return closed;
    }

private:
    HISDEST m_dest;
};

} // namespace torvane
