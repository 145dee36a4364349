// Renders of one frame side by side: which objects may render on their own,
// and that a batch leaves every picture as renders one by one do, whatever
// the number of threads.

#include "objects/DrawObject.h"
#include "objects/RenderBatch.h"
#include "objects/RenderPipeline.h"
#include "platform/framework/WorkerPool.h"
#include "tests/objects/DrawObjectFixtures.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace render_batch_test {

std::unique_ptr<CDrawObject> PlainShape(int w, int h, COLORREF colour, bool ellipse)
{
    auto o = PlacedObject(OBJ_BEZIER, 10, 10, w, h, 0);
    if (ellipse) o->Bezier.MakeEllipse();
    o->FillColor = colour;
    o->SetSize(w, h);
    return o;
}

// Each byte differs from its neighbours, alpha included, so a row or channel out of place changes
// the picture.
std::unique_ptr<CDrawObject> PlainPicture(int w, int h)
{
    auto o = PlacedObject(OBJ_BITMAPC, 10, 10, w, h, 0);
    std::vector<BYTE> pixels(size_t(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = BYTE(i * 7 + i / 4);
    o->Bitmap.CreateFromBGRA(pixels.data(), w, h);
    o->BitmapWidth = w;
    o->BitmapHeight = h;
    o->SetSize(w, h);
    return o;
}

// A copy of the pixels as they are now, so a later render into the same image cannot change it.
// Without an image the result is empty.
std::vector<BYTE> Picture(const CDrawObject& o)
{
    const BYTE* bits = o.RenderedImage.GetBits();
    return bits ? std::vector<BYTE>(bits, bits + o.RenderedImage.ByteCount()) : std::vector<BYTE>();
}

// Each row alters a plain object and says whether it may still render alone. Those that may are
// rendered, and the stages they pass must all be in ownStages.
TEST(RenderBatch, OnlyObjectsWhoseStagesReadNothingElseRenderOnTheirOwn)
{
    // What a render of a plain shape or picture may walk: its own pixels and
    // numbers alone.
    const std::set<std::string> ownStages = {"start", "allocate", "bitmap-alpha", "mask", "fill-colour",
                                             "texture", "multi-gradient", "painterly-switch", "transparency",
                                             "bevel", "surface-lookup", "colour-correction", "rendered",
                                             "opacity", "crop", "timing"};
    struct Case {
        const char* what;
        bool picture;
        std::function<void(CDrawObject&)> change;
        bool own;
    };
    const Case cases[] = {
        {"plain shape", false, [](CDrawObject&) {}, true},
        {"plain picture", true, [](CDrawObject&) {}, true},
        {"faded, turned and coloured picture", true,
         [](CDrawObject& o) {
             o.GlobalOpacity = 120;
             o.BitmapAngle = 30;
             o.ColorCorrection[0] = 1.2;
         },
         true},
        {"textured", false, [](CDrawObject& o) { o.sTextureName = u"Canvas.jpg"; }, false},
        {"generated texture", false, [](CDrawObject& o) { o.GeneratedTexture = 2; }, false},
        {"bevelled", false, [](CDrawObject& o) { o.BevelType = SMOOTH; }, false},
        {"subpicture bevel", false, [](CDrawObject& o) { o.BevelType = BEVEL_SUBPICTURE + 1; }, false},
        {"drop shadow", false, [](CDrawObject& o) { o.DropType = EFF_NORMALDROP; }, false},
        {"lens", false, [](CDrawObject& o) { o.DropType = EFF_MAGNIF; }, false},
        {"lit", false, [](CDrawObject& o) { o.LightsOn = 1; }, false},
        {"surface", false,
         [](CDrawObject& o) {
             o.SurfaceFile = u"Paper.jpg";
             o.SurfaceStrength = 50;
         },
         false},
        {"transparency wash", false, [](CDrawObject& o) { o.TransparencyValue = 80; }, false},
        {"outlined", false, [](CDrawObject& o) { o.OutlineType = 1; }, false},
        {"frame file", true, [](CDrawObject& o) { o.FBFID = 3; }, false},
        {"sliced picture", true, [](CDrawObject& o) { o.SliceRect[0] = 0.1; }, false},
        {"sharpened picture", true, [](CDrawObject& o) { o.PaintLayerSharpen = 2; }, false},
        {"slow last render", false, [](CDrawObject& o) { o.LastRenderTime = 5000; }, false},
        {"text", false, [](CDrawObject& o) { o.Type = OBJ_POLYNOME; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = c.picture ? PlainPicture(40, 30) : PlainShape(40, 30, RGB(200, 40, 10), false);
        c.change(*o);
        // Asked before the spy is made: while it lives, the answer is no even for an object that
        // otherwise qualifies.
        ASSERT_EQ(RendersOnItsOwn(*o), c.own);
        // Refused objects are not rendered here; their stages may go beyond the list.
        if (!c.own) continue;
        StageSpy spy;
        EXPECT_FALSE(RendersOnItsOwn(*o)) << "an observed render stays in turn";
        o->Render();
        // A stage from the list may be absent, such as bitmap-alpha for a shape; one outside it
        // fails.
        for (const std::string& stage : spy.names) EXPECT_EQ(ownStages.count(stage), 1u) << stage;
    }
}

TEST(RenderBatch, PicturesMatchRendersOneByOneAtAnyThreadCount)
{
    // Shapes and pictures of different sizes with a drop-shadowed shape among
    // them, which renders in its turn.
    std::vector<std::unique_ptr<CDrawObject>> objects;
    // Objects 2, 5 and 8 are pictures, 4 is the shadowed ellipse, the rest are shapes, the odd
    // ones ellipses. Object 2 is 112 × 74 with opacity 110.
    for (int i = 0; i < 9; ++i) {
        if (i == 4) {
            objects.push_back(PlainShape(70, 50, RGB(20, 90, 200), true));
            objects.back()->DropType = EFF_NORMALDROP;
        } else if (i % 3 == 2) {
            objects.push_back(PlainPicture(90 + 11 * i, 60 + 7 * i));
            objects.back()->GlobalOpacity = 90 + 10 * i;
        } else {
            objects.push_back(PlainShape(60 + 13 * i, 40 + 9 * i, RGB(30 * i, 200 - 20 * i, 90), i % 2 == 1));
        }
    }
    // The reference comes from plain renders in order, taken before a batch has touched the
    // objects.
    std::vector<std::vector<BYTE>> oneByOne;
    for (auto& o : objects) {
        o->Render();
        oneByOne.push_back(Picture(*o));
        // Two empty pictures would be equal, so a reference without pixels must end the test.
        ASSERT_FALSE(oneByOne.back().empty());
    }
    // The pool is shared by all who call Shared(), so a count set here stays in force after the
    // pass.
    for (int threads : {1, 4, 0}) {
        SCOPED_TRACE(threads);
        CWorkerPool::Shared().SetThreadCount(threads);
        // Paints over the last results; an object the batch failed to render would otherwise pass
        // with its old, correct picture.
        for (auto& o : objects) o->RenderedImage.FillColor(RGB(1, 2, 3));
        CRenderBatch batch;
        // The batch gets plain pointers; the vector owns the objects and outlives it.
        for (auto& o : objects) batch.Add(o.get());
        // The pictures are compared after Flush, not after Add, since a render may still be
        // waiting or running before it.
        batch.Flush();
        for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(Picture(*objects[i]), oneByOne[i]) << "object " << i;
    }
    CWorkerPool::Shared().SetThreadCount(0);
}

}  // namespace render_batch_test
