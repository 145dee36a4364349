// The canvas view's clipboard in a 1920 x 1080 view, through the platform's
// clipboard: copy and paste of 50 objects (shapes and texts of 200 to 400
// pixels) until the pasted drawing is painted; a 12-megapixel photograph put
// on the clipboard by another program as PNG pasted until shown; Copy As Bitmap of a
// 50-object selection covering the view.
//   QT_QPA_PLATFORM=offscreen bench_ViewClipboard
#include "bench/CanvasDrawing.h"
#include "bench/PhotoPicture.h"
#include "document/DocumentClipboardServices.h"
#include "platform/desktop/Clipboard.h"
#include "platform/imaging/KitFiles.h"
#include "view/ClipboardObjects.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CDrawObject> Piece(int k, int x, int y)
{
    auto o = std::make_unique<CDrawObject>();
    const int size = 200 + (k * 37) % 201;
    if (k % 3 == 2) {
        o->Type = OBJ_POLYNOME;
        o->SubType = OBJ_POLYNOME_TEXT;
        o->Polynome.AddNode(0, 0, NODE_START);
        o->Polynome.AddNode(1000, 200, NODE_LINE);
        o->Polynome.AddNode(300, 1000, NODE_LINE_CLOSE);
        o->Text = u"Quarterly figures";
    } else {
        o->Type = OBJ_BEZIER;
        if (k % 2)
            o->Bezier.MakeEllipse();
        else
            o->Bezier.MakeRectangle();
    }
    o->Box.Set(x, y, size, size * 2 / 3, 0);
    o->FillColor = RGB(40 + k * 4, 200 - k * 3, 90);
    o->SetSize(size, size * 2 / 3);
    return o;
}

// The shared 1920 x 1080 view, its drawing replaced by the 50 pieces.
struct ClipboardFixture : CanvasDrawing {
    std::vector<CDrawObject*> pieces;

    ClipboardFixture() : CanvasDrawing(1)
    {
        doc->UndoLevels = 2;
        doc->Objects.clear();
        for (int k = 0; k < 50; ++k) {
            doc->Objects.push_back(Piece(k, (k * 173) % 1500, (k * 97) % 700));
            pieces.push_back(doc->Objects.back().get());
        }
        Reset();
    }
    // Back to the 50 pieces, selected.
    void Reset()
    {
        doc->Objects.resize(pieces.size());
        doc->UndoList.clear();
        doc->UpdateAllViews(nullptr);
        view->SelectObjects(pieces);
        view->UpdateWindow();
    }
};

ClipboardFixture& Drawing()
{
    static ClipboardFixture* fixture = new ClipboardFixture;
    return *fixture;
}

void CopyPaste50Objects(benchmark::State& state)
{
    ClipboardFixture& f = Drawing();
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        f.view->OnEditCopy();
        f.view->OnEditPaste();
        f.view->UpdateWindow();
    }
    state.counters["objects"] = double(f.doc->Objects.size());
    f.Reset();
}
BENCHMARK(CopyPaste50Objects)->Unit(benchmark::kMillisecond);

void Paste12MegapixelPng(benchmark::State& state)
{
    ClipboardFixture& f = Drawing();
    // Another program's picture: a 4000 x 3000 photograph with alpha, as PNG
    // bytes. Its noise and detail keep the PNG as large as a photograph's
    // (about 21 MB with its alpha), so the decode does a photograph's work.
    constexpr UINT kW = bench::kPhotoWidth, kH = bench::kPhotoHeight;
    std::vector<BYTE> rgba = bench::PhotoPicture(4);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 200;
    // Room for deflate's stored blocks, should the pixels not compress.
    std::vector<BYTE> png(rgba.size() + rgba.size() / 100 + 65536);
    HISDEST dest = _is6_OpenMemoryDest(png.data(), UINT(png.size()), 0);
    const UINT bytes = _is6_WritePNG(dest, rgba.data(), kW, kH, kW * 4, 8, 0, nullptr, IS6_PNG_RGBA, 0.0, nullptr, 0);
    _is6_CloseDest(dest);
    if (bytes == 0) {
        state.SkipWithError("the PNG was not written");
        return;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(block), png.data(), bytes);
    GlobalUnlock(block);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(PngClipboardFormat(), block);
    CloseClipboard();
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        f.view->ClearSelection();
        state.ResumeTiming();
        f.view->OnEditPaste();
        f.view->UpdateWindow();
    }
    state.counters["png_MB"] = bytes / 1e6;
    f.Reset();
}
BENCHMARK(Paste12MegapixelPng)->Unit(benchmark::kMillisecond);

void CopyAsBitmap50Objects(benchmark::State& state)
{
    ClipboardFixture& f = Drawing();
    f.Reset();
    CDIBSection image;
    ClipboardObjects(*f.view).RenderCopiedObjects(image);
    for (auto _ : state)
        f.view->OnCopyAsBitmap();
    state.counters["width"] = image.GetWidth();
    state.counters["height"] = image.GetHeight();
}
BENCHMARK(CopyAsBitmap50Objects)->Unit(benchmark::kMillisecond);

}  // namespace
