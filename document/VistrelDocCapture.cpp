// The capture entry points of the document (region, window, a preset
// rectangle, the quick crop of the raw capture), taking the overlay's pixels
// as the new capture, and the switch between capture and edit mode.

#include "document/CaptureOverlayServices.h"
#include "document/CaptureSwitchServices.h"
#include "document/DocumentExportServices.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Exceptions.h"
#include "raster/DIBSection.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

// A width x height x 3 buffer size, or 0 when the size is empty or does not
// fit in memory at all.
size_t RgbBytes(int width, int height)
{
    if (width < 1 || height < 1) return 0;
    const unsigned long long bytes = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 3ull;
    return bytes > static_cast<unsigned long long>(SIZE_MAX / 2) ? 0 : static_cast<size_t>(bytes);
}

CCaptureOverlaySetup CursorSetup(const CVistrelDoc& document)
{
    CCaptureOverlaySetup setup;
    setup.includeCursor = document.IncludeCursor;
    setup.cursorShadow = document.CursorShadow;
    setup.cursorRedGlow = document.CursorRedGlow;
    return setup;
}

// Runs the overlay; after OK the picked rectangle becomes the document's
// and the program's (not for a crop of the capture), then the pixels are
// taken and, in window mode, the window's text. FALSE after Cancel, and
// after a confirmation that brought no picture (Enter in window mode before
// any window was found): then nothing changes.
BOOL RunOverlay(CVistrelDoc& document, const CCaptureOverlaySetup& setup, bool keepRectangle)
{
    CCaptureOverlayResult result;
    if (GetDocumentServices().captureOverlay->Run(setup, result) != IDOK) return FALSE;
    const size_t bytes = RgbBytes(result.width, result.height);
    if (bytes == 0 || result.pixels.size() != bytes) return FALSE;
    if (keepRectangle) {
        document.CaptureRect = result.rect;
        SetRememberedCaptureRect(result.rect);
    }
    document.TakeCaptureImage(result.pixels, result.width, result.height);
    if (setup.windowMode && !result.windowText.IsEmpty()) document.SetCapturedText(result.windowText);
    return TRUE;
}

} // namespace

BOOL CVistrelDoc::CaptureRegion(BOOL zoom)
{
    CCaptureOverlaySetup setup = CursorSetup(*this);
    setup.zoom = zoom;
    return RunOverlay(*this, setup, true);
}

BOOL CVistrelDoc::CaptureWindow()
{
    CCaptureOverlaySetup setup = CursorSetup(*this);
    setup.windowMode = TRUE;
    setup.maskWindow = MaskWindowCapture;
    return RunOverlay(*this, setup, true);
}

BOOL CVistrelDoc::CapturePresetRect()
{
    CCaptureOverlaySetup setup = CursorSetup(*this);
    if (CaptureRect.IsRectEmpty()) CaptureRect = GetRememberedCaptureRect();
    setup.presetRect = CaptureRect;
    return RunOverlay(*this, setup, true);
}

BOOL CVistrelDoc::QuickCrop()
{
    if (CaptureImage.empty()) return FALSE;
    CCaptureOverlaySetup setup;
    setup.image = CaptureImage.data();
    setup.imageWidth = CaptureWidth;
    setup.imageHeight = CaptureHeight;
    return RunOverlay(*this, setup, false);
}

void CVistrelDoc::TakeCaptureImage(std::vector<BYTE>& rgb, int width, int height)
{
    CapturedText.Empty();
    const size_t bytes = RgbBytes(width, height);
    // Pixels that do not match their size are no picture: nothing is taken.
    const bool hasPixels = bytes != 0 && rgb.size() == bytes;
    if (EditMode) {
        if (hasPixels) GetDocumentServices().captureSwitch->InsertCaptureObject(*this, rgb.data(), width, height);
        return;
    }
    if (hasPixels) {
        OutputImage.clear();
        OutputWidth = OutputHeight = 0;
        CaptureImage.clear();
        CaptureImage.swap(rgb);
        ClearDrawing();
        QuickNoteOn = 0;
        CaptureWidth = width;
        CaptureHeight = height;
    }
    UpdateAllViews(nullptr);
}

