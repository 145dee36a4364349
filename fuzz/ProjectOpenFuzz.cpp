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
        std::abort();
    if (!opened) return 0;
    try {
        CDIBSection drawing;
        doc.RenderToBitmap(drawing, FALSE, doc.GetCanvasColor());
        if (!drawing.IsEmpty() && (drawing.GetWidth() != canvas.cx || drawing.GetHeight() != canvas.cy)) std::abort();
    } catch (CException* e) {
        // The render limits of the target end an input as damaged data.
        e->Delete();
    }
    return 0;
}
