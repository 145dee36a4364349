// Frame rendering for the animation export on a small test document: the
// scene loop and its file names, moving objects, the stop request, the
// loop blend, transparent frames, the Mega-Render cache and file errors.

#include "document/DrawingFixture.h"
#include "document/TempFolder.h"
#include "animation/AnimExportFixture.h"
#include "animation/RecordingExportHost.h"

#include "animation/AnimExportServices.h"
#include "animation/AnimFrameRenderer.h"
#include "objects/KeyFR.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace anim_frame_renderer_test {

using namespace drawingtest;

constexpr COLORREF kRed = RGB(255, 0, 0);

// Each test gets a 40 x 30 white document and a temporary folder of its own. The renderer sees the
// settings, the lists and the host through references, so what a test changes in them takes effect
// at its next call.
class FrameRenderTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        folder = MakeTempFolder();
        doc->CanvasSize = CSize(40, 30);
        doc->CanvasColor = RGB(255, 255, 255);
        renderer = std::make_unique<CAnimFrameRenderer>(doc.get(), settings, frames, host);
        renderer->SetWorkFolder(Path(folder));
    }
    void TearDown() override
    {
        // The renderer goes first because it holds a plain pointer to the document and writes into
        // the folder; the document and the folder may go only after it.
        renderer.reset();
        std::filesystem::remove_all(folder);
        DrawingTest::TearDown();
    }

    void AnimateSquare(int last) { exporttest::AnimateSquare(*doc, last); }
    // Scenes whose animations end at the given frames.
    void MakeScenes(const std::vector<int>& lasts)
    {
        for (size_t i = 0; i < lasts.size(); ++i) {
            AnimateSquare(lasts[i]);
            doc->StoreScene(int(i));
        }
    }
    std::string Name(const CString& path) const { return std::filesystem::path(path.ToUtf8()).filename().string(); }
    std::vector<std::string> Names(const CStringArray& list) const
    {
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) names.push_back(Name(list[i]));
        return names;
    }
    // A flat JPEG frame of the grey level in the work folder.
    CString GreyFrame(int n, int grey)
    {
        CISImageEx image;
        image.Create(16, 16, 24);
        // One grey level marks a frame by its number, and flat colour at high quality comes
        // through JPEG almost unchanged, so GreyOf can read it back within a few levels.
        memset(image.GetBits(), grey, image.ByteCount());
        image.jpegQuality = 98;
        char name[32];
        snprintf(name, sizeof name, "frame%06d.jpg", n);
        const CString path = Path(folder / name);
        EXPECT_EQ(image.SaveFile(path, IS_TYPE_JPEG), 0u);
        return path;
    }
    int GreyOf(const CString& path)
    {
        CISImageEx image;
        EXPECT_EQ(image.LoadFile(path), 0u);
        return image.GetBits()[3 * (8 * 16 + 8)];
    }

    std::filesystem::path folder;
    CAnimExportSettings settings;
    CAnimExportFrames frames;
    RecordingHost host;
    std::unique_ptr<CAnimFrameRenderer> renderer;
};

