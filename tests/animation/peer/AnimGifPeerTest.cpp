// Other programs read our animated GIFs: giflib's tools, ImageMagick and
// libvips see the frames, their delays and sizes, and exactly the palette
// colour our encoder chose for every pixel (LZW loses nothing).

#include "animation/GifFileBlocks.h"
#include "exchange/peer/PeerTools.h"

#include "animation/AnimGifEncoder.h"
#include "common/ScratchFolder.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

namespace anim_gif_peer_test {

using namespace gifblocks;

// Writes a three-frame animated GIF with the encoder, then has other programs decode it and
// compares their pixels with the colours read from the file itself. Each test calls the writing
// helper in its own scratch folder and gets back one RGB byte run per frame, the reference for the
// peers' output. That reference comes from the file's colour tables and indexes rather than from
// the source pictures, so colours lost to palette reduction do not count as differences.
constexpr int kWidth = 24, kHeight = 16, kFrames = 3;

std::unique_ptr<CISImageEx> Frame(int k)
{
    auto picture = std::make_unique<CISImageEx>();
    picture->Create(kWidth, kHeight, 32);
    BYTE* p = picture->GetBits();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, p += 4) {
            // A 6 by 6 square that steps 5 pixels right per frame: for k = 2 it covers x 10 to 15
            // and y 4 to 9, still inside the 24 by 16 picture.
            const bool square = x >= 5 * k && x < 5 * k + 6 && y >= 4 && y < 10;
            // The gradients stay within a byte: at most 23 * 10 = 230 here and 15 * 15 = 225 in
            // the next channel.
            p[0] = square ? 230 : BYTE(x * 10);
            p[1] = square ? 30 : BYTE(y * 15);
            // Runs 60, 100, 140 over the frames, so the background changes everywhere and not only
            // around the square.
            p[2] = square ? 40 : BYTE(60 + 40 * k);
            p[3] = 255;
        }
    return picture;
}

// Writes the test animation; answers what each frame shows, R, G, B per pixel.
std::vector<Bytes> WriteAnimation(const std::string& path)
{
    // Owns the pictures while the encoder reads them through the raw pointers below; growing this
    // vector moves the owners, not the pictures, so those pointers stay valid.
    std::vector<std::unique_ptr<CISImageEx>> frames;
    std::vector<const CISImageEx*> pictures;
    for (int k = 0; k < kFrames; ++k) {
        frames.push_back(Frame(k));
        pictures.push_back(frames.back().get());
    }
    CAnimGifEncoder encoder;
    EXPECT_TRUE(encoder.Open(CString::FromUtf8(path)));
    encoder.repeat = 0;
    EXPECT_TRUE(encoder.AddFrames(pictures.data(), pictures.size(), 7));
    EXPECT_TRUE(encoder.Finish());

    const File f = Parse(ReadBytes(path));
    std::vector<Bytes> shown;
    for (const Image& image : f.images) {
        // An image without a table of its own takes its colours from the file's global one.
        const Bytes& table = image.localTable.empty() ? f.globalTable : image.localTable;
        Bytes rgb;
        // Three bytes per table entry: index 5 takes bytes 15 to 17.
        for (BYTE index : image.indexes) rgb.insert(rgb.end(), &table[3 * index], &table[3 * index] + 3);
        shown.push_back(rgb);
    }
    EXPECT_EQ(shown.size(), size_t(kFrames));
    return shown;
}

