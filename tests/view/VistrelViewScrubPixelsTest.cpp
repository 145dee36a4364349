// CVistrelView: what the canvas shows at each frame of a scrub over shapes and
// pictures whose place, size, colour and opacity are animated, forwards and
// back, pinned to the pixels it has always shown.

#include "ViewFixture.h"

#include "animation/AnimTimeline.h"
#include "document/DrawingFixture.h"
#include "platform/framework/WorkerPool.h"
#include "platform/windowing/WindowImage.h"

#include <cstdint>
#include <vector>

namespace vistrel_view_scrub_pixels_test {

using drawingtest::Shape;

// A gradient picture of w x h, its right third half transparent.
std::unique_ptr<CDrawObject> Picture(int x, int y, int w, int h)
{
    auto o = doctest::BitmapObject(x, y, w, h);
    BYTE* bits = o->Bitmap.GetBits();
    for (int row = 0; row < h; ++row)
        for (int col = 2 * w / 3; col < w; ++col)
            bits[(size_t(row) * w + col) * 4 + 3] = 128;
    return o;
}

class ScrubPixelsTest : public viewtest::ViewFixture {
protected:
    void PrepareDocument(CVistrelDoc& document) override
    {
        document.EditMode = 1;
        document.CanvasSize = CSize(560, 360);
        document.CanvasColor = RGB(250, 245, 235);
        document.AnimationMode = 1;
    }
    // Five keyframes in each lane, 8 frames apart: the objects drift, grow
    // and shrink, change colour and fade.
    void Animate(CDrawObject* object)
    {
        const int lanes[] = {LANE_MOTION, LANE_SIZE, LANE_COLOR, LANE_OPACITY};
        const CRect start = object->GetOuterRect();
        const COLORREF colour = object->FillColor;
        view->AddObjectKeyframe(object, 0, LANE_MOTION);
        for (int lane : lanes)
            doc->Timeline.EnableLane(object->TimelineTrackId, lane, TRUE);
        for (int k = 0; k < 5; ++k) {
            const int w = start.Width() + (k % 3) * 13, h = start.Height() + (k % 3) * 9;
            object->Box.Set(start.left + k * 11, start.top + (k % 2) * 17, w, h, 0);
            object->SetSize(w, h);
            object->FillColor = RGB((GetRValue(colour) + 40 * k) % 256, GetGValue(colour), GetBValue(colour));
            object->GlobalOpacity = 100 - 15 * k;
            for (int lane : lanes)
                view->StoreKeyframe(object, k * 8, lane);
        }
    }
    // FNV-1a of the canvas as the window shows it.
    std::uint64_t ShownCanvas()
    {
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(VsGrabWindowImage(view->m_hWnd, pixels, width, height));
        const CPoint origin = view->CanvasToDevicePoint(CPoint(0, 0));
        std::uint64_t hash = 1469598103934665603ull;
        for (int y = std::max(0, origin.y); y < std::min(height, origin.y + doc->CanvasSize.cy); ++y) {
            for (int x = std::max(0, origin.x); x < std::min(width, origin.x + doc->CanvasSize.cx); ++x) {
                hash ^= pixels[size_t(y) * width + x] & 0xFFFFFF;
                hash *= 1099511628211ull;
            }
        }
        return hash;
    }
};

TEST_F(ScrubPixelsTest, EachFrameOfAScrubForwardsAndBackShowsThePixelsItAlwaysHas)
{
    Animate(Add(Shape(20, 30, 110, 80, RGB(200, 30, 30))));
    Animate(Add(Shape(150, 40, 90, 120, RGB(30, 160, 40), true)));
    Animate(Add(Picture(60, 150, 128, 96)));
    Animate(Add(Shape(250, 160, 140, 100, RGB(20, 60, 200), true)));
    Animate(Add(Picture(330, 40, 100, 140)));
    std::vector<int> frames;
    for (int f = 0; f <= 33; ++f)
        frames.push_back(f);
    for (int f = 31; f >= 0; f -= 3)
        frames.push_back(f);
    // The same pixels however many threads render the objects side by side.
    std::vector<std::vector<std::uint64_t>> runs;
    for (int threads : {0, 1, 3}) {
        CWorkerPool::Shared().SetThreadCount(threads);
        // Each run starts where the animation left the objects: at its last keyframe.
        if (!runs.empty())
            view->GoToFrame(32, 1);
        runs.emplace_back();
        for (int frame : frames) {
            view->GoToFrame(frame, 1);
            runs.back().push_back(ShownCanvas());
        }
    }
    CWorkerPool::Shared().SetThreadCount(0);
    const std::vector<std::uint64_t>& shown = runs.front();
    // What the canvas has always shown at each step.
    const std::vector<std::uint64_t> pinned = {
        0x1b05466006ea57abull, 0xb28be821197b5d95ull, 0xff28e7433c1f5946ull,
        0x796dcbe1b11eeab6ull, 0xbec8b79da183f038ull, 0xb979c3ef11865fdfull,
        0x97d1b076c9d19cf7ull, 0x7b3ac9302485f751ull, 0x160fa18cdb2d0f0eull,
        0xe23e0e0953077b5eull, 0xacdec60bc157672bull, 0x192ce90d7c34bbcdull,
        0xb69576a278d4e797ull, 0xfab6d7d0257acee4ull, 0x8cfb1932fb3cbc7full,
        0x448206bde03ef6e0ull, 0x6eb649a3065beb8dull, 0x0979f37f1df81bafull,
        0xd087c70294000009ull, 0x23417dfaf0f7521cull, 0x74863ff9511ad844ull,
        0x83c9a05c6033636cull, 0xb74769dddc757164ull, 0x5b051e272d43391aull,
        0x7473aee8e9929795ull, 0x6056146d5ab55971ull, 0x3dc3b4cbf3a6e347ull,
        0x5867085dbd0fea72ull, 0xc5f3615db0c0d3d1ull, 0x2c75ac5015ed1ba3ull,
        0x88aed240d4dc7480ull, 0xfa2297a1b7714673ull, 0x63249b5acd53ff51ull,
        0x63249b5acd53ff51ull, 0xfa2297a1b7714673ull, 0xc5f3615db0c0d3d1ull,
        0x441813a07ae73dffull, 0xb74769dddc757164ull, 0x23417dfaf0f7521cull,
        0x6eb649a3065beb8dull, 0xfab6d7d0257acee4ull, 0xacdec60bc157672bull,
        0x7b3ac9302485f751ull, 0xbec8b79da183f038ull, 0x039156e85684fcd5ull};
    ASSERT_EQ(shown.size(), pinned.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], pinned[i]) << "step " << i << ", frame " << frames[i];
    EXPECT_EQ(runs[1], shown) << "one thread";
    EXPECT_EQ(runs[2], shown) << "three threads";
}

}  // namespace vistrel_view_scrub_pixels_test