TEST_F(FrameRenderTest, ScenesOfNineAndFourGiveFifteenNumberedFrames)
{
    MakeScenes({9, 4});
    EXPECT_EQ(renderer->RenderPreviewFrames(), CAnimFrameRenderer::Done);

    std::vector<std::string> expected;
    // Scene one covers frames 0 to 9 and scene two 0 to 4, so 10 + 5 files are due, and their
    // numbers run on across the scenes instead of starting again.
    for (int n = 1; n <= 15; ++n) {
        char name[32];
        snprintf(name, sizeof name, "frame%06d.jpg", n);
        expected.push_back(name);
        EXPECT_TRUE(std::filesystem::exists(folder / name));
    }
    EXPECT_EQ(Names(frames.previewJpegs), expected);
    EXPECT_EQ(host.caption, CString(u"Rendered 1-15 frames"));
    EXPECT_EQ(host.progressUpper, 15);
    // The scenes' counts as Arrange Scenes and the export dialog show them are the frames written.
    EXPECT_EQ(doc->Scenes.GetRenderedFrames(0), 10);
    EXPECT_EQ(doc->Scenes.GetRenderedFrames(1), 5);
    EXPECT_EQ(doc->Scenes.GetTotalRenderedFrames(), 15);
    EXPECT_EQ(host.previews, 15);
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.sliderCount, 15);
    EXPECT_EQ(host.sliderPosition, 14);
    EXPECT_EQ(settings.frameCount, 15);
    EXPECT_EQ(settings.frameWidth, 40);
    EXPECT_EQ(settings.newWidth, 40);
    EXPECT_EQ(settings.newHeight, 30);
    EXPECT_EQ(doc->Scenes.currentScene, 1);

    // The square moves: at the left on the first frame of a scene, at the right on its last.
    auto pixel = [&](int index, int x, int y) {
        CISImageEx image;
        EXPECT_EQ(image.LoadFile(frames.previewJpegs[index]), 0u);
        EXPECT_EQ(image.GetSize(), CSize(40, 30));
        const BYTE* p = image.GetBits() + 3 * (size_t(y) * 40 + x);
        return RGB(p[0], p[1], p[2]);
    };
    // Index 10 is the first frame of the second scene. Green tells the two colours apart, as red
    // is high in both the red square and the white canvas.
    for (int index : {0, 10}) {
        EXPECT_GT(GetRValue(pixel(index, 5, 5)), 200);
        EXPECT_LT(GetGValue(pixel(index, 5, 5)), 60);
        EXPECT_GT(GetGValue(pixel(index, 35, 5)), 200);
    }
    for (int index : {9, 14}) {
        EXPECT_GT(GetGValue(pixel(index, 5, 5)), 200);
        EXPECT_LT(GetGValue(pixel(index, 35, 5)), 60);
    }

    // A second rendering replaces the files.
    doc->Scenes.RemoveScene(1);
    // With the second scene gone only ten frames are due; frames 11 to 15 of the earlier run must
    // not stay on disk as if they belonged to this one.
    EXPECT_EQ(renderer->RenderPreviewFrames(), CAnimFrameRenderer::Done);
    EXPECT_EQ(frames.previewJpegs.GetSize(), 10);
    EXPECT_FALSE(std::filesystem::exists(folder / "frame000011.jpg"));
}

TEST_F(FrameRenderTest, AStopInTheFirstSceneEndsTheWholeRendering)
{
    MakeScenes({9, 4, 6});
    doc->SwitchToScene(0);
    // Three frames lie inside the first scene's ten. The stop has to leave the loop over scenes as
    // well as the loop over frames, or the later scenes would add files.
    host.stopAfter = 3;
    EXPECT_EQ(renderer->RenderPreviewFrames(), CAnimFrameRenderer::Stopped);
    EXPECT_EQ(frames.previewJpegs.GetSize(), 3);
    EXPECT_FALSE(std::filesystem::exists(folder / "frame000004.jpg"));
    EXPECT_EQ(doc->Scenes.currentScene, 0);
    EXPECT_EQ(host.caption, CString(u"Rendered 1-3 frames"));
    EXPECT_EQ(host.busyChanges.back(), false);
}

TEST_F(FrameRenderTest, ThreeLoopFramesOfTenBlendTheEndIntoTheStart)
{
    CStringArray list;
    for (int n = 1; n <= 10; ++n) list.Add(GreyFrame(n, 20 * n));
    settings.makeLoopable = 1;
    settings.loopFrames = 3;
    ASSERT_TRUE(renderer->MakeLoopable(list, FALSE));

    EXPECT_EQ(Names(list), (std::vector<std::string>{"frame000004.jpg", "frame000005.jpg", "frame000006.jpg",
                                                      "frame000007.jpg", "frame000008.jpg", "frame000009.jpg",
                                                      "frame000010.jpg", "loop000001.jpg", "loop000002.jpg",
                                                      "loop000003.jpg"}));
    // Frames 7, 8, 9 under frames 1, 2, 3 at opacities 0, 1/3, 2/3.
    for (int i = 0; i < 3; ++i) {
        // The expected greys are 140 for i = 0, 160 * 2/3 + 40 * 1/3 = 120 for i = 1, and 180 *
        // 1/3 + 60 * 2/3 = 100 for i = 2. The margin of 3 allows for rounding and for two passes
        // through JPEG.
        const double t = i / 3.0;
        const double expected = 20 * (7 + i) * (1 - t) + 20 * (1 + i) * t;
        EXPECT_NEAR(GreyOf(list[7 + i]), expected, 3) << i;
    }
    EXPECT_EQ(frames.loopFrames.GetSize(), 3);

    // Nothing to do without the setting, without loop frames or with one frame.
    CStringArray one;
    one.Add(list[0]);
    // The setting is still on with three loop frames here, so it is the length of the list that
    // makes the call leave it alone. That counts as success.
    EXPECT_TRUE(renderer->MakeLoopable(one, FALSE));
    EXPECT_EQ(one.GetSize(), 1);
    settings.makeLoopable = 0;
    CStringArray copy;
    copy.Append(list);
    EXPECT_TRUE(renderer->MakeLoopable(copy, FALSE));
    EXPECT_EQ(copy.GetSize(), 10);
}

