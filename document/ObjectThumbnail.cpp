#include "document/ObjectThumbnail.h"

#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"
#include "raster/TwoPassData.h"
#include "raster/TwoPassScale.h"

namespace {

constexpr int kObjectThumbnailMargin = 10;
constexpr int kSelectionThumbnailMargin = 4;
constexpr int kCheckerCells = 10;

// The 32-bit image scaled to side x side and saved as a 24-bit BMP.
UINT SaveThumbnail(const CDIBSection& image, const CString& path, int side)
{
    CDIBSection small;
    small.Create(side, side);
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(image.GetBits(), UINT(image.GetWidth()),
                                                          UINT(image.GetHeight()), small.GetBits(), side, side);
    // Top-down R, G, B from the bottom-up B, G, R, A rows; alpha dropped.
    std::vector<BYTE> rgb(size_t(side) * side * 3);
    for (int y = 0; y < side; ++y) {
        const BYTE* s = small.GetBits() + size_t(side - 1 - y) * side * 4;
        BYTE* d = rgb.data() + size_t(y) * side * 3;
        for (int x = 0; x < side; ++x, s += 4, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    CISImageEx picture;
    UINT error = picture.FromRGBBuffer(rgb.data(), side, side);
    if (error == 0)
        error = picture.SaveFile(path, IS_TYPE_BMP);
    return error;
}

// R made square about its centre, growing the shorter side.
CRect Squared(CRect r)
{
    if (r.Width() <= r.Height()) {
        const int d = (r.Height() - r.Width()) / 2;
        r.left -= d;
        r.right += d;
    } else {
        const int d = (r.Width() - r.Height()) / 2;
        r.top -= d;
        r.bottom += d;
    }
    return r;
}

} // namespace

UINT SaveObjectThumbnailFile(CVistrelDoc& doc, CDrawObject* object, const CString& path, bool checkerboard,
                             const ThumbnailLook& look)
{
    if (!object)
        return 0;
    CRect r = object->GetRedrawRect();
    r.InflateRect(kObjectThumbnailMargin, kObjectThumbnailMargin);
    r = Squared(r);
    if (r.Width() < 1 || r.Height() < 1)
        return 0;
    CDIBSection image;
    image.Create(r.Width(), r.Height());
    if (checkerboard) {
        image.FillChecker(kCheckerCells, kCheckerCells);
        // An opaque ground: over a clear one an object's own transparency
        // would blend with nothing and show as solid colour.
        image.FillAlpha(255);
    } else
        image.Fill(look.ground, 255);
    doc.CompositeObject(image, object, r.left, -r.top, r.Width(), r.Height(), r.Height());
    return SaveThumbnail(image, path, look.side);
}

UINT SaveObjectsThumbnailFile(CVistrelDoc& doc, const std::vector<CDrawObject*>& bounds,
                              const std::vector<CDrawObject*>& objects, const CString& path, const ThumbnailLook& look)
{
    if (bounds.empty())
        return 0;
    CRect r(0, 0, 0, 0);
    for (const CDrawObject* object : bounds)
        r |= object->GetFullBoundRectFrom(object->GetRedrawRect());
    r.InflateRect(kSelectionThumbnailMargin, kSelectionThumbnailMargin);
    r = Squared(r);
    if (r.Width() < 1 || r.Height() < 1)
        return 0;
    CDIBSection image;
    image.Create(r.Width(), r.Height());
    image.Fill(look.ground, 255);
    for (CDrawObject* object : objects)
        doc.CompositeObject(image, object, r.left, -r.top, r.Width(), r.Height(), r.Height());
    return SaveThumbnail(image, path, look.side);
}
