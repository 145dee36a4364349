// A screen-sized PNG of the whole-picture writer is a valid file (pngcheck
// checks every chunk's CRC and the whole zlib stream) and ImageMagick reads
// the very pixels from it, with and without alpha.

#include "../KitTestSupport.h"
#include "common/ScratchFolder.h"
#include "exchange/peer/PeerTools.h"
#include "platform/imaging/ImagingKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kit_png_deflate_peer_test {

using namespace kittest;

TEST(KitPngDeflatePeer, PngcheckPassesAndImageMagickReadsOurPixels)
{
    const struct {
        const char* name;
        UINT width, height, channels, type;
        const char* map;
    } cases[] = {
        {"screen.png", 1920, 1080, 3, IS6_PNG_RGB, "rgb:"},
        {"alpha.png", 1283, 977, 4, IS6_PNG_RGBA, "rgba:"},
        {"grey.png", 301, 77, 1, IS6_PNG_GREY, "gray:"},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        const Bytes pixels = ScreenLikePixels(c.width, c.height, c.channels);
        const std::string png = folder.Child(c.name);
        HISDEST dest = _is6_OpenFileDestW(folder.ChildC(c.name), 0);
        ASSERT_TRUE(dest) << c.name;
        EXPECT_GT(_is6_WritePNG(dest, pixels.data(), c.width, c.height, c.width * c.channels, 8, 0, nullptr, c.type, 0,
                                nullptr, 0),
                  0u);
        ASSERT_TRUE(_is6_CloseDest(dest)) << c.name;
        RunPeer("pngcheck", {"/usr/bin/pngcheck", png});
        const std::string raw = png + ".raw";
        RunPeer("imagemagick", {"/usr/bin/convert", png, "-depth", "8", std::string(c.map) + raw});
        std::ifstream in(raw, std::ios::binary);
        const Bytes peer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(peer.size(), pixels.size()) << c.name;
        EXPECT_TRUE(peer == pixels) << c.name;
    }
}

}  // namespace kit_png_deflate_peer_test