TEST_F(FrameRenderTest, AsManyLoopFramesAsFramesStayInsideTheList)
{
    CStringArray list;
    for (int n = 1; n <= 4; ++n) list.Add(GreyFrame(n, 40 * n));
    settings.makeLoopable = 1;
    // Four are asked for, but at most one less than the length is used: three leading frames go
    // and three blends come in. The tail then starts at frame 4 - 3 = 1, and at t = 0 the first
    // blend is that frame alone, grey 40.
    settings.loopFrames = 4;
    ASSERT_TRUE(renderer->MakeLoopable(list, FALSE));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"frame000004.jpg", "loop000001.jpg", "loop000002.jpg",
                                                      "loop000003.jpg"}));
    EXPECT_NEAR(GreyOf(list[1]), 40, 3);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FrameRenderTest, LoopPixelsBlendByTheirAlpha)
{
    // The calls below pass head, tail, opacity of the head and result, each pixel as red, green,
    // blue and alpha.
    const BYTE clear[4] = {0, 0, 0, 0}, red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 210, 255};
    BYTE out[4];
    // Two clear pixels have a total alpha of 0, so there is nothing to divide the colour by; the
    // result must be all zero instead.
    for (double t : {0.0, 0.25, 2 / 3.0}) {
        BlendLoopPixel(clear, clear, t, out);
        EXPECT_EQ(std::vector<BYTE>(out, out + 4), std::vector<BYTE>(4, 0));
    }
    // The head covers 1/3 and the tail, weighted 2/3, shows through the remaining 2/3, giving 4/9.
    // Together that is 7/9, an alpha of 198, and the shares are 3/7 of 255 = 109 red and 4/7 of
    // 210 = 120 blue.
    BlendLoopPixel(red, blue, 1 / 3.0, out); // (4 tail + 3 head) / 7 of opaque pixels
    EXPECT_EQ(out[0], 109);
    EXPECT_EQ(out[2], 120);
    EXPECT_EQ(out[3], 198);
    BlendLoopPixel(red, blue, 0.0, out);
    EXPECT_EQ(std::vector<BYTE>(out, out + 4), (std::vector<BYTE>{0, 0, 210, 255}));
    // Alpha is half of 255, cut down to 127, but the red stays 255: colour is taken relative to
    // the total alpha, so a clear tail cannot darken it.
    BlendLoopPixel(red, clear, 0.5, out); // a transparent tail leaves the head's colour
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[3], 127);
}

