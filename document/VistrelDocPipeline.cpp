// The after-capture chain: the output image rebuilt from the raw capture by
// the steps the Options pane switches on, always from the raw capture, so a
// second run gives the same output.

#include "document/VistrelDoc.h"

#include "document/BumpLighting.h"
#include "document/CaptureSteps.h"
#include "document/DocumentApplicationServices.h"
#include "document/DocumentServices.h"
#include "platform/framework/Exceptions.h"
#include "platform/windowing/WaitCursor.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

// w x h x 3, or a memory exception past the limit of one picture.
size_t PictureBytes(int width, int height)
{
    const unsigned long long bytes = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 3ull;
    if (width < 1 || height < 1 || bytes > kMaxCapturePictureBytes) AfxThrowMemoryException();
    return static_cast<size_t>(bytes);
}

CResizePreset FirstEnabledPreset(const CVistrelDoc& d, bool& enabled)
{
    enabled = true;
    if (d.CaptureResize) return {d.ResizeType, d.ResizePercent, d.ResizeWidth, d.ResizeHeight, d.ResizeFilter};
    if (d.Resize2On) return {d.Resize2Type, d.Resize2Percent, d.Resize2Width, d.Resize2Height, d.Resize2Filter};
    if (d.Resize3On) return {d.Resize3Type, d.Resize3Percent, d.Resize3Width, d.Resize3Height, d.Resize3Filter};
    enabled = false;
    return {};
}

} // namespace

void CVistrelDoc::ApplyBumpLighting(BYTE* image, const BYTE* heightMap, int width, int height, double azimuth,
                                    double elevation, int depth, int strength, BOOL squared)
{
    ::ApplyBumpLighting(image, heightMap, width, height, azimuth, elevation, depth, strength, squared);
}

void CVistrelDoc::ProcessCaptureImage(CView* view)
{
    if (CaptureImage.empty() || CaptureWidth < 1 || CaptureHeight < 1 ||
        CaptureImage.size() < size_t(CaptureWidth) * size_t(CaptureHeight) * 3)
        return;
    bool outOfMemory = false;
    try {
        CWaitCursor wait;
        // 1. Tight crop: the working image is the raw capture or the part cut out of it.
        const BYTE* working = CaptureImage.data();
        int w = CaptureWidth, h = CaptureHeight;
        std::vector<BYTE> cropped;
        if (CaptureTightCrop) {
            const CRect keep = FindTightCrop(working, w, h);
            if (keep != CRect(0, 0, w, h)) {
                cropped.reserve(PictureBytes(keep.Width(), keep.Height()));
                const size_t rowBytes = size_t(keep.Width()) * 3;
                for (int y = 0; y < keep.Height(); ++y) {
                    const BYTE* row = working + (size_t(keep.top + y) * size_t(w) + size_t(keep.left)) * 3;
                    cropped.insert(cropped.end(), row, row + rowBytes);
                }
                working = cropped.data();
                w = keep.Width();
                h = keep.Height();
            }
        }

        // 2. Resize by the first enabled preset, or the working image as it is.
        // The previous output's memory is written over rather than fresh
        // memory zeroed first; what is left over serves the shadow.
        std::vector<BYTE> spare;
        spare.swap(OutputImage);
        bool resizing = false;
        const CResizePreset preset = FirstEnabledPreset(*this, resizing);
        const CSize size = resizing ? ResizedSize(preset, w, h) : CSize(w, h);
        std::vector<BYTE> output;
        if (size == CSize(w, h)) {
            if (!cropped.empty()) {
                output.swap(cropped);
            } else {
                output.swap(spare);
                output.assign(working, working + PictureBytes(w, h));
            }
        } else {
            output.swap(spare);
            output.resize(PictureBytes(size.cx, size.cy));
            ResampleRGB(working, w, h, output.data(), size.cx, size.cy, preset.filter != 0);
            w = size.cx;
            h = size.cy;
        }
        if (spare.empty()) spare.swap(cropped);
        cropped = std::vector<BYTE>();
        OutputImage.swap(output);
        OutputWidth = w;
        OutputHeight = h;
        OutputHeightBeforeNote = h;
        BYTE* pixels = OutputImage.data();

        // 3 to 5. Sharpen, detail, photo filters, in place.
        if (CaptureSharpen && SharpenValue >= 1) SharpenRGB(pixels, w, h, SharpenValue);
        if (CaptureDetail && DetailValue > 0) EnhanceDetailRGB(pixels, w, h, DetailValue);
        if (CapturePhotoFilter) {
            if (Gamma || Levels) DGamma = std::clamp(DGamma, 0.0, 10.0);
            CPhotoFilters filters;
            filters.autoLevel = AutoLevel;
            filters.gamma = Gamma;
            filters.dGamma = DGamma;
            filters.levels = Levels;
            filters.levels0 = Levels0;
            filters.levels255 = Levels255;
            filters.blackWhite = BlackWhite;
            filters.boost = Boost;
            filters.iBoost = IBoost;
            filters.contrast = Contrast;
            filters.iContrast = IContrast;
            filters.bright = Bright;
            filters.iBright = IBright;
            ApplyPhotoFilters(pixels, w, h, filters);
        }

        // 6 to 9. Feather, or buttonize and shadow; the border either way.
        if (CaptureFeather) FeatherRGB(pixels, w, h, CanvasColor);
        if (CaptureButtonize && !CaptureFeather) ButtonizeRGB(pixels, w, h);
        if (CaptureBorder) DrawBorderRGB(pixels, w, h);
        if (CaptureShadow && !CaptureFeather) {
            spare.resize(PictureBytes(w + 20, h + 20));
            AddDropShadowRGB(pixels, w, h, CanvasColor, spare.data());
            OutputImage.swap(spare);
            OutputWidth = w += 20;
            OutputHeight = h += 20;
        }

        // 10. The size without the note becomes the canvas.
        OutputHeightBeforeNote = h;
        CanvasSize = CSize(w, h);
    } catch (CException* e) {
        e->Delete();
        outOfMemory = true;
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (outOfMemory) {
        OutputImage.clear();
        OutputImage.shrink_to_fit();
        CMemoryException().ReportError();
        UpdateAllViews(nullptr);
        return;
    }

    // 11 to 13. The note, the clipboard, the views.
    if (QuickNoteOn) AddQuickNote(nullptr);
    if (GetDocumentServices().application->SendsCapturesToClipboard() && view) CopyOutputToClipboard(view);
    UpdateAllViews(nullptr);
}
