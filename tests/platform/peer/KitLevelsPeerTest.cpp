// Other readers give the same 8-bit levels as the kit's readers for every
// value a wider or narrower field can hold: ImageMagick for 16-bit
// colour-map entries of a TIFF and all 16-bit grey PNG samples, Pillow for
// all 5-5-5 and 5-6-5 BMP pixels (ImageMagick's BMP reader repeats the
// field's top bits instead, 4 of 31 giving 33 where floor(4 × 255 / 31) is 32).

#include "../LevelFiles.h"
#include "exchange/peer/PeerTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kit_levels_peer_test {

using namespace kittest;

std::vector<WORD> Counting(UINT count, UINT step = 1)
{
    std::vector<WORD> values(count);
    for (UINT i = 0; i < count; ++i) values[i] = WORD(i * step);
    return values;
}

TEST(KitLevelsPeer, ImageMagickAndPillowGiveOurLevelsForEveryValue)
{
    // Every 16-bit value of 5-6-5 and 5-5-5 pixels, and colour-map entries whose
    // low bytes lie just below and above a level's edge.
    std::vector<MapEntry> map;
    std::vector<BYTE> indices;
    for (UINT i = 0; i < 256; ++i) {
        map.push_back({WORD(i << 8 | 0xFF), WORD(i << 8 | 0x7F), WORD((i * 65535u + 128) / 255 - (i % 2))});
        indices.push_back(BYTE(i));
    }
    const auto bmp = [](HISSRC s, UINT* w, UINT* h) { return _is6_ReadBMP(s, w, h, 24, nullptr, 0); };
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<HGLOBAL(HISSRC, UINT*, UINT*)> read;
        bool pillow;
    } cases[] = {
        {"565.bmp", SixteenBitBmp(Counting(65536), 256, true), bmp, true},
        {"555.bmp", SixteenBitBmp(Counting(32768), 256, false), bmp, true},
        {"map.tif", PaletteTiff(768, map, indices),
         [](HISSRC s, UINT* w, UINT* h) { return _is6_ReadTIFF(s, w, h, 24, nullptr, 0, 0); }, false},
        {"grey16.png", Grey16Png(Counting(65536), 256),
         [](HISSRC s, UINT* w, UINT* h) { return _is6_ReadPNG(s, w, h, 24, nullptr, 0); }, false},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const Decoded ours = ReadFromMemory(c.bytes, [&c](HISSRC s, UINT* w, UINT* h, RGBQUAD*) { return c.read(s, w, h); }, 24);
        ASSERT_TRUE(ours.ok()) << c.name << " " << ours.error;
        folder.WriteFile(c.name, std::string(c.bytes.begin(), c.bytes.end()));
        const std::string raw = folder.Child(std::string(c.name) + ".rgb");
        if (c.pillow)
            RunPeer("python3-pil", {"/usr/bin/python3", "-c",
                                    "import sys\nfrom PIL import Image\n"
                                    "open(sys.argv[2], 'wb').write(Image.open(sys.argv[1]).convert('RGB').tobytes())",
                                    folder.Child(c.name), raw});
        else
            RunPeer("imagemagick", {"/usr/bin/convert", folder.Child(c.name), "-depth", "8", "rgb:" + raw});
        std::ifstream in(raw, std::ios::binary);
        const Bytes peer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(peer.size(), ours.pixels.size()) << c.name;
        size_t differing = 0, first = 0;
        for (size_t i = peer.size(); i-- > 0;)
            if (peer[i] != ours.pixels[i]) ++differing, first = i;
        EXPECT_EQ(differing, 0u) << c.name << ": first at byte " << first << ", ours " << int(ours.pixels[first])
                                 << ", the peer " << int(peer[first]);
    }
}

}  // namespace kit_levels_peer_test
