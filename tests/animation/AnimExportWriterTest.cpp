// The animation writers: the save question and its remembered folder, the
// JPEG sequence, the sprite sheet and its page, the animated GIF and the
// frame files, with stops, missing frames, write errors and a frame file
// held open by the frame cache.

#include "AnimExportFixture.h"
#include "GifFileBlocks.h"

#include "animation/BlockStorage.h"
#include "animation/FormatFileSize.h"
#include "animation/FBFCache.h"
#include "objects/KeyFR.h"
#include "platform/framework/Profile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace anim_export_writer_test {

using namespace exporttest;
using drawingtest::Messages;
using drawingtest::Shape;

// Binary mode keeps the bytes unchanged for the exact comparisons below. A file that cannot be
// opened gives an empty string and no failure.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pointer returned is the caller's own picture, so a load and a look at it fit in one
// expression. A failed load is recorded, but the pointer still comes back.
CISImageEx* Load(const std::string& path, CISImageEx& picture)
{
    EXPECT_EQ(picture.LoadFile(CString::FromUtf8(path)), 0u) << path;
    return &picture;
}

// ---------------------------------------------------------------- shared steps

TEST(FormatFileSize, StepsOf1024UpToTerabytes)
{
    // A unit is left only at a full 1024 of it: 1023 still counts in bytes, and 1536 / 1024 gives
    // 1.50 KB. Terabytes are the last step, so 2048 TB stays in that unit. The int64_t casts are
    // needed because 3 << 30 and 1 << 40 do not fit in an int.
    const std::pair<int64_t, const char16_t*> cases[] = {
        {0, u"0.00 B"},          {1023, u"1023.00 B"},          {1024, u"1.00 KB"},
        {1536, u"1.50 KB"},      {5 << 20, u"5.00 MB"},         {int64_t(3) << 30, u"3.00 GB"},
        {int64_t(1) << 40, u"1.00 TB"}, {int64_t(2048) << 40, u"2048.00 TB"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.first), CString(c.second)) << c.first;
}

TEST_F(AnimExportTest, CancelWritesNothingAndTheChosenFolderIsRemembered)
{
    MakeFrames(3);
    AfxGetAppProfile().WriteProfileString(u"Export", u"Path", u"/nowhere/earlier");
    writer->ExportGif(); // cancelled: no path chosen
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].open);
    EXPECT_EQ(requests[0].title, CString(u"Export Animated GIF"));
    EXPECT_EQ(requests[0].initialFolder, CString(u"/nowhere/earlier"));
    EXPECT_TRUE(requests[0].fileName.IsEmpty());
    ASSERT_EQ(requests[0].filters.size(), 1u);
    EXPECT_EQ(requests[0].filters[0].first, CString(u"Animated GIF File (*.gif)"));
    EXPECT_TRUE(requests[0].flags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(host.info.IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Child("out")));

    Choose("a.gif");
    writer->ExportGif();
    // What is stored is the folder of the chosen file, without the file name, and it replaces the
    // earlier value.
    EXPECT_EQ(AfxGetAppProfile().GetProfileString(u"Export", u"Path"), CString::FromUtf8(folder.Child("out")));
}

TEST_F(AnimExportTest, ResizeToTheSameSizeOnlySharpens)
{
    // Columns 0 to 7 are dark (40) and 8 to 15 light (200). Column 7, the last dark one, is where
    // sharpening shows.
    const CString path = FrameFile("edge.jpg", 16, 16, [](int x, int, BYTE* p) { p[0] = p[1] = p[2] = x < 8 ? 40 : 200; });
    CISImageEx original, picture;
    ASSERT_EQ(LoadExportFrame(path, original), 0u);
    settings.resize = 1;
    settings.newWidth = 16, settings.newHeight = 16;

    settings.resizeMethod = ANIM_RESIZE_BICUBIC;
    ASSERT_EQ(LoadExportFrame(path, picture), 0u);
    ApplyExportSettings(picture, settings);
    // With an unchanged size the bicubic setting must leave each byte alone. The picture therefore
    // still equals the original when the sharper step below starts from it.
    EXPECT_EQ(std::memcmp(picture.GetBits(), original.GetBits(), original.ByteCount()), 0);

    settings.resizeMethod = ANIM_RESIZE_SHARPER;
    ApplyExportSettings(picture, settings);
    // The byte compared below is the red of column 7 in row 8: rows of 16 pixels lie without
    // padding, 3 bytes a pixel, so it is at 3 * (8 * 16 + 7) = 405.
    EXPECT_EQ(picture.GetSize(), CSize(16, 16));
    // The edge grows steeper: darker on its dark side.
    EXPECT_LT(picture.GetBits()[3 * (8 * 16 + 7)], original.GetBits()[3 * (8 * 16 + 7)]);

    settings.resizeMethod = ANIM_RESIZE_SMOOTHER;
    settings.newWidth = 8, settings.newHeight = 4;
    ApplyExportSettings(picture, settings);
    EXPECT_EQ(picture.GetSize(), CSize(8, 4));
}

