// The 120 x 120 preview a project file carries: the drawing on its canvas
// colour, shrunk to fit (never enlarged), sharpened, centred on grey.

#include "document/VistrelDoc.h"

#include "platform/framework/Exceptions.h"
#include "raster/TwoPassScale.h"

#include <algorithm>

#include <cstring>

namespace {
constexpr BYTE kPreviewGrey = 128;
} // namespace

void CVistrelDoc::MakePreview(BYTE* buffer)
{
    std::memset(buffer, kPreviewGrey, kPreviewBytes);
    const CSize canvasSize = GetCanvasSize();
    if (canvasSize.cx <= 0 || canvasSize.cy <= 0) return;

    CDIBSection drawing, small;
    CDIBSection* image = &drawing;
    try {
        RenderToBitmap(drawing, FALSE, CanvasColor);
        if (drawing.IsEmpty()) return;
        const int width = drawing.GetWidth(), height = drawing.GetHeight();
        if (width > kPreviewSide || height > kPreviewSide) {
            const double factor = std::max(width / double(kPreviewSide), height / double(kPreviewSide));
            small.Create(std::max(1, static_cast<int>(width / factor)), std::max(1, static_cast<int>(height / factor)));
            C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(drawing.GetBits(), UINT(width), UINT(height),
                                                                 small.GetBits(), UINT(small.GetWidth()),
                                                                 UINT(small.GetHeight()));
            image = &small;
        }
    } catch (CMemoryException* e) {
        // A canvas too large to compose keeps the grey field: the save goes on without a picture.
        e->Delete();
        return;
    }
    image->Sharpen(40);

    const int previewWidth = image->GetWidth(), previewHeight = image->GetHeight();
    const int left = (kPreviewSide - previewWidth) / 2;
    const int top = (kPreviewSide - previewHeight) / 2;
    const BYTE* bits = image->GetBits();
    for (int row = 0; row < previewHeight; ++row) {
        // The image store keeps its bottom row first.
        const BYTE* source = bits + size_t(previewHeight - 1 - row) * size_t(previewWidth) * 4;
        BYTE* target = buffer + (size_t(top + row) * kPreviewSide + size_t(left)) * 3;
        for (int x = 0; x < previewWidth; ++x, source += 4, target += 3) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
}
