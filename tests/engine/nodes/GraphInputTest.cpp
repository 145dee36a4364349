/*
 * Exercises the file input node, which loads a picture, fits it to the canvas and leaves the
 * result in m_output. WritePicture makes PNG files whose pixels encode their own position, so one
 * output pixel tells which file pixel landed there. A test sets the file and the fit parameters,
 * calls Prepare, and reads m_output directly, because the node builds its picture in
 * SetViewContext and not in Process. Rows count from the bottom, so row 0 is the lowest. The
 * remaining tests cover placeholders for missing files, the copies made for camera RAW files, and
 * the stored crop.
 */
#include "engine/nodes/GraphInput.h"

#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/NodePictures.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace graph_input_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// A PNG of width × height whose every pixel tells its column and row.
CString WritePicture(const ScratchFolder& folder, const std::string& name, int width, int height)
{
    CQuickBitmap picture;
    picture.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = picture.GetBits() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = static_cast<BYTE>(x);
            p[1] = static_cast<BYTE>(y);
            // Red carries what the other two bytes lose above 255: the low four bits hold the
            // column's multiple of 256, the high four bits the row's. Column 300 of row 10 gives
            // blue 44, green 10, red 1. Positions stay distinct up to 4096 × 4096.
            p[2] = static_cast<BYTE>(x / 256 + 16 * (y / 256));
            p[3] = 255;
        }
    const CString path = folder.ChildC(name);
    EXPECT_EQ(CISImageEx::SaveBGRAAsPNG(path, picture.GetBits(), width, height), 1);
    return path;
}

void Prepare(CGraphInput& node, int width, int height)
{
    // The full size equals the canvas size and the view spans 0 to 1, so nothing is zoomed or cut.
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(node.SetViewContext(width, height, width, height, 0, 0, 1, 1, 1.0), 1);
}


TEST(GraphInput, FitInsideCentresWithTheBackgroundAboveAndBelow)
{
    ScratchFolder folder;
    CGraphInput node;
    node.GetParams().SetText(CGraphInput::kFile, WritePicture(folder, "wide.png", 400, 200));
    node.SetParamValue(CGraphInput::kFit, CGraphInput::kFitInside);
    node.SetParamValue(CGraphInput::kBackground, RGB(0, 0, 200));
    Prepare(node, 300, 300);
    ASSERT_EQ(node.m_output.GetWidth(), 300);
    ASSERT_EQ(node.m_output.GetHeight(), 300);
    // 400 × 200 shrinks by 0.75 to 300 × 150, which leaves 75 rows on either side, so the picture
    // fills rows 75 to 224. The margin has the background's blue but alpha 0, as transparency is
    // preserved by default.
    EXPECT_EQ(PixelAt(node.m_output, 150, 74)[0], 200);
    EXPECT_EQ(PixelAt(node.m_output, 150, 74)[3], 0);
    EXPECT_EQ(PixelAt(node.m_output, 150, 75)[3], 255);
    EXPECT_EQ(PixelAt(node.m_output, 150, 224)[3], 255);
    EXPECT_EQ(PixelAt(node.m_output, 150, 225)[3], 0);
    EXPECT_FALSE(node.IsMissing());
    CQuickBitmap main;
    main.Create(300, 300);
    EXPECT_EQ(node.Process(&main), 1);
    // Preserve Transparency off: the background is opaque.
    node.SetParamValue(CGraphInput::kPreserveAlpha, 0);
    Prepare(node, 300, 300);
    EXPECT_EQ(PixelAt(node.m_output, 150, 10)[3], 255);
    // Fit Outside covers the canvas: 600 x 300 cropped to its middle, whose
    // first column is the file's column 100.
    node.SetParamValue(CGraphInput::kFit, CGraphInput::kFitOutside);
    // The scale is 300 / 200 = 1.5, so 150 scaled columns fall away on each side, and 150 / 1.5
    // gives column 100.
    Prepare(node, 300, 300);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[0], 100);
}

TEST(GraphInput, TilesStartAtTheBottomLeftCorner)
{
    ScratchFolder folder;
    CGraphInput node;
    node.GetParams().SetText(CGraphInput::kFile, WritePicture(folder, "tile.png", 400, 400));
    node.SetParamValue(CGraphInput::kFit, CGraphInput::kTile);
    // A factor of 2 halves the 400 × 400 file to the 200 pixel tile.
    node.SetParamValue(CGraphInput::kTileFactor, 2);
    Prepare(node, 800, 600);
    ASSERT_EQ(node.m_output.GetWidth(), 800);
    // 200 x 200 tiles, 4 across and 3 down.
    for (int x : {0, 37, 199})
        for (int y : {0, 101}) {
            for (int tx = 0; tx < 4; ++tx)
                for (int ty = 0; ty < 3; ++ty)
                    ASSERT_EQ(std::memcmp(PixelAt(node.m_output, x, y), PixelAt(node.m_output, x + 200 * tx, y + 200 * ty), 4),
                              0);
        }
    // Two points inside one tile must differ, otherwise a plain single-colour output would pass
    // all the comparisons above.
    EXPECT_NE(std::memcmp(PixelAt(node.m_output, 0, 0), PixelAt(node.m_output, 100, 0), 4), 0);
}