// ---------------------------------------------------------------- JPEG sequence

TEST_F(AnimExportTest, JpgSequenceNumbersItsFilesFromOne)
{
    MakeFrames(10);
    Choose("base.jpg");
    writer->ExportJpgSequence();
    EXPECT_EQ(requests.at(0).title, CString(u"Export JPG Sequence Animation"));
    for (int k = 1; k <= 10; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "out/base%06d.jpg", k);
        CISImageEx picture;
        EXPECT_EQ(FrameOf(*Load(folder.Child(name), picture)), k - 1) << name;
    }
    EXPECT_FALSE(Exists(folder.Child("out/base000011.jpg")));
    EXPECT_EQ(host.info, CString(u"Exported 10 JPG files"));
    EXPECT_EQ(host.progressUpper, 10);
    EXPECT_EQ(host.progress, 0);
}

TEST_F(AnimExportTest, JpgSequenceAtHalfRateWritesSixFilesEndingOnTheLastFrame)
{
    MakeFrames(10);
    settings.change = 1;
    settings.exportFps = 15;
    settings.resize = 1;
    settings.newWidth = 16, settings.newHeight = 12;
    Choose("half.jpg");
    writer->ExportJpgSequence();
    // Ten frames at half the rate: every second one gives 0, 2, 4, 6 and 8, and the sixth output
    // frame falls on 9, the last source frame, because there is no frame 10.
    const int expected[] = {0, 2, 4, 6, 8, 9};
    for (int k = 1; k <= 6; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "out/half%06d.jpg", k);
        CISImageEx picture;
        Load(folder.Child(name), picture);
        EXPECT_EQ(FrameOf(picture), expected[k - 1]) << name;
        EXPECT_EQ(picture.GetSize(), CSize(16, 12));
    }
    EXPECT_FALSE(Exists(folder.Child("out/half000007.jpg")));
    EXPECT_EQ(host.info, CString(u"Exported 6 JPG files"));
}

TEST_F(AnimExportTest, JpgSequenceMissingFrameKeepsItsNumberAndAStopEndsAfterTheFrame)
{
    MakeFrames(6);
    // Source index 2 would become file 3. It is passed over without closing the gap, so index 3
    // still becomes file 4.
    frames.previewJpegs[2] = folder.ChildC("work/gone.jpg");
    // The missing frame counts towards the four as well: the export ends after source index 3 with
    // files 1, 2 and 4, and the final count of 3 is of files written, not of frames visited.
    host.stopAfter = 4;
    Choose("s.jpg");
    writer->ExportJpgSequence();
    EXPECT_TRUE(Exists(folder.Child("out/s000002.jpg")));
    EXPECT_FALSE(Exists(folder.Child("out/s000003.jpg")));
    EXPECT_TRUE(Exists(folder.Child("out/s000004.jpg")));
    EXPECT_FALSE(Exists(folder.Child("out/s000005.jpg")));
    EXPECT_EQ(host.info, CString(u"Exported 3 JPG files"));
}

TEST_F(AnimExportTest, JpgSequenceThatCannotWriteSaysSo)
{
    MakeFrames(3);
    // The path is set directly, because its folder must not exist. Three frames give one message,
    // so the first write error ends the export, and the closing line is still shown with a count
    // of 0.
    chosen = folder.ChildC("missing/folder/seq.jpg");
    writer->ExportJpgSequence();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Find(u"Can't write the file"), 0);
    EXPECT_EQ(host.info, CString(u"Exported 0 JPG files"));
}

// ---------------------------------------------------------------- sprite sheet

