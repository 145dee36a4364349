// What a high-resolution render writes, read by other programs: pngcheck
// checks the PNG (its rows go out a band at a time, red and blue turned),
// djpeg decodes the JPEG; both must see the picture the right way up.

#include "document/TempFolder.h"
#include "exchange/peer/PeerTools.h"

#include "document/VistrelDoc.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace scaled_render_peer_test {

// Draws one red rectangle in the top left corner of a white 300 by 200 canvas, renders it once to
// a PNG and a JPEG, and lets outside programs judge both. pngcheck reports the PNG's size and
// colour type. djpeg unpacks the JPEG into a PPM, whose raw pixels are then sampled near two
// opposite corners.
class ScaledRenderPeers : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder();
        doc.CanvasSize = CSize(300, 200);
        doc.CanvasColor = RGB(255, 255, 255);
        auto red = std::make_unique<CDrawObject>();
        red->Type = OBJ_BEZIER;
        red->Bezier.MakeRectangle();
        red->Box.Set(0, 0, 60, 40, 0);
        red->FillColor = RGB(255, 0, 0);
        red->SetSize(60, 40);
        doc.Objects.push_back(std::move(red));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    CVistrelDoc doc;
};

TEST_F(ScaledRenderPeers, PngcheckAndDjpegReadTheRender)
{
    const auto png = folder / "render.png", jpeg = folder / "render.jpg", ppm = folder / "render.ppm";
    // The sizes checked below are three times the canvas, so the 60 by 40 rectangle should cover
    // 180 by 120 pixels.
    ASSERT_EQ(doc.RenderToImageFile(Path(png), Path(jpeg), 1, 0, 0, CString(), CString(), TRUE, nullptr, nullptr,
                                    nullptr),
              1);
    const ChildResult checked = RunPeer("pngcheck", {"/usr/bin/pngcheck", "-v", png.string()});
    EXPECT_NE(checked.output.find("900 x 600"), std::string::npos) << checked.output;
    EXPECT_NE(checked.output.find("RGB+alpha"), std::string::npos) << checked.output;

    RunPeer("libjpeg-turbo-progs", {"/usr/bin/djpeg", "-pnm", "-outfile", ppm.string(), jpeg.string()});
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Extraction stops before the whitespace that ends the header; unless this byte is taken,
    // every sample shifts by one and the size check fails.
    in.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(width, 900);
    ASSERT_EQ(height, 600);
    std::vector<unsigned char> pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(pixels.size(), size_t(900) * 600 * 3);
    // Pixel (30, 30) lies inside the enlarged rectangle. Upside down it would be white and fail on
    // blue; with channels swapped it would fail on red.
    const unsigned char* topLeft = &pixels[(size_t(30) * 900 + 30) * 3];
    EXPECT_GT(topLeft[0], 200);
    EXPECT_LT(topLeft[2], 60);
    const unsigned char* bottomRight = &pixels[(size_t(590) * 900 + 890) * 3];
    EXPECT_GT(bottomRight[2], 200);
}

}  // namespace scaled_render_peer_test