TEST_F(FrameRenderTest, TransparentFramesKeepTheBackgroundClear)
{
    MakeScenes({3});
    settings.makeLoopable = 1;
    settings.loopFrames = 2;
    // Rendering has to clear an old stop request before it starts, or it would end early and not
    // return Done.
    host.stop = true; // left over from an earlier export
    EXPECT_EQ(renderer->RenderTransparentFrames(), CAnimFrameRenderer::Done);
    // Frames 0 to 3 give four files; the first two leave the list and two blends join at the end.
    // They leave only the list: transp000001.png is still on disk and is opened below.
    EXPECT_EQ(Names(frames.transparentPngs),
              (std::vector<std::string>{"transp000003.png", "transp000004.png", "loop000001.png", "loop000002.png"}));
    EXPECT_EQ(host.lastCell, 8);
    EXPECT_TRUE(host.busyChanges.empty());

    CISImageEx image;
    // This is set before loading so that the PNG's alpha is kept and the picture has four bytes a
    // pixel, which the offsets below rely on.
    image.keepAlpha = true;
    ASSERT_EQ(image.LoadFile(Path(folder / "transp000001.png")), 0u);
    ASSERT_EQ(image.bitCount, 32u);
    const BYTE* square = image.GetBits() + 4 * (5 * 40 + 5);
    const BYTE* background = image.GetBits() + 4 * (5 * 40 + 35);
    EXPECT_EQ(square[0], 255);
    EXPECT_EQ(square[3], 255);
    EXPECT_EQ(background[3], 0);
    // The first loop frame is the tail frame itself (t = 0); where both are clear it stays 0.
    ASSERT_EQ(image.LoadFile(frames.transparentPngs[2]), 0u);
    EXPECT_EQ(std::vector<BYTE>(image.GetBits() + 4 * (25 * 40 + 20), image.GetBits() + 4 * (25 * 40 + 21)),
              std::vector<BYTE>(4, 0));
}

TEST_F(FrameRenderTest, MegaRenderFramesAreReusedUntilTheFactorChanges)
{
    MakeScenes({2});
    settings.megaRender = MEGA_RENDER_HD;
    EXPECT_EQ(renderer->RenderFrames(FALSE), CAnimFrameRenderer::Done);
    EXPECT_EQ(Names(frames.megaJpegs),
              (std::vector<std::string>{"mega000001.jpg", "mega000002.jpg", "mega000003.jpg"}));
    EXPECT_EQ(frames.megaJpegFactor, MEGA_RENDER_HD);
    EXPECT_EQ(host.caption, CString());
    // HD doubles the 40 x 30 canvas and UHD makes it four times as large. The enlarged size is
    // kept apart, and frameWidth stays that of the plain canvas.
    EXPECT_EQ(settings.megaFrameWidth, 80);
    EXPECT_EQ(settings.frameWidth, 40);
    CISImageEx image;
    ASSERT_EQ(image.LoadFile(frames.megaJpegs[0]), 0u);
    EXPECT_EQ(image.GetSize(), CSize(80, 60));

    // The preview count is the witness: a second call with the same factor has to return Done
    // without showing a single new frame.
    const int previews = host.previews;
    EXPECT_EQ(renderer->RenderFrames(FALSE), CAnimFrameRenderer::Done);
    EXPECT_EQ(host.previews, previews); // nothing rendered again

    settings.megaRender = MEGA_RENDER_UHD;
    EXPECT_EQ(renderer->RenderFrames(FALSE), CAnimFrameRenderer::Done);
    EXPECT_EQ(frames.megaJpegs.GetSize(), 3);
    EXPECT_EQ(frames.megaJpegFactor, MEGA_RENDER_UHD);
    ASSERT_EQ(image.LoadFile(frames.megaJpegs[0]), 0u);
    EXPECT_EQ(image.GetSize(), CSize(160, 120));

    // A stopped Mega-Render is not kept for reuse.
    host.stopAfter = host.pumps + 1;
    settings.megaRender = MEGA_RENDER_HD;
    EXPECT_EQ(renderer->RenderFrames(TRUE), CAnimFrameRenderer::Stopped);
    EXPECT_EQ(frames.megaPngs.GetSize(), 1);
    // The list keeps the one frame that was written, but a factor of 0 matches neither choice used
    // here, so the frames do not pass as a finished set. The PNG list has its own factor, apart
    // from the JPEG one.
    EXPECT_EQ(frames.megaPngFactor, 0);
    EXPECT_EQ(host.lastCell, 16);
}