class SpriteTest : public AnimExportTest {
protected:
    // A user template of every placeholder, one a line.
    void UserTemplate()
    {
        // ##STEPS## stands twice so that a test can tell replacing each occurrence from replacing
        // just the first. This is the user's own template folder, which takes precedence over the
        // copy beside the program.
        folder.WriteFile("docs/Vistrel5/Animation/template.html",
                         "W=##FRAMEW##\nH=##FRAMEH##\nI=##IMAGENAME##\nT=##TOTALW##\nN=##ANIMATIONNAME##\n"
                         "D=##DURATION##\nS=##STEPS##\nagain ##STEPS##\n");
    }
};

TEST_F(SpriteTest, TenFramesFillTheTenCellsOfTheSheetAndThePageGetsTheGeometry)
{
    MakeFrames(10, 320, 240);
    UserTemplate();
    const std::string page = Choose("my anim.b2.html");
    writer->ExportCssSprite();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(requests.at(0).title, CString(u"Export HTML Animation"));

    CISImageEx sheet;
    Load(folder.Child("out/my anim.b2.jpg"), sheet);
    // One cell a frame: no empty cell at the end for the animation to show.
    ASSERT_EQ(sheet.GetSize(), CSize(3200, 240));
    for (int j = 0; j < 10; ++j) {
        // The centre pixel of cell j: row 120 of a sheet 3200 pixels wide, column 320 * j + 160, 3
        // bytes a pixel. For cell 2 that is column 800. Its red divided by 20, rounded down, is
        // the frame number, which leaves room for small JPEG losses.
        const BYTE* p = sheet.GetBits() + (size_t(120) * 3200 + size_t(j) * 320 + 160) * 3;
        EXPECT_EQ(p[0] / 20, j) << "cell " << j;
    }

    // T is 10 cells of 320 pixels. S is 9, one less than the number of cells, because nine steps
    // lead from the first cell to the tenth.
    EXPECT_EQ(ReadText(page), "W=320\nH=240\nI=my anim.b2.jpg\nT=3200\nN=my-animb2\nD=0.3\nS=9\nagain 9\n");
    EXPECT_EQ(host.info.Find(u"Exported HTML + JPG ("), 0);
    EXPECT_EQ(host.info.Right(3), CString(u"KB)"));
}

TEST_F(SpriteTest, AStopStillWritesTheSheetAndThePageOfTheCellsSoFar)
{
    MakeFrames(10, 16, 16);
    UserTemplate();
    host.stopAfter = 3;
    const std::string page = Choose("stopped.html");
    writer->ExportCssSprite();
    CISImageEx sheet;
    // The sheet keeps the width planned for all ten frames, 160 pixels, although three cells were
    // filled. The page follows the filled cells instead, so S is 3 - 1 = 2.
    EXPECT_EQ(Load(folder.Child("out/stopped.jpg"), sheet)->GetSize(), CSize(16 * 10, 16));
    EXPECT_NE(ReadText(page).find("S=2\n"), std::string::npos);
}

TEST_F(SpriteTest, NamesAreEscapedForThePage)
{
    MakeFrames(2, 8, 8);
    UserTemplate();
    const std::string page = Choose("a&b<c>\"q\".html");
    writer->ExportCssSprite();
    const std::string text = ReadText(page);
    EXPECT_NE(text.find("I=a&amp;b&lt;c&gt;&quot;q&quot;.jpg\n"), std::string::npos) << text;
    EXPECT_NE(text.find("N=a&amp;b&lt;c&gt;&quot;q&quot;\n"), std::string::npos) << text;
}

TEST_F(SpriteTest, AnimationNameRules)
{
    // The folder and the last extension go, for either kind of slash; then inner dots are dropped
    // and spaces become hyphens: my anim.b2.html, my anim.b2, my-animb2.
    EXPECT_EQ(CAnimExportWriter::AnimationName(u"C:\\out\\my anim.b2.html"), CString(u"my-animb2"));
    EXPECT_EQ(CAnimExportWriter::AnimationName(u"/out/a.b c.d.html"), CString(u"ab-cd"));
    EXPECT_EQ(CAnimExportWriter::AnimationName(u"page.html"), CString(u"my"));
    EXPECT_EQ(CAnimExportWriter::AnimationName(u"/page.html"), CString(u"my"));
}

