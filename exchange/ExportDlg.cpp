// CExportDlg: its settings, the export source built from the document, and
// the output sharpening.

#include "exchange/ExportDlg.h"

#include "animation/UserDiffData.h"
#include "exchange/ExchangeDocumentServices.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/imaging/KitOperations.h"
#include "raster/DIBSection.h"

#include <algorithm>
#include <cstring>

namespace {

// The kit's unsharp mask stands for the sharpening of the export: a small
// radius and no threshold, so the slider's level alone sets the strength.
constexpr double kSharpenRadius = 1.0;
constexpr UINT kSharpenThreshold = 0;
constexpr UINT kColourChannels = 7;

} // namespace

CString CExportDlg::MeasureFilePath()
{
    CUserDiffData store(u"Vistrel5", u"exporttemp");
    return VsJoinPath(store.CreateUserFolder(), u"export.tmp");
}

// Builds the source from a rendered drawing, or failing that from the capture's output picture.
// Both branches fill local buffers and move them into the members at the end, so an early return
// or a failed allocation leaves the previous source and its size as they were.
void CExportDlg::PrepareSource()
{
    if (!Document) return;
    const bool maskOnly = Settings.AlphaMaskOnly != 0;
    // One source pixel: its colour, or with "Alpha Mask Only" its alpha (negated with "Negative Mask") as grey.
    auto put = [&](BYTE* out, BYTE red, BYTE green, BYTE blue, BYTE alpha) {
        if (maskOnly) {
            out[0] = out[1] = out[2] = Settings.NegativeMask ? BYTE(255 - alpha) : alpha;
        } else {
            out[0] = red;
            out[1] = green;
            out[2] = blue;
        }
    };
    int outputWidth = 0, outputHeight = 0;
    if (Document->ExportsDrawing()) {
        CDIBSection image;
        // The mask is taken from the render's alpha, so "Alpha Mask Only" needs a transparent
        // render whatever the format, JPEG included.
        const BOOL transparent = Settings.FormatIndex == kExportPngTransparent || maskOnly;
        Document->RenderDrawingForExport(image, transparent, Settings.BackgroundColour);
        const int w = image.GetWidth(), h = image.GetHeight();
        if (image.IsEmpty() || w <= 0 || h <= 0) return;
        VsPixelBuffer rgb(size_t(w) * size_t(h) * 3), mask(size_t(w) * size_t(h));
        if (!rgb || !mask) AfxThrowMemoryException();
        // The render is bottom-up B, G, R, A; the source top-down.
        for (int y = 0; y < h; ++y) {
            // Rows are read from the last to the first: with h = 100, output row 0 comes from
            // stored row 99 and output row 99 from stored row 0.
            const BYTE* in = image.GetBits() + size_t(h - 1 - y) * size_t(w) * 4;
            BYTE* out = rgb.Data() + size_t(y) * size_t(w) * 3;
            BYTE* alpha = mask.Data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x, in += 4, out += 3) {
                alpha[x] = in[3];
                put(out, in[2], in[1], in[0], in[3]);
            }
        }
        SourceRGB = std::move(rgb);
        SourceMask = std::move(mask);
        SourceWidth = w;
        SourceHeight = h;
    } else if (const std::vector<BYTE>* output = Document->ExportOutputPicture(outputWidth, outputHeight)) {
        const int w = outputWidth, h = outputHeight;
        const size_t count = w > 0 && h > 0 ? size_t(w) * size_t(h) : 0;
        // The picture must hold three bytes a pixel: 10 × 10 needs at least 300 bytes, and a
        // shorter one is refused before anything is read from it.
        if (count == 0 || output->size() < count * 3) return;
        VsPixelBuffer rgb(count * 3), mask(count);
        if (!rgb || !mask) AfxThrowMemoryException();
        const BYTE red = GetRValue(Settings.BackgroundColour), green = GetGValue(Settings.BackgroundColour),
                   blue = GetBValue(Settings.BackgroundColour);
        const BYTE* in = output->data();
        for (size_t i = 0; i < count; ++i) {
            const BYTE* p = in + 3 * i;
            // The picture has no alpha of its own, so one is derived: a pixel that equals the
            // background in all three channels gets 0, and one that differs in a single channel
            // gets 255.
            const BYTE alpha = p[0] == red && p[1] == green && p[2] == blue ? 0 : 255;
            mask.Data()[i] = alpha;
            put(rgb.Data() + 3 * i, p[0], p[1], p[2], alpha);
        }
        SourceRGB = std::move(rgb);
        SourceMask = std::move(mask);
        SourceWidth = w;
        SourceHeight = h;
    } else {
        return;
    }
    // The correction is written into the buffer just built from the document, so repeated calls do
    // not stack it. With "Alpha Mask Only" it acts on the grey of the mask.
    if (Settings.UseColourCorrection) ColourTables.ApplyChannelsToRGB24(SourceRGB.Data(), SourceWidth, SourceHeight);
}

void CExportDlg::SharpenOutput(BYTE* rgb, int width, int height) const
{
    if (Settings.SharpenSlider <= 0 || !rgb || width <= 0 || height <= 0) return;
    const size_t bytes = size_t(width) * size_t(height) * 3;
    // The filter writes to a second buffer, which is copied back only on success; if it fails, the
    // caller's pixels stay unsharpened.
    VsPixelBuffer copy(bytes);
    if (!copy) AfxThrowMemoryException();
    // Maps the slider's 0 to 100 onto 0 to 0.5: position 50 gives a level of 0.25.
    const double level = Settings.SharpenSlider * 0.5 / 100;
    const UINT stride = UINT(width) * 3;
    if (_is6_UnsharpMaskImage(rgb, UINT(width), UINT(height), 3, stride, copy.Data(), stride, kSharpenThreshold,
                              level, kSharpenRadius, kColourChannels))
        std::memcpy(rgb, copy.Data(), bytes);
}
