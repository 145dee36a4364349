// CVistrelView: what the canvas shows at each frame of a scrub over shapes and
// pictures whose place, size, colour and opacity are animated, forwards and
// back, pinned to the pixels it has always shown.

#include "ViewFixture.h"

#include "animation/AnimTimeline.h"
#include "document/DrawingFixture.h"
#include "platform/windowing/WindowImage.h"

#include <cstdint>
#include <vector>

namespace {

using drawingtest::Shape;

// A picture of w x h with a pattern in every channel, the right third half transparent.
std::unique_ptr<CDrawObject> Picture(int x, int y, int w, int h)
{
    std::vector<BYTE> pixels(size_t(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            BYTE* p = &pixels[(size_t(row) * w + col) * 4];
            p[0] = BYTE(col * 7), p[1] = BYTE(row * 5), p[2] = BYTE((col ^ row) * 3);
            p[3] = col < 2 * w / 3 ? 255 : 128;
        }
    }
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BITMAPC;
    o->Bitmap.CreateFromBGRA(pixels.data(), w, h);
    o->BitmapWidth = w;
    o->BitmapHeight = h;
    o->Box.Set(x, y, w, h, 0);
    o->SetSize(w, h);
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
    std::vector<std::uint64_t> shown;
    for (int frame : frames) {
        view->GoToFrame(frame, 1);
        shown.push_back(ShownCanvas());
    }
    // What the canvas has always shown at each step.
    const std::vector<std::uint64_t> pinned = {
        0x6b2bc475b0a5f8e5ull, 0x85780a07304aa75dull, 0xe4977efd7c202f0aull,
        0x453c0aef6bc91b5cull, 0xba4fd7afc0b4ec48ull, 0xcb329df18cb0bdedull,
        0xce7cbcef6856c82bull, 0xd13cb581b5cefe5bull, 0x0fd65d2484c7b0e7ull,
        0x6061497ae9a61560ull, 0x3a7699ceb9263483ull, 0xc8219f4ddb815c9eull,
        0x231e97337e9c219bull, 0xd9926ae24ee5c850ull, 0xe4b986a499ad4bd3ull,
        0x2ec84751dbbde50cull, 0xbc08021c7f240a97ull, 0xa894495e0deeb47bull,
        0x17012f20611516fcull, 0xfbbf7f398f34823aull, 0x0532232aed5172bcull,
        0xf3f54bb9cabb441aull, 0x2ee96214cb094cccull, 0xf9045361c23eb8a4ull,
        0x0858065c3fb06081ull, 0x48cfae6260006c01ull, 0xe931351ae533a1f3ull,
        0xbbd341426a6294f6ull, 0xb57a4339432fa99full, 0x74660dc16f5a346cull,
        0xd3de231d3a210744ull, 0x5c73dd9f5b1ff17aull, 0x086c30a408dee61cull,
        0x086c30a408dee61cull, 0x5c73dd9f5b1ff17aull, 0xb57a4339432fa99full,
        0xa1dd345ee121fc57ull, 0x2ee96214cb094cccull, 0xfbbf7f398f34823aull,
        0xbc08021c7f240a97ull, 0xd9926ae24ee5c850ull, 0x3a7699ceb9263483ull,
        0xd13cb581b5cefe5bull, 0xba4fd7afc0b4ec48ull, 0xcbd4cade484ea3efull};
    ASSERT_EQ(shown.size(), pinned.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], pinned[i]) << "step " << i << ", frame " << frames[i];
}

} // namespace