TEST_F(SpriteTest, WithoutATemplateTheSheetStaysAndNoPageIsWritten)
{
    MakeFrames(3, 16, 16);
    // The user's folder holds no template here, so both places have to be empty for the read to
    // fail. Only the page is lost by it: the finished sheet is kept.
    VsSetProgramFolder(folder.ChildC("program")); // no factory copy there either
    const std::string page = Choose("none.html");
    writer->ExportCssSprite();
    EXPECT_TRUE(Exists(folder.Child("out/none.jpg")));
    EXPECT_FALSE(Exists(page));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"Can't read html template file: template.html"));
}

TEST_F(SpriteTest, TheFactoryTemplateIsFoundBesideTheProgram)
{
    MakeFrames(4, 16, 16);
    const std::string page = Choose("factory.html");
    writer->ExportCssSprite();
    const std::string text = ReadText(page);
    EXPECT_NE(text.find("src=\"factory.jpg\""), std::string::npos) << text;
    EXPECT_EQ(text.find("##"), std::string::npos) << text;
}

TEST_F(SpriteTest, TemplatesAboveOneMegabyteAreRefused)
{
    folder.WriteFile("docs/Vistrel5/Animation/big.html", std::string((1 << 20) + 1, 'x'));
    // The text starts with a UTF-8 byte order mark, which must not reach the decoded string. A hex
    // escape runs on for as long as hex digits follow, so a letter from a to f right after one
    // would be taken into it.
    folder.WriteFile("docs/Vistrel5/Animation/small.html", "\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F ##STEPS##");
    CString text;
    EXPECT_EQ(CAnimExportWriter::ReadTemplate(text, u"big.html"), 0);
    EXPECT_EQ(CAnimExportWriter::ReadTemplate(text, u"small.html"), 1);
    EXPECT_EQ(text, CString(u"gr\u00fc\u00df ##STEPS##"));
}

TEST_F(SpriteTest, TooWideASheetIsRefusedBeforeAnythingIsMade)
{
    MakeFrames(10, 16, 16);
    settings.resize = 1;
    // One cell of 60000 pixels would still fit under the JPEG limit of 65535 a side; ten of them
    // make 600000. The check is therefore on the whole sheet.
    settings.newWidth = 60000, settings.newHeight = 10; // 10 cells: past any JPEG
    const std::string page = Choose("wide.html");
    writer->ExportCssSprite();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"The Sprite is too big - memory error"));
    EXPECT_FALSE(Exists(folder.Child("out/wide.jpg")));
    EXPECT_FALSE(Exists(page));
}

TEST_F(SpriteTest, AnUnreadableFirstFrameEndsTheSprite)
{
    MakeFrames(3, 16, 16);
    frames.previewJpegs[0] = folder.ChildC("work/gone.jpg");
    Choose("broken.html");
    writer->ExportCssSprite();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"Error reading frame from temporary disk"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Child("out")));
}

// ---------------------------------------------------------------- animated GIF

gifblocks::File ParseGif(const std::string& path)
{
    return gifblocks::Parse(gifblocks::ReadBytes(path));
}

// The delays, 6.67 hundredths each on the exact time line, add up to the
// output's length: 40 for six frames at 15 a second.
TEST_F(AnimExportTest, GifAtHalfRateWritesSixFramesOfTheirTimeLoopingForEver)
{
    MakeFrames(10);
    settings.change = 1;
    settings.exportFps = 15;
    const std::string path = Choose("half.gif");
    writer->ExportGif();
    const gifblocks::File gif = ParseGif(path);
    ASSERT_TRUE(gif.valid && gif.trailer);
    // In the GIF looping extension a count of 0 means repeat without end.
    EXPECT_EQ(gif.loopCount, 0);
    ASSERT_EQ(gif.images.size(), 6u);
    const int expected[] = {0, 2, 4, 6, 8, 9};
    // Each delay is the difference between rounded end times, not a rounded length. The ends 6.67,
    // 13.33, 20, 26.67, 33.33 and 40 round to 7, 13, 20, 27, 33 and 40, which gives 7, 6, 7, 7, 6,
    // 7. Rounding each frame by itself would add up to 42.
    const int delays[] = {7, 6, 7, 7, 6, 7};
    for (size_t i = 0; i < 6; ++i) {
        const gifblocks::Image& image = gif.images[i];
        EXPECT_EQ(image.delay, delays[i]) << "frame " << i;
        // A local colour table, where an image has one, takes the place of the global one, so the
        // index must be looked up in the right table.
        const gifblocks::Bytes& table = image.localTable.empty() ? gif.globalTable : image.localTable;
        const BYTE index = image.indexes.at(size_t(12 * 32 + 16));
        EXPECT_EQ(table[3 * index] / 20, expected[i]) << "frame " << i;
    }
    EXPECT_EQ(host.info.Find(u"Exported 6 frames, File: "), 0);
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.previews, 6);
    EXPECT_EQ(host.progress, 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AnimExportTest, GifAtTwiceTheRateWritesEveryFrameTwice)
{
    MakeFrames(3);
    settings.change = 1;
    settings.exportFps = 60;
    const std::string path = Choose("double.gif");
    writer->ExportGif();
    const gifblocks::File gif = ParseGif(path);
    ASSERT_EQ(gif.images.size(), 6u);
    // The ends 1.67, 3.33, 5, 6.67, 8.33 and 10 round to 2, 3, 5, 7, 8 and 10, so the output still
    // lasts 10 hundredths in total.
    const int delays[] = {2, 1, 2, 2, 1, 2};  // 16.7 ms each on the exact time line
    for (size_t i = 0; i < 6; ++i) {
        const gifblocks::Image& image = gif.images[i];
        EXPECT_EQ(image.delay, delays[i]) << "frame " << i;
        const gifblocks::Bytes& table = image.localTable.empty() ? gif.globalTable : image.localTable;
        EXPECT_EQ(table[3 * image.indexes.at(12 * 32 + 16)] / 20, int(i / 2)) << "frame " << i;
    }
}

