#include "raster/ImageStoreLoad.h"

#include "platform/imaging/KitJpegRows.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

namespace {

// The store's rows for the JPEG reader: top row y is the store's row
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

UINT LoadJpegIntoStore(const CString& path, CDIBSection& store)
{
    HISSRC source = _is6_OpenFileSourceW(path);
    if (!source) return _is6_GetLastError();
    CDIBSection loaded;
    StoreRows rows{&loaded};
    KitRowTarget target;
    target.prepare = StoreRows::Prepare;
    target.row = StoreRows::Row;
    target.context = &rows;
    const BOOL read = _is6_ReadJPGRows(source, &target, nullptr, nullptr);
    const UINT result = _is6_GetLastError();
    _is6_CloseSource(source);
    if (!read) return result != IS_ERR_OK ? result : IS_ERR_BADJPG;
    store.Swap(loaded);
    return IS_ERR_OK;
}

} // namespace

UINT LoadImageFileIntoStore(const CString& path, CDIBSection& store)
{
    if (path.IsEmpty()) return IS_ERR_FILEOPEN;
    const int type = CISImageEx::GuessImageFileType(path);
    if (type == IS_TYPE_UNKNOWN) return IS_ERR_BADPARAM;
    // A JPEG holds no alpha: grey or colour, it comes in opaque.
    if (type == IS_TYPE_JPEG || type == IS_TYPE_JPEG_GREY) return LoadJpegIntoStore(path, store);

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
