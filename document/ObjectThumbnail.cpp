#include "document/ObjectThumbnail.h"

#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"
#include "raster/TwoPassData.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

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

// The objects over white with their coverage as alpha: where the render over
// black differs from the one over white, the ground showed through.
void SetCoverage(CDIBSection& overWhite, const CDIBSection& overBlack)
{
    const size_t count = size_t(overWhite.GetWidth()) * size_t(overWhite.GetHeight());
    BYTE* w = overWhite.GetBits();
    const BYTE* k = overBlack.GetBits();
    for (size_t i = 0; i < count; ++i, w += 4, k += 4) {
        const int through = (w[0] - k[0]) + (w[1] - k[1]) + (w[2] - k[2]);
        w[3] = BYTE(std::clamp(255 - through / 3, 0, 255));
    }
}

// The 32-bit image scaled to side x side and saved as a 32-bit BMP (B, G, R
// and the coverage, rows bottom-up), written beside and renamed over.
UINT SaveThumbnailWithCoverage(const CDIBSection& image, const CString& path, int side)
{
    CDIBSection small;
    small.Create(side, side);
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(image.GetBits(), UINT(image.GetWidth()),
                                                          UINT(image.GetHeight()), small.GetBits(), side, side);
    const uint32_t pixelBytes = uint32_t(side) * uint32_t(side) * 4;
    std::vector<BYTE> file(54 + size_t(pixelBytes), 0);
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = BYTE(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(side));
    put32(22, uint32_t(side));
    file[26] = 1;
    file[28] = 32;
    put32(34, pixelBytes);
    std::memcpy(file.data() + 54, small.GetBits(), pixelBytes);
    const std::string target = path.ToUtf8(), partial = target + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        if (!out) return IS_ERR_FILEWRITE;
    }
    return std::rename(partial.c_str(), target.c_str()) == 0 ? 0 : IS_ERR_FILEWRITE;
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
    if (!look.coverage) return SaveThumbnail(image, path, look.side);
    CDIBSection overBlack;
    overBlack.Create(r.Width(), r.Height());
    overBlack.Fill(0x000000, 255);
    for (CDrawObject* object : objects)
        doc.CompositeObject(overBlack, object, r.left, -r.top, r.Width(), r.Height(), r.Height());
    SetCoverage(image, overBlack);
    return SaveThumbnailWithCoverage(image, path, look.side);
}