void CVistrelDoc::SetCaptureImage(const BYTE* rgb, int width, int height)
{
    const size_t bytes = RgbBytes(width, height);
    if (!rgb || bytes == 0) return;
    // The capture's own pixels given again are copied before it is freed.
    const bool own = !CaptureImage.empty() && rgb >= CaptureImage.data() && rgb < CaptureImage.data() + CaptureImage.size();
    std::vector<BYTE> copy;
    try {
        if (own) copy.assign(rgb, rgb + bytes);
        OutputImage.clear();
        OutputWidth = OutputHeight = 0;
        CaptureImage.clear();
        CaptureImage.shrink_to_fit();
        CaptureWidth = CaptureHeight = 0;
        if (own)
            CaptureImage.swap(copy);
        else
            CaptureImage.assign(rgb, rgb + bytes);
    } catch (const std::bad_alloc&) {
        CaptureImage.clear();
        CaptureWidth = CaptureHeight = 0;
        CMemoryException().ReportError();
        return;
    }
    ClearDrawing();
    QuickNoteOn = 0;
    CaptureWidth = width;
    CaptureHeight = height;
    ProcessCaptureImage(GetDocumentServices().captureSwitch->ActiveView(*this));
    GetDocumentServices().captureSwitch->RefitActiveView(*this);
    UpdateAllViews(nullptr);
}

void CVistrelDoc::SetCapturedText(const CString& text)
{
    CString converted;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const TCHAR c = text[i];
        if (c == u'\n' && (i == 0 || text[i - 1] != u'\r')) converted += u'\r';
        converted += c;
    }
    CapturedText = converted;
}

void CVistrelDoc::ToggleEditMode()
{
    IDocumentShellServices& shell = *GetDocumentServices().shell;
    if (AnimationMode) GetDocumentServices().exports->StopPlayback(*this);
    if (!EditMode) {
        if (CaptureImage.empty()) {
            CaptureCanvas = 1;
        } else if (Objects.empty()) {
            CDrawObject* object = InsertNewObject();
            if (StaticCanvasSize && FixedFrame.Width() > 0 && FixedFrame.Height() > 0)
                CanvasSize = CSize(FixedFrame.Width(), FixedFrame.Height());
            if (!object->SetFromRGBPixels(CaptureImage.data(), CaptureWidth, CaptureHeight)) RemoveObject(object);
        }
        EditMode = 1;
        // The canvas takes the drawing's size, not the last output's.
        FitCanvasToObjects();
        GetDocumentServices().captureSwitch->RefitActiveView(*this);
        if (AnimationMode) shell.ShowTimelinePane();
        shell.EditModeChanged(*this);
        UpdateAllViews(nullptr);
        return;
    }

    if (AnimationMode) shell.HideTimelinePane();
    if (!FixedFrameOn) FitCanvasToObjects();
    CDIBSection rendering;
    RenderToBitmap(rendering, FALSE, CanvasColor);
    OutputImage.clear();
    OutputWidth = OutputHeight = 0;
    CaptureImage.clear();
    CaptureWidth = CaptureHeight = 0;
    const int width = rendering.GetWidth();
    const int height = rendering.GetHeight();
    const size_t bytes = RgbBytes(width, height);
    if (!Objects.empty() && bytes != 0 && rendering.GetBits()) {
        try {
            CaptureImage.resize(bytes);
        } catch (const std::bad_alloc&) {
            CaptureImage.clear();
            CMemoryException().ReportError();
            return;
        }
        // The rendering is bottom-up B, G, R, A; the capture top-down R, G, B.
        const BYTE* bits = rendering.GetBits();
        for (int y = 0; y < height; ++y) {
            const BYTE* s = bits + size_t(height - 1 - y) * size_t(width) * 4;
            BYTE* d = CaptureImage.data() + size_t(y) * size_t(width) * 3;
            for (int x = 0; x < width; ++x, s += 4, d += 3) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
        CaptureWidth = width;
        CaptureHeight = height;
    }
    EditMode = 0;
    shell.EditModeChanged(*this);
    ProcessCaptureImage(GetDocumentServices().captureSwitch->ActiveView(*this));
    GetDocumentServices().captureSwitch->RefitActiveView(*this);
    UpdateAllViews(nullptr);
}