TEST_F(AnimExportTest, GifFramesTakeTheFirstFramesSize)
{
    frames.previewJpegs.Add(FrameFile("a.jpg", 20, 10, [](int, int, BYTE* p) { p[0] = 200, p[1] = 0, p[2] = 0; }));
    // Twice as large, red on the left and blue on the right: resized, not cropped.
    frames.previewJpegs.Add(FrameFile("b.jpg", 40, 20, [](int x, int, BYTE* p) {
        p[0] = x < 20 ? 200 : 0, p[1] = 0, p[2] = x < 20 ? 0 : 200;
    }));
    const std::string path = Choose("sizes.gif");
    writer->ExportGif();
    const gifblocks::File gif = ParseGif(path);
    ASSERT_EQ(gif.images.size(), 2u);
    EXPECT_EQ(gif.width, 20);
    EXPECT_EQ(gif.height, 10);
    const gifblocks::Image& second = gif.images[1];
    // Row 5, column 17 lies in the right half of the 20-pixel frame. Cropping would have kept the
    // top left 20 x 10 of the larger picture, which is all red, so blue here proves the resize.
    const BYTE right = second.indexes.at(5 * 20 + 17);
    EXPECT_GT(second.localTable.at(3 * right + 2), 150); // blue reached the frame
    EXPECT_EQ(settings.frameWidth, 40);                  // the size of the frame last loaded
}

TEST_F(AnimExportTest, GifPassesOverAFrameThatDoesNotLoadAndStopsAfterTheFrame)
{
    MakeFrames(10);
    frames.previewJpegs[3] = folder.ChildC("work/gone.jpg");
    const std::string all = Choose("skip.gif");
    writer->ExportGif();
    EXPECT_EQ(ParseGif(all).images.size(), 9u);

    // The host's pump count runs on from the first export, so the stop is set four beyond it.
    // Index 3 is still missing, yet four images come out: a frame passed over does not use up one
    // of the four.
    host.stopAfter = host.pumps + 4;
    const std::string stopped = Choose("stop.gif");
    writer->ExportGif();
    EXPECT_EQ(ParseGif(stopped).images.size(), 4u);
    EXPECT_TRUE(ParseGif(stopped).trailer);
    EXPECT_EQ(host.info.Find(u"Exported 4 frames"), 0);
}