TEST(GraphInput, SizeAndPlaceAndTheCacheOfItsBackground)
{
    ScratchFolder folder;
    CGraphInput node;
    node.GetParams().SetText(CGraphInput::kFile, WritePicture(folder, "square.png", 100, 100));
    node.SetParamValue(CGraphInput::kFit, CGraphInput::kSizeAndPlace);
    node.OnParamChanged(CGraphInput::kFit);
    node.SetParamValue(CGraphInput::kPreserveAlpha, 0);
    Prepare(node, 1000, 500);
    // 250 wide, from column 100, its top 50 rows below the canvas top.
    EXPECT_EQ(PixelAt(node.m_output, 99, 400)[3], 255);
    EXPECT_EQ(PixelAt(node.m_output, 99, 400)[0], 0);
    // Row 449 is the picture's top row, near file row 99, so its green is not 0. Row 450 is
    // already background.
    EXPECT_NE(PixelAt(node.m_output, 300, 449)[1], 0);
    EXPECT_EQ(PixelAt(node.m_output, 300, 450)[1], 0);
    // 100 + 250 = 350 is the first column past the right edge.
    EXPECT_EQ(PixelAt(node.m_output, 350, 449)[0], 0);
    // The background colour alone rebuilds in this mode too.
    node.SetParamValue(CGraphInput::kBackground, RGB(0, 0, 255));
    // Canvas and view are the same as in the call before, so the new colour is the only reason to
    // build the picture again.
    Prepare(node, 1000, 500);
    EXPECT_EQ(PixelAt(node.m_output, 10, 10)[0], 255);
}

TEST(GraphInput, AMissingFileGivesThePictureThatNamesIt)
{
    CGraphInput node;
    node.GetParams().SetText(CGraphInput::kFile, u"C:\\nowhere\\gone-for-good.png");
    Prepare(node, 320, 80);
    EXPECT_TRUE(node.IsMissing());
    ASSERT_EQ(node.m_output.GetWidth(), 320);
    int drawn = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 320; ++x)
            drawn += PixelAt(node.m_output, x, y)[3] > 0 ? 1 : 0;
    // A lower bound on drawn pixels shows that text is present without fixing the shapes of its
    // letters.
    EXPECT_GT(drawn, 50);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[3], 0);
    CQuickBitmap main;
    main.Create(320, 80);
    // A missing file does not fail the run: Process still returns 1.
    EXPECT_EQ(node.Process(&main), 1);
    EXPECT_EQ(node.m_state, 1);
    // No file at all: fully transparent.
    CGraphInput empty;
    Prepare(empty, 16, 16);
    // The colour bytes must be 0 as well, not just alpha.
    EXPECT_EQ(Bytes(empty.m_output), std::vector<BYTE>(16 * 16 * 4, 0));
}

TEST(GraphInput, CameraRawCopiesAreKeyedByTheFullPath)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Child("a"));
    std::filesystem::create_directories(folder.Child("b"));
    std::ofstream(folder.Child("a/shot.NEF")) << "not a raw file";
    std::ofstream(folder.Child("b/shot.NEF")) << "not a raw file either";
    // The two files share a name and differ only in their folder, so a copy named after the file
    // alone would overwrite the other.
    const CString first = CGraphInput::RawCopyPath(folder.ChildC("a/shot.NEF"));
    const CString second = CGraphInput::RawCopyPath(folder.ChildC("b/shot.NEF"));
    EXPECT_NE(first.ToUtf8(), second.ToUtf8());
    // Searching backwards from position 0 can only match at the start, so this tests that the path
    // begins with the copy folder.
    EXPECT_EQ(first.ToUtf8().rfind(CGraphInput::RawCopyFolder().ToUtf8(), 0), 0u);
    // Other users get no rights on the folder. A folder that does not exist reports
    // perms::unknown, which has these bits set, so the check also needs the folder to be there.
    EXPECT_EQ(std::filesystem::status(CGraphInput::RawCopyFolder().ToUtf8()).permissions() &
                  std::filesystem::perms::others_all,
              std::filesystem::perms::none);
    // An undecodable RAW file gives the placeholder and leaves no copy behind.
    CGraphInput node;
    node.GetParams().SetText(CGraphInput::kFile, folder.ChildC("a/shot.NEF"));
    Prepare(node, 40, 30);
    EXPECT_TRUE(node.IsMissing());
    EXPECT_TRUE(node.GetTempFiles().empty());
}

TEST(GraphInput, FlipsAndTheStoredCrop)
{
    ScratchFolder folder;
    CGraphInput node;
    node.GetParams().SetText(CGraphInput::kFile, WritePicture(folder, "p.png", 64, 32));
    node.SetParamValue(CGraphInput::kFit, CGraphInput::kStretch);
    node.SetParamValue(CGraphInput::kFlipH, 1);
    node.SetParamValue(CGraphInput::kFlipV, 1);
    Prepare(node, 64, 32);
    // Both flips turn the picture half round: the bottom-left corner shows
    // what was top right.
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[0], 63);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[1], 31);
    node.SetParamValue(CGraphInput::kFlipH, 0);
    node.SetParamValue(CGraphInput::kFlipV, 0);
    // Half of 64 columns is cut from the left, and the remaining 32 fill the 32 wide canvas one to
    // one, so the first column shown is 32.
    node.m_cropLeft = 0.5;
    // The crop is written straight to the field, past the parameters, so the earlier output is
    // dropped before the next build.
    node.m_output.Free();
    Prepare(node, 32, 32);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[0], 32);
    // The crop belongs to the picture it was made on, so a change of file clears it.
    node.OnParamChanged(CGraphInput::kFile);
    EXPECT_EQ(node.m_cropLeft, 0);
}

}  // namespace graph_input_test
