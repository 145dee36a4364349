#include "raster/ImageStoreLoad.h"

#include "platform/imaging/KitJpegRows.h"
#include "platform/imaging/KitPngRows.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

#include <sys/stat.h>

namespace {

// The store's rows for the row readers: top row y is the store's row
// height - 1 - y, as the store keeps the bottom row first.
struct StoreRows {
    CDIBSection* store;

    static BOOL Prepare(void* context, UINT width, UINT height)
    {
        CDIBSection& store = *static_cast<StoreRows*>(context)->store;
        // The decoder writes every byte, so the store is not cleared first.
        // Nothing may be thrown through the decoder's C frames.
        try {
            store.CreateUncleared(int(width), int(height));
        } catch (CMemoryException* e) {
            e->Delete();
            return FALSE;
        }
        return TRUE;
    }
    static BYTE* Row(void* context, UINT y)
    {
        CDIBSection& store = *static_cast<StoreRows*>(context)->store;
        return store.GetBits() + (size_t(store.GetHeight()) - 1 - y) * size_t(store.GetWidth()) * 4;
    }
};

typedef BOOL (*RowReader)(HISSRC, const KitRowTarget*, UINT*, UINT*);

UINT LoadRowsIntoStore(const CString& path, RowReader read, UINT failure, CDIBSection& store)
{
    HISSRC source = _is6_OpenFileSourceW(path);
    if (!source) return _is6_GetLastError();
    CDIBSection loaded;
    StoreRows rows{&loaded};
    KitRowTarget target;
    target.prepare = StoreRows::Prepare;
    target.row = StoreRows::Row;
    target.context = &rows;
    const BOOL done = read(source, &target, nullptr, nullptr);
    const UINT result = _is6_GetLastError();
    _is6_CloseSource(source);
    if (!done) return result != IS_ERR_OK ? result : failure;
    store.Swap(loaded);
    return IS_ERR_OK;
}

// Whether the file's first bytes are those of a format the kit knows,
// whatever its name says.
bool HoldsAKnownPicture(const CString& path)
{
    HISSRC source = _is6_OpenFileSourceW(path);
    if (!source) return false;
    const UINT guess = _is6_GuessFileType(source, path);
    _is6_CloseSource(source);
    return guess != IS6_FILETYPE_UNKNOWN;
}

} // namespace

UINT LoadImageFileIntoStore(const CString& path, CDIBSection& store)
{
    if (path.IsEmpty()) return IS_ERR_FILEOPEN;
    const int type = CISImageEx::GuessImageFileType(path);
    if (type == IS_TYPE_UNKNOWN) return IS_ERR_BADPARAM;
    // A JPEG holds no alpha: grey or colour, it comes in opaque.
    if (type == IS_TYPE_JPEG || type == IS_TYPE_JPEG_GREY)
        return LoadRowsIntoStore(path, _is6_ReadJPGRows, IS_ERR_BADJPG, store);
    // Colour, grey with alpha and 16-bit PNGs load at 32 bits anyway: they go
    // straight into the store too. Palette and narrow grey ones take the 8-bit
    // load below, which leaves a palette's transparency out.
    if (type == IS_TYPE_PNG || type == IS_TYPE_PNG_RGBA)
        return LoadRowsIntoStore(path, _is6_ReadPNGRows, IS_ERR_BADPNG, store);

    CISImageEx image;
    image.keepAlpha = true;
    UINT result = image.LoadFile(path, type);
    if (result != IS_ERR_OK) return result;
    if (image.IsEmpty()) return IS_ERR_BADPARAM;
    const int width = int(image.width), height = int(image.height);
    CDIBSection loaded;
    // 24-bit pixels carry no alpha, whatever the load was told to keep; a
    // picture without alpha goes over in one pass, never through a 32-bit copy.
    if (image.HasAlpha() && image.bitCount != 24) {
        if ((result = image.ConvertTo32()) != IS_ERR_OK) return result;
        loaded.CreateFromRGBA(image.GetRGBABits(), width, height);
    } else {
        if ((result = image.ConvertTo24()) != IS_ERR_OK) return result;
        loaded.CreateFromRGB24(image.GetBits(), width, height);
    }
    if (loaded.IsEmpty()) return IS_ERR_MEM;
    store.Swap(loaded);
    return IS_ERR_OK;
}

CString DescribeImageLoadFailure(const CString& path, UINT result)
{
    CString what;
    struct stat status{};
    if (path.IsEmpty() || stat(path.ToUtf8().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        what = u"the file is missing.";
    } else if (status.st_size == 0) {
        what = u"the file is empty.";
    } else {
        switch (result) {
        case IS_ERR_FILEOPEN: what = u"the file cannot be read."; break;
        case IS_ERR_BADPARAM: what = u"it is not a picture in a format this program reads."; break;
        case IS_ERR_UNSUPPORTED: what = u"this kind of picture cannot be read here."; break;
        case IS_ERR_MEM:
        case IS_ERR_CREATEDIB:
        case IS_ERR_CREATEBITMAP: what = u"the picture is too large to open."; break;
        default:
            what = HoldsAKnownPicture(path) ? u"the file is damaged or cut short."
                                            : u"it is not a picture in a format this program reads.";
            break;
        }
    }
    CString text;
    text.Format(u"Cannot open the picture \"%s\": %s", path.GetString(), what.GetString());
    return text;
}