TEST_F(AnimExportTest, GifThatCannotBeWrittenShowsAnErrorAndLeavesNoFile)
{
    MakeFrames(2);
    chosen = folder.ChildC("missing/a.gif");
    writer->ExportGif();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Find(u"Can't write the file"), 0);
    // Unlike the JPEG sequence, a failed GIF shows no closing line. Busy is switched off on this
    // path as well.
    EXPECT_TRUE(host.info.IsEmpty());
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(AnimExportTest, AnEmptyPreviewListIsRenderedFirst)
{
    doc->CanvasSize = CSize(24, 16);
    CDrawObject* square = Add(Shape(0, 0, 8, 8, RGB(255, 0, 0)), u"Square");
    square->TimelineTrackId = 1;
    CKeyFR key;
    doc->Timeline.AddKeyframe(0, 1, u"Square", key, LANE_MOTION, 0);
    // The same key is used again with a new x: the square goes from the default position at frame
    // 0 to 16 at frame 4. Both ends count, which gives the five frames expected below.
    key.x = 16;
    doc->Timeline.AddKeyframe(4, 1, u"Square", key, LANE_MOTION, 0);
    doc->StoreScene(0);
    const std::string path = Choose("rendered.gif");
    writer->ExportGif();
    EXPECT_EQ(frames.previewJpegs.GetSize(), 5);
    const gifblocks::File gif = ParseGif(path);
    EXPECT_EQ(gif.images.size(), 5u);
    EXPECT_EQ(gif.width, 24);
}

// ---------------------------------------------------------------- frame files

class FrameFileTest : public AnimExportTest {
protected:
    // PNG frames with alpha, listed as the Mega-Render PNG frames of HD.
    void MakePngFrames(int count, int w, int h)
    {
        for (int i = 0; i < count; ++i) {
            CISImageEx picture;
            picture.Create(UINT(w), UINT(h), 32);
            BYTE* p = picture.GetBits();
            // Alpha alternates between 64 and 255, starting with 64 at pixel 0, the pixel
            // ShownFrame reads. An alpha lost on the way would show there as another value.
            for (int n = 0; n < w * h; ++n, p += 4) p[0] = FrameRed(i), p[1] = 100, p[2] = 50, p[3] = n % 2 ? 255 : 64;
            picture.keepAlpha = true;
            const CString path = folder.ChildC("work/mega" + std::to_string(i) + ".png");
            ASSERT_EQ(picture.SaveFile(path, IS_TYPE_PNG_RGBA), 0u);
            frames.megaPngs.Add(path);
        }
        settings.megaRender = MEGA_RENDER_HD;
        frames.megaPngFactor = MEGA_RENDER_HD; // already rendered at this choice
    }
    // Frame k of the file as the frame cache shows it: its frame number, or 0.
    int ShownFrame(CFBFCache& cache, int id, int frame, int& bytesPerPixel, int& alpha)
    {
        int w = 0, h = 0;
        // A frame the cache cannot deliver gives -1 and leaves alpha as it was. Pixels of 3 bytes
        // have no alpha and are reported as 255.
        const BYTE* pixels = cache.GetFrame(id, frame, w, h, bytesPerPixel, false, false);
        if (!pixels) return -1;
        alpha = bytesPerPixel == 4 ? pixels[3] : 255;
        return pixels[0] / 20;
    }
};

TEST_F(FrameFileTest, SolidFramesAreJpegRecordsNamedByNumberWithTheDocumentRate)
{
    MakeFrames(5, 16, 8);
    settings.documentFps = 24;
    settings.change = 1, settings.exportFps = 5; // the rate settings do not apply
    const std::string path = Choose("solid.fbf");
    writer->ExportFbf();
    EXPECT_EQ(requests.at(0).title, CString(u"Export FBF Sequence Animation"));
    EXPECT_EQ(host.info.Find(u"Created 1 file "), 0);
    EXPECT_EQ(host.caption, CString(u"Saving frame 4, errors: 0"));

    CBlockStorage storage;
    ASSERT_TRUE(storage.Open(CString::FromUtf8(path)));
    UINT rate = 0, count = 0;
    storage.GetFrameInfo(rate, count);
    EXPECT_EQ(rate, 24u);
    EXPECT_EQ(count, 5u);
    // A record is a 4-byte kind followed by the image, so one that holds a picture is longer than
    // 4 bytes. Kind 0 stands for JPEG and 1 for PNG.
    ASSERT_GT(storage.ReadRecord(storage.FindRecordById(3)), 4);
    UINT kind = 99;
    std::memcpy(&kind, storage.GetRecordData(), 4);
    EXPECT_EQ(kind, 0u);
    storage.Close();
    // The length 8 takes the closing zero into the search; without it the literal would end at the
    // zero and also match a name such as Frame 50. Names count from 1 while the frame index counts
    // from 0.
    EXPECT_NE(ReadText(path).find(std::string("Frame 5\0", 8)), std::string::npos);

    CFBFCache cache;
    const int id = cache.AddFile(CString::FromUtf8(path));
    int bpp = 0, alpha = 0;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(ShownFrame(cache, id, k, bpp, alpha), k);
    EXPECT_EQ(bpp, 3);
}

