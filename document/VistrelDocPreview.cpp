// The 120 x 120 preview a project file carries: the drawing on its canvas
// colour, shrunk to fit (never enlarged), sharpened, centred on grey.

#include "document/VistrelDoc.h"

#include "raster/TwoPassScale.h"

#include <cstring>

namespace {

constexpr BYTE kPreviewGrey = 128;

// The drawing in its canvas: every visible object's rendered image over the
// canvas colour, in drawing order. Lenses and painterly passes are the
// drawing renderer's; this is the plain composite of what the objects show.
void ComposeDrawing(const std::vector<std::unique_ptr<CDrawObject>>& objects, CDIBSection& canvas, int width,
                    int height, COLORREF colour)
{
    canvas.Create(width, height);
    canvas.FillOpaque(colour);
    for (const auto& object : objects) {
        if (object->Hidden || object->RenderedImage.IsEmpty()) continue;
        const CRect outer = object->GetOuterRect();
        const int bottomUpY = height - (outer.top + object->RenderedImage.GetHeight());
        canvas.BlendFrom(&object->RenderedImage, outer.left, bottomUpY, object->MixingMode);
    }
}

} // namespace

void CVistrelDoc::MakePreview(BYTE* buffer)
{
    std::memset(buffer, kPreviewGrey, kPreviewBytes);
    const CSize canvasSize = GetCanvasSize();
    const int width = canvasSize.cx, height = canvasSize.cy;
    if (width <= 0 || height <= 0) return;

    CDIBSection drawing;
    ComposeDrawing(Objects, drawing, width, height, CanvasColor);
    int previewWidth = width, previewHeight = height;
    CDIBSection small;
    if (width > kPreviewSide || height > kPreviewSide) {
        const double factor = std::max(width / double(kPreviewSide), height / double(kPreviewSide));
        previewWidth = std::max(1, static_cast<int>(width / factor));
        previewHeight = std::max(1, static_cast<int>(height / factor));
        small.Create(previewWidth, previewHeight);
        using Pixel = CDataRGBA_UBYTE::Element;
        C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(
            reinterpret_cast<const Pixel*>(drawing.GetBits()), UINT(width), UINT(height),
            reinterpret_cast<Pixel*>(small.GetBits()), UINT(previewWidth), UINT(previewHeight));
    } else {
        small.CopyFrom(&drawing);
    }
    small.Sharpen(40);

    const int left = (kPreviewSide - previewWidth) / 2;
    const int top = (kPreviewSide - previewHeight) / 2;
    const BYTE* bits = small.GetBits();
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