TEST(AnimGifPeer, GiflibListsTheBlocksAndGivesThePixels)
{
    ScratchFolder folder;
    const std::string gif = folder.Child("anim.gif");
    const std::vector<Bytes> shown = WriteAnimation(gif);

    const ChildResult text = RunPeer("giflib-tools", {"/usr/bin/giftext", gif});
    EXPECT_NE(text.output.find("Screen Size - Width = 24, Height = 16"), std::string::npos) << text.output;
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.output.find(what); at != std::string::npos; at = text.output.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("application block"), 1u) << text.output;
    EXPECT_EQ(count("Image #"), size_t(kFrames)) << text.output;
    EXPECT_EQ(count("DelayTime: 7"), size_t(kFrames)) << text.output;
    // The first count is the image drawn with the global table, the second the two that bring
    // their own.
    EXPECT_EQ(count("No Image Color Map"), 1u) << text.output;
    EXPECT_EQ(count("Image Has Color Map"), size_t(kFrames - 1)) << text.output;
    EXPECT_NE(text.output.find("GIF file terminated normally"), std::string::npos) << text.output;

    // gif2rgb draws every image onto the screen: the last frame is what it shows.
    const std::string rgb = folder.Child("anim.rgb");
    // With -1 the tool writes one file of interleaved RGB, the same layout as the reference bytes.
    RunPeer("giflib-tools", {"/usr/bin/gif2rgb", "-1", "-o", rgb, gif});
    EXPECT_EQ(ReadBytes(rgb), shown.back());
}

TEST(AnimGifPeer, ImageMagickSeesTheDelaysSizesAndEveryFrame)
{
    ScratchFolder folder;
    const std::string gif = folder.Child("anim.gif");
    const std::vector<Bytes> shown = WriteAnimation(gif);

    const ChildResult identify = RunPeer("imagemagick", {"/usr/bin/identify", "-format", "%T %w %h\n", gif});
    EXPECT_EQ(identify.output, "7 24 16\n7 24 16\n7 24 16\n");
    for (int k = 0; k < kFrames; ++k) {
        // The bracketed number picks one frame; raw 8-bit RGB on standard output gives 24 * 16 * 3
        // = 1152 bytes to compare.
        const ChildResult frame =
            RunPeer("imagemagick", {"/usr/bin/convert", gif + "[" + std::to_string(k) + "]", "-depth", "8", "rgb:-"});
        EXPECT_EQ(Bytes(frame.output.begin(), frame.output.end()), shown[size_t(k)]) << "frame " << k;
    }
}

TEST(AnimGifPeer, LibvipsLoadsEveryPage)
{
    ScratchFolder folder;
    const std::string gif = folder.Child("anim.gif");
    const std::vector<Bytes> shown = WriteAnimation(gif);
    const std::string vimage = folder.Child("pages.v");
    RunPeer("libvips-tools", {"/usr/bin/vips", "copy", gif + "[n=-1]", vimage});

    // A vips image file: a 64-byte header (width, height, bands at 4, 8, 12), then the pixels.
    const Bytes v = ReadBytes(vimage);
    ASSERT_GE(v.size(), 64u);
    int width = 0, height = 0, bands = 0;
    std::memcpy(&width, &v[4], 4);
    std::memcpy(&height, &v[8], 4);
    std::memcpy(&bands, &v[12], 4);
    EXPECT_EQ(width, kWidth);
    // Fatal on mismatch, because the page offsets below are computed from this height, 48 rows in
    // all.
    ASSERT_EQ(height, kHeight * kFrames); // the pages one below the other
    ASSERT_TRUE(bands == 3 || bands == 4);
    // A lower bound only, since vips may store metadata after the pixels; with 3 bands it is 64 +
    // 24 * 48 * 3 = 3520 bytes.
    ASSERT_GE(v.size(), 64u + size_t(width) * height * bands);
    for (int k = 0; k < kFrames; ++k) {
        Bytes rgb;
        // With 3 bands, page 1 starts at 64 + 1152 = 1216.
        const BYTE* p = &v[64 + size_t(k) * kWidth * kHeight * bands];
        for (int i = 0; i < kWidth * kHeight; ++i, p += bands) {
            rgb.insert(rgb.end(), p, p + 3);
            // A fourth band is alpha: it must be opaque and is left out of the comparison.
            if (bands == 4) {
                EXPECT_EQ(p[3], 255);
            }
        }
        EXPECT_EQ(rgb, shown[size_t(k)]) << "page " << k;
    }
}

}  // namespace anim_gif_peer_test
