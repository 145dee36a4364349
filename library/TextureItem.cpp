/*
 * Fills one texture's packed 24-bit block from a picture file, a 32-bit pixel buffer or an archive
 * record. Load works out which local paths to try, and LoadFrom picks the decoder by extension and
 * hands the decoded rows to TakePixels. Both TakePixels and SetFromPixels32 finish the new block
 * before they replace the old one, so a failed allocation leaves pixels and size as they were.
 * Serialize checks the stated sizes before it allocates.
 */
#include "library/TextureItem.h"

#include "raster/GifCodec.h"
#include "raster/ISImageEx.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Paths.h"

#include <cstring>
#include <new>

IMPLEMENT_DYNCREATE(CTextureItem, CObject)

namespace {
// The program's own extensions of PNG textures.
const char16_t* const kPngExtensions[] = {u".PN0", u".PN1", u".PN2", u".PT3", u".PT1", u".PT2"};

// A pixel block of bytes (at least one), or the framework's memory exception.
std::unique_ptr<BYTE[]> NewPixelBlock(size_t bytes)
{
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[bytes ? bytes : 1]);
    if (!block) AfxThrowMemoryException();
    return block;
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Searches strictly below before, so passing a found index gives the separator in front of it. For
// "C:\Lib\Metal\a.tmb" the length gives 12, and 12 then gives 6; BesideProgram takes "Metal" from
// between them.
int LastSeparator(const CString& path, int before)
{
    for (int i = before - 1; i >= 0; --i) {
        if (IsSeparator(path[i])) return i;
    }
    return -1;
}

// "<program folder>/<folder that held the file>/<file name>" for a path with
// at least two separators; empty otherwise.
CString BesideProgram(const CString& path)
{
    const int last = LastSeparator(path, path.GetLength());
    if (last < 0) return CString();
    const int previous = LastSeparator(path, last);
    if (previous < 0) return CString();
    const CString folder = path.Mid(previous + 1, last - previous - 1);
    const CString name = path.Mid(last + 1);
    const CString local = VsFindFileNoCase(VsFindFileNoCase(VsProgramFolder(), folder), name);
    return local;
}
} // namespace

void CTextureItem::TakePixels(const BYTE* rgb, int width, int height)
{
    const size_t bytes = size_t(width) * size_t(height) * 3;
    std::unique_ptr<BYTE[]> block = NewPixelBlock(bytes);
    // A picture without area copies nothing, so rgb is not read then.
    if (bytes) std::memcpy(block.get(), rgb, bytes);
    m_pixels = std::move(block);
    m_width = width;
    m_height = height;
}

int CTextureItem::Load(const CString& path)
{
    if (path.IsEmpty()) return 0;
    // Four characters, dot included, taken from the stored path, so both tries use the same
    // decoder.
    const CString extension = path.Right(4);
    const CString local = VsLocalPathFromStored(path, CString());
    if (LoadFrom(local, extension)) return 1;
    // A GIF gets one try only; the folder beside the program is searched just for the other
    // formats.
    if (extension.CompareNoCase(u".GIF") == 0) return 0;
    const CString moved = BesideProgram(path);
    // When both paths are the same the first try has already failed, so the file is not decoded
    // twice.
    return !moved.IsEmpty() && moved != local && LoadFrom(moved, extension);
}

int CTextureItem::LoadFrom(const CString& localPath, const CString& extension)
{
    if (extension.CompareNoCase(u".GIF") == 0) {
        GifDecodeState state;
        int width = 0, height = 0;
        HGLOBAL block = ReadGif(&state, localPath.ToUtf8().c_str(), &width, &height, nullptr);
        if (!block) return 0;
        const BYTE* rgb = static_cast<const BYTE*>(GlobalLock(block));
        try {
            TakePixels(rgb, width, height);
        } catch (...) {
            // The decoded block belongs to this function, so it must also be freed when TakePixels
            // runs out of memory.
            GlobalUnlock(block);
            GlobalFree(block);
            throw;
        }
        GlobalUnlock(block);
        GlobalFree(block);
        return 1;
    }
    // Only the program's own extensions force PNG; with any other the type passed to the loader
    // stays unknown.
    int type = IS_TYPE_UNKNOWN;
    for (const char16_t* png : kPngExtensions) {
        if (extension.CompareNoCase(png) == 0) type = IS_TYPE_PNG;
    }
    CISImageEx image;
    if (image.LoadFile(localPath, type) != 0 || image.IsEmpty()) return 0;
    // Pictures read at 8 bits (palette) or with alpha are widened or narrowed to 24.
    if (image.bitCount != 24 && image.ConvertTo24() != 0) return 0;
    TakePixels(image.GetBits(), int(image.width), int(image.height));
    return 1;
}

int CTextureItem::SetFromPixels32(const BYTE* pixels, int width, int height)
{
    if (!pixels) return 0;
    if (width < 0 || height < 0) AfxThrowMemoryException();
    std::unique_ptr<BYTE[]> block = NewPixelBlock(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const BYTE* s = pixels + size_t(y) * size_t(width) * 4;
        // Rows are turned upside down: with height 3, source row 0 lands in row 2. Red and blue
        // change places and the fourth byte is dropped.
        BYTE* d = block.get() + size_t(height - 1 - y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, s += 4, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    m_pixels = std::move(block);
    m_width = width;
    m_height = height;
    return 1;
}

void CTextureItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int bytes = m_pixels ? int(ByteCount()) : 0;
        ar << m_name << m_width << m_height << bytes;
        if (bytes) ar.Write(m_pixels.get(), UINT(bytes));
        // Marker 0 announces the kind, and the closing -1 is the value the reader takes into end.
        ar << int(0) << m_kind << int(-1);
        return;
    }
    int width = 0, height = 0, bytes = 0;
    ar >> m_name >> width >> height >> bytes;
    // The block must be exactly the picture and lie inside the archive.
    if (width < 0 || height < 0 || bytes < 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Below 2^31 each, so the product of three fits 64 unsigned bits.
    const ULONGLONG expected = ULONGLONG(width) * ULONGLONG(height) * 3;
    // A 2 by 2 picture must state exactly 12 bytes.
    if (ULONGLONG(bytes) != expected ||
        ULONGLONG(bytes) > ar.BytesRemaining())
        AfxThrowArchiveException(CArchiveException::badSchema);
    m_width = width;
    m_height = height;
    if (bytes) {
        // The old block goes first, so the two are not held in memory together.
        m_pixels.reset();
        std::unique_ptr<BYTE[]> block = NewPixelBlock(size_t(bytes));
        ar.ReadExact(block.get(), size_t(bytes));
        m_pixels = std::move(block);
    }
    int marker = 0;
    ar >> marker;
    m_kind.Empty();
    // With a kind present, the closing number is read just to move the archive past the record;
    // its value is not checked.
    if (marker != -1) {
        int end = 0;
        ar >> m_kind >> end;
    }
    m_used = 1;
}