TEST_F(FrameRenderTest, AFrameThatCannotBeWrittenEndsTheRenderingUnlisted)
{
    MakeScenes({4});
    // The folder does not exist, so the first frame already fails. One message is expected, not
    // one for each of the five frames, and busy must be switched off on this way out too.
    renderer->SetWorkFolder(Path(folder / "missing"));
    EXPECT_EQ(renderer->RenderPreviewFrames(), CAnimFrameRenderer::Failed);
    EXPECT_EQ(frames.previewJpegs.GetSize(), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Find(u"Can't write the frame file"), 0);
    EXPECT_EQ(host.busyChanges.back(), false);

    // A listed frame that has gone cannot be blended.
    renderer->SetWorkFolder(Path(folder));
    CStringArray list;
    list.Add(Path(folder / "gone.jpg"));
    list.Add(GreyFrame(2, 50));
    settings.makeLoopable = 1;
    EXPECT_FALSE(renderer->MakeLoopable(list, FALSE));
    // A failed blend must leave the list as it was, with both entries, and not half changed.
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_EQ(Messages().back().Find(u"Can't read the frame file"), 0);

    // Without a document nothing is rendered.
    CAnimFrameRenderer none(nullptr, settings, frames, host);
    none.SetWorkFolder(Path(folder));
    EXPECT_EQ(none.RenderPreviewFrames(), CAnimFrameRenderer::Failed);
    EXPECT_EQ(none.RenderFrames(FALSE), CAnimFrameRenderer::Failed);
}

TEST_F(FrameRenderTest, FramesWrittenAfterOneThatFailedAreDroppedWithIt)
{
    // Frames are written while the next ones render: the second cannot be
    // written, so the list ends after the first and no later file stays.
    MakeScenes({4});
    renderer->SetWorkFolder(Path(folder));
    // A directory with a file in it takes the second frame's name. It can neither be opened for
    // writing nor removed as a plain file, so it also outlasts the clearing of old frames.
    std::filesystem::create_directories(folder / "frame000002.jpg");
    std::ofstream(folder / "frame000002.jpg" / "keep") << "x";
    EXPECT_EQ(renderer->RenderPreviewFrames(), CAnimFrameRenderer::Failed);
    ASSERT_EQ(frames.previewJpegs.GetSize(), 1);
    EXPECT_EQ(frames.previewJpegs[0], Path(folder / "frame000001.jpg"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "frame000001.jpg"));
    // The first failure decides where the list ends. Frames 3 to 5 may already be on disk when it
    // is noticed, so they have to be deleted and not just left unlisted.
    for (const char* later : {"frame000003.jpg", "frame000004.jpg", "frame000005.jpg"})
        EXPECT_FALSE(std::filesystem::exists(folder / later)) << later;
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].Find(u"frame000002.jpg"), -1);
}

