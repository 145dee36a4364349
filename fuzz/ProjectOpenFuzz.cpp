// libFuzzer target for the document's open road: arbitrary bytes as a
// project file opened through OnOpenDocument (the framework's read, the
// password and caller steps, the canvas range). Whatever the bytes, the
// canvas ends within 1..4000 on both sides and the drawing renders without
// aborting. Message boxes answer at once. Build and run as
// fuzz/ProjectFileFuzz.cpp describes, with the target fuzz_ProjectOpenFuzz.

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProjectLoading.h"

#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "raster/DIBSection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PrepareProjectLoading();
    static fuzz::InputFile input;
    if (!input.Write(data, size)) return 0;
    GetVistrelApp()->m_TextureBank.RemoveAll();
    CVistrelDoc doc;
    doc.EditMode = 1;
    const BOOL opened = doc.OnOpenDocument(CString::FromUtf8(input.Path()));
    const CSize canvas = doc.GetCanvasSize();
    if (canvas.cx < 1 || canvas.cx > CVistrelDoc::kMaxCanvasSide || canvas.cy < 1 ||
        canvas.cy > CVistrelDoc::kMaxCanvasSide)
        fuzz::Finding("the canvas left its range");
    if (!opened) return 0;
    // A fixed frame renders the frame's part of the drawing, which may reach
    // past the canvas; a frame past the render cap is too slow to check.
    const bool framed = doc.FixedFrameOn || doc.AnimationFrameFlag;
    const CSize expected = framed ? CSize(doc.FixedFrame.Width(), doc.FixedFrame.Height()) : canvas;
    if (double(expected.cx) * double(expected.cy) > double(fuzz::kMaxRenderPixels)) return 0;
    try {
        CDIBSection drawing;
        doc.RenderToBitmap(drawing, FALSE, doc.GetCanvasColor());
        if (!drawing.IsEmpty() && (drawing.GetWidth() != expected.cx || drawing.GetHeight() != expected.cy))
            fuzz::Finding("the drawing rendered at another size than its canvas or frame");
    } catch (CException* e) {
        // The render limits of the target end an input as damaged data.
        e->Delete();
    }
    return 0;
}