TEST_F(FrameFileTest, TransparentFramesArePngRecordsKeepingTheirAlpha)
{
    MakePngFrames(3, 6, 4);
    const std::string path = Choose("clear.fbf");
    writer->ExportFbfTransparent();
    EXPECT_EQ(requests.at(0).title, CString(u"Export FBF Transparent Animation"));
    EXPECT_EQ(host.lastCell, 16); // the checkerboard of HD frames

    CBlockStorage storage;
    ASSERT_TRUE(storage.Open(CString::FromUtf8(path)));
    ASSERT_GT(storage.ReadRecord(storage.FindRecordById(1)), 4);
    UINT kind = 99;
    std::memcpy(&kind, storage.GetRecordData(), 4);
    EXPECT_EQ(kind, 1u);
    storage.Close();

    CFBFCache cache;
    const int id = cache.AddFile(CString::FromUtf8(path));
    int bpp = 0, alpha = 0;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ShownFrame(cache, id, k, bpp, alpha), k);
    EXPECT_EQ(bpp, 4);
    EXPECT_EQ(alpha, 64);
}

TEST_F(FrameFileTest, AMissingTransparentFrameEndsTheExportAndRemovesTheNewFile)
{
    MakePngFrames(4, 6, 4);
    // Two good frames come before the missing one, yet no part of the file is kept. The export of
    // solid frames instead counts such a frame as an error and goes on.
    frames.megaPngs[2] = folder.ChildC("work/gone.png");
    const std::string path = Choose("partial.fbf");
    writer->ExportFbfTransparent();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"The pre-rendered frames could not be found."));
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(host.info.IsEmpty());
}

TEST_F(FrameFileTest, AStopKeepsTheFramesStoredSoFarAsTheFrameCount)
{
    MakeFrames(6, 16, 8);
    frames.previewJpegs[1] = folder.ChildC("work/gone.jpg"); // an error, numbers stay dense
    // The four frames visited are sources 0 to 3, with 1 missing, so records 0, 1 and 2 hold
    // sources 0, 2 and 3. The caption names the last source index, 3, while the stored count is 3
    // because three records exist.
    host.stopAfter = 4;
    const std::string path = Choose("stopped.fbf");
    writer->ExportFbf();
    EXPECT_EQ(host.caption, CString(u"Saving frame 3, errors: 1"));
    CFBFCache cache;
    const int id = cache.AddFile(CString::FromUtf8(path));
    int w = 0, h = 0, count = 0, rate = 0;
    ASSERT_TRUE(cache.GetInfo(id, w, h, count, rate));
    EXPECT_EQ(count, 3);
    int bpp = 0, alpha = 0;
    EXPECT_EQ(ShownFrame(cache, id, 0, bpp, alpha), 0);
    EXPECT_EQ(ShownFrame(cache, id, 1, bpp, alpha), 2);
    EXPECT_EQ(ShownFrame(cache, id, 2, bpp, alpha), 3);
}

TEST_F(FrameFileTest, AFileHeldOpenByTheFrameCacheIsNotReplaced)
{
    MakeFrames(2, 16, 8);
    const std::string path = Choose("held.fbf");
    writer->ExportFbf();
    const std::string before = ReadText(path);
    CFBFCache cache;
    // The cache holds the file open, so it has to outlast the second export.
    ASSERT_GT(cache.AddFile(CString::FromUtf8(path)), 0);

    MakeFrames(4, 16, 8);
    writer->ExportFbf();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"The file is open in the animation editor. Choose a different name or "
                                     u"close the project that uses it."));
    EXPECT_EQ(ReadText(path), before);
}

TEST_F(FrameFileTest, AFailedRenderingLeavesNoFile)
{
    // No document animation to render and no transparent frames: nothing to store.
    CAnimFrameRenderer noDocument(nullptr, settings, frames, host);
    // This second writer shares the settings, lists and host with the fixture's own, and only its
    // renderer has no document. With no PNG frames listed it depends on a rendering, which fails.
    CAnimExportWriter writerWithout(noDocument, settings, frames, host);
    const std::string path = Choose("none.fbf");
    writerWithout.ExportFbfTransparent();
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(host.info.IsEmpty());
}

}  // namespace anim_export_writer_test