// Every frame file holds exactly the document's own render of its frame
// (the scene loaded afresh, the frame put in place), encoded as the export
// encodes it; a second rendering writes the same bytes again.
TEST_F(FrameRenderTest, FrameFilesHoldTheDocumentsOwnRenderOfEachFrame)
{
    doc->CanvasSize = CSize(96, 64);
    doc->CanvasColor = RGB(30, 60, 90);
    // Builds one scene from nothing: a half-transparent bitmap and a red square, of which one
    // moves from x = 2 to x = 60. Moving the bitmap in the second scene makes transparency take
    // part in the motion.
    auto scene = [&](int last, bool bitmapMoves) {
        doc->Objects.clear();
        doc->Timeline.RemoveAll();
        CDrawObject* back = Add(HalfTransparentBitmap(4, 6, 70, 50), u"Back");
        CDrawObject* square = Add(Shape(0, 20, 16, 12, kRed), u"Square");
        CDrawObject* moving = bitmapMoves ? back : square;
        moving->TimelineTrackId = 1;
        CKeyFR key;
        key.x = 2;
        doc->Timeline.AddKeyframe(0, 1, moving->ObjectId, key, LANE_MOTION, 0);
        key.x = 60;
        doc->Timeline.AddKeyframe(last, 1, moving->ObjectId, key, LANE_MOTION, 0);
    };
    scene(5, false);
    doc->StoreScene(0);
    scene(3, true);
    doc->StoreScene(1);
    doc->SwitchToScene(0);

    auto bytes = [](const CString& path) {
        std::ifstream in(std::filesystem::u8path(path.ToUtf8()), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto listed = [&](const CStringArray& list) {
        std::vector<std::vector<char>> files;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) files.push_back(bytes(list[i]));
        return files;
    };
    // The frames as the document renders them, one scene loaded at a time.
    auto expected = [&](bool transparent) {
        std::vector<std::vector<char>> files;
        const CString path = Path(folder / (transparent ? "expected.png" : "expected.jpg"));
        for (int s = 0; s < doc->Scenes.GetCount(); ++s) {
            doc->SwitchToScene(s);
            for (int frame = 0; frame <= doc->Timeline.GetLastFrame(); ++frame) {
                renderer->SetAnimationFrame(frame, 0);
                CDIBSection bitmap;
                doc->RenderToBitmap(bitmap, transparent, doc->CanvasColor);
                CISImageEx writer;
                // The bytes can match only if quality, file type and alpha setting equal those of
                // the export.
                writer.jpegQuality = 98;
                writer.keepAlpha = transparent;
                EXPECT_EQ(writer.SaveBGRA(path, transparent ? IS_TYPE_PNG_RGBA : IS_TYPE_JPEG, bitmap.GetBits(),
                                          UINT(bitmap.GetWidth()), UINT(bitmap.GetHeight())),
                          0u);
                files.push_back(bytes(path));
            }
        }
        return files;
    };

    ASSERT_EQ(renderer->RenderPreviewFrames(), CAnimFrameRenderer::Done);
    const auto first = listed(frames.previewJpegs);
    ASSERT_EQ(first.size(), 10u);
    // Files are written while later frames render, so equal bytes from a second run help to show
    // that the result does not hang on timing.
    ASSERT_EQ(renderer->RenderPreviewFrames(), CAnimFrameRenderer::Done);
    EXPECT_TRUE(listed(frames.previewJpegs) == first);
    ASSERT_EQ(renderer->RenderTransparentFrames(), CAnimFrameRenderer::Done);
    const auto transparent = listed(frames.transparentPngs);
    ASSERT_EQ(transparent.size(), 10u);

    const auto jpegs = expected(false);
    const auto pngs = expected(true);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(first[i] == jpegs[i]) << "JPEG frame " << i + 1;
        EXPECT_TRUE(transparent[i] == pngs[i]) << "PNG frame " << i + 1;
    }
    // The red square is at its place: on the left in frame 1, on the right in frame 6.
    CISImageEx image;
    auto red = [&](int x, int y) {
        const BYTE* p = image.GetBits() + 3 * (size_t(y) * 96 + x);
        return p[0] > 235 && p[1] < 40 && p[2] < 40;
    };
    // The keys put the square at x = 2 in the first frame and x = 60 in the sixth, the last of
    // scene one; the tested columns 9 and 67 each lie 7 pixels further right.
    ASSERT_EQ(image.LoadFile(frames.previewJpegs[0]), 0u);
    EXPECT_TRUE(red(9, 5));
    EXPECT_FALSE(red(67, 5));
    ASSERT_EQ(image.LoadFile(frames.previewJpegs[5]), 0u);
    EXPECT_FALSE(red(9, 5));
    EXPECT_TRUE(red(67, 5));
}

TEST_F(FrameRenderTest, WorkFilesAreDeletedByKindAndName)
{
    for (const char* name : {"frame000001.jpg", "frame000002.jpg", "mega000001.jpg", "transp000001.png"})
        std::ofstream(folder / name) << "x";
    // A file has to match both extension and prefix: mega000001.jpg stays because of its name,
    // transp000001.png because of both.
    renderer->DeleteWorkFiles(u"jpg", u"frame");
    EXPECT_FALSE(std::filesystem::exists(folder / "frame000001.jpg"));
    EXPECT_FALSE(std::filesystem::exists(folder / "frame000002.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folder / "mega000001.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folder / "transp000001.png"));

    CStringArray list;
    list.Add(Path(folder / "mega000001.jpg"));
    // This file was never made; deleting passes over it and still empties the list.
    list.Add(Path(folder / "never.jpg"));
    CAnimFrameRenderer::DeleteListedFiles(list);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "mega000001.jpg"));
}

}  // namespace anim_frame_renderer_test
