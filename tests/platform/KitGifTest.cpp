// GIF: the LZW codec at its limits, interlacing, frames on a larger screen,
// and the animation renderer's disposal methods.

#include "KitTestSupport.h"

#include "platform/imaging/KitGif.h"

namespace kit_gif_test {

using namespace kittest;

Decoded ReadGif(const Bytes& gif, UINT* bits = nullptr)
{
    return ReadFromMemory(gif, [bits](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) {
        UINT b = 0;
        HGLOBAL block = _is6_ReadGIF(s, w, h, &b, p, 0);
        if (bits) *bits = b;
        return block;
    }, 8);
}

// Composes GIF files frame by frame; the palette gives index i the colour (i, 2i, 3i).
class GifBuilder {
public:
    GifBuilder(UINT width, UINT height, UINT background = 0)
    {
        m_b.Text("GIF89a").U16LE(width).U16LE(height).U8(0x87).U8(background).U8(0);
        for (unsigned i = 0; i < 256; ++i) m_b.Raw({i, 2 * i, 3 * i});
    }
    struct Frame {
        UINT left = 0, top = 0, width = 1, height = 1;
        Bytes indices;
        UINT disposal = 0;
        UINT delay = 0;
        int transparent = -1;
        bool interlaced = false;
        bool localTable = false;  // a local table of 4 entries: index i is (200, i, 0)
    };
    GifBuilder& Add(const Frame& f)
    {
        m_b.Raw({0x21, 0xF9, 4, f.disposal << 2 | (f.transparent >= 0 ? 1u : 0u)}).U16LE(f.delay);
        m_b.Raw({unsigned(f.transparent >= 0 ? f.transparent : 0), 0});
        m_b.U8(0x2C).U16LE(f.left).U16LE(f.top).U16LE(f.width).U16LE(f.height);
        m_b.U8((f.interlaced ? 0x40u : 0u) | (f.localTable ? 0x81u : 0u));
        if (f.localTable) {
            for (unsigned i = 0; i < 4; ++i) m_b.Raw({200, i, 0});
        }
        Bytes stored;
        if (f.interlaced) {
            for (UINT pass = 0; pass < 4; ++pass) {
                static const UINT start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
                for (UINT y = start[pass]; y < f.height; y += step[pass]) {
                    stored.insert(stored.end(), f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
                }
            }
        } else {
            stored = f.indices;
        }
        m_b.U8(8);
        Bytes data;
        kit::EncodeLzw(stored.data(), f.width, f.height, f.width, 8, data);
        m_b.bytes.insert(m_b.bytes.end(), data.begin(), data.end());
        return *this;
    }
    Bytes Finish()
    {
        m_b.U8(0x3B);
        return m_b.bytes;
    }

private:
    ByteBuilder m_b;
};

Bytes NoiseIndices(size_t n, UINT modulo)
{
    Bytes b(n);
    uint32_t x = 99;
    for (BYTE& v : b) v = BYTE(((x = x * 1664525 + 1013904223) >> 24) % modulo);
    return b;
}

// Noise fills the 4096-entry table many times over; runs make long strings.
TEST(KitGifTest, LzwRoundTripsAtEveryDepth)
{
    for (const UINT bits : {1u, 2u, 3u, 4u, 5u, 7u, 8u}) {
        for (const bool runs : {false, true}) {
            const UINT w = 257, h = 130;
            Bytes pixels = NoiseIndices(w * h, 1u << bits);
            if (runs) {
                for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = BYTE((i / 97) % (1u << bits));
            }
            const Bytes gif = WriteToMemory([&](HISDEST d) { return _is6_WriteGIF(d, pixels.data(), w, h, w, 0, -1, bits, SamplePalette().data(), 0); });
            UINT readBits = 0;
            const Decoded d = ReadGif(gif, &readBits);
            ASSERT_TRUE(d.ok()) << bits;
            EXPECT_TRUE(d.pixels == pixels) << bits << (runs ? " runs" : " noise");
            EXPECT_EQ(readBits, bits);
        }
    }
}

TEST(KitGifTest, InterlacedHeights)
{
    for (const UINT height : {1u, 2u, 3u, 4u, 5u, 9u}) {
        GifBuilder::Frame f;
        f.width = 3;
        f.height = height;
        f.interlaced = true;
        for (UINT i = 0; i < 3 * height; ++i) f.indices.push_back(BYTE(i));
        const Bytes gif = GifBuilder(3, height).Add(f).Finish();
        const Decoded d = ReadGif(gif);
        ASSERT_TRUE(d.ok()) << height;
        EXPECT_EQ(d.pixels, f.indices) << height;
    }
}

// A frame smaller than the screen sits at its place; the rest takes the
// transparent index, or the background index without one; a local table wins.
TEST(KitGifTest, FirstFrameOnTheScreen)
{
    GifBuilder::Frame f;
    f.left = 1;
    f.top = 1;
    f.width = 2;
    f.height = 1;
    f.indices = {2, 3};
    f.localTable = true;
    UINT bits = 0;
    const Decoded plain = ReadGif(GifBuilder(4, 2, 1).Add(f).Finish(), &bits);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.pixels, (Bytes{1, 1, 1, 1, 1, 2, 3, 1}));
    EXPECT_EQ(bits, 2u);
    EXPECT_EQ(plain.palette[3].rgbRed, 200);
    EXPECT_EQ(plain.palette[3].rgbGreen, 3);

    f.transparent = 0;
    const Decoded transparent = ReadGif(GifBuilder(4, 2, 1).Add(f).Finish());
    EXPECT_EQ(transparent.pixels, (Bytes{0, 0, 0, 0, 0, 2, 3, 0}));
}

Bytes Animation()
{
    GifBuilder gif(4, 4);
    GifBuilder::Frame all;
    all.width = all.height = 4;
    all.indices = Bytes(16, 10);
    all.disposal = 1;
    all.delay = 10;
    GifBuilder::Frame middle;
    middle.left = middle.top = 1;
    middle.width = middle.height = 2;
    middle.indices = Bytes(4, 20);
    middle.disposal = 2;  // cleared after showing
    middle.delay = 20;
    GifBuilder::Frame corner;
    corner.indices = {30};
    corner.disposal = 3;  // undone after showing
    corner.delay = 30;
    GifBuilder::Frame last;
    last.left = last.top = 3;
    last.indices = {5};
    last.transparent = 5;  // draws nothing
    last.delay = 40;
    return gif.Add(all).Add(middle).Add(corner).Add(last).Finish();
}

// The colour of index i is (i, 2i, 3i); 0 stands for a transparent pixel.
Bytes Expected(std::initializer_list<unsigned> indices)
{
    Bytes rgba;
    for (unsigned i : indices) {
        if (i) {
            rgba.insert(rgba.end(), {BYTE(i), BYTE(2 * i), BYTE(3 * i), 255});
        } else {
            rgba.insert(rgba.end(), {0, 0, 0, 0});
        }
    }
    return rgba;
}

TEST(KitGifAnimationTest, FramesAreCountedAndComposed)
{
    const Bytes gif = Animation();
    HISSRC source = _is6_OpenMemorySource(gif.data(), UINT(gif.size()));
    HISGIFFRAMES frames = _is6_ReadMultiFrameGIF(source, 0);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(_is6_GetGIFFrameCount(frames), 4u);
    _is6_DestroyMultiFrameGIF(frames);
    _is6_Seek(source, 0, 0);
    UINT w = 0, h = 0;
    HISGIFRENDER render = _is6_AnimatedGIFRenderInit(source, &w, &h, 0);
    _is6_CloseSource(source);  // the renderer keeps its own copy
    ASSERT_NE(render, nullptr);
    ASSERT_EQ(w, 4u);
    ASSERT_EQ(h, 4u);

    const Bytes expected[] = {
        Expected({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}),
        Expected({10, 10, 10, 10, 10, 20, 20, 10, 10, 20, 20, 10, 10, 10, 10, 10}),
        Expected({30, 10, 10, 10, 10, 0, 0, 10, 10, 0, 0, 10, 10, 10, 10, 10}),
        Expected({10, 10, 10, 10, 10, 0, 0, 10, 10, 0, 0, 10, 10, 10, 10, 10}),
    };
    Bytes canvas(4 * 16 + 8, 0xEE);  // rows of 18 bytes: 2 bytes beyond each row stay untouched
    for (UINT k = 0; k < 4; ++k) {
        UINT delay = 0;
        ASSERT_TRUE(_is6_AnimatedGIFRenderNextFrame(render, canvas.data(), 18, &delay, 0)) << k;
        EXPECT_EQ(delay, 10 * (k + 1));
        Bytes packed;
        for (UINT y = 0; y < 4; ++y) packed.insert(packed.end(), canvas.begin() + y * 18, canvas.begin() + y * 18 + 16);
        EXPECT_EQ(packed, expected[k]) << "frame " << k + 1;
        EXPECT_EQ(canvas[16], 0xEE);
    }
    UINT delay = 0;
    EXPECT_FALSE(_is6_AnimatedGIFRenderNextFrame(render, canvas.data(), 18, &delay, 0));
    EXPECT_EQ(_is6_GetLastError(), 0u);
    _is6_DestroyAnimatedGIFRender(render);

    // A still read gives the first frame.
    const Decoded first = ReadGif(gif);
    EXPECT_EQ(first.pixels, Bytes(16, 10));
}

TEST(KitGifAnimationTest, DamagedFramesAreRefused)
{
    Bytes gif = Animation();
    gif.resize(gif.size() - 12);
    HISSRC source = _is6_OpenMemorySource(gif.data(), UINT(gif.size()));
    EXPECT_EQ(_is6_ReadMultiFrameGIF(source, 0), nullptr);
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_BADGIF));
    _is6_Seek(source, 0, 0);
    EXPECT_EQ(_is6_AnimatedGIFRenderInit(source, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_BADGIF));
    _is6_CloseSource(source);
}

// Codes beyond the table, or a stream that ends before its terminator, are damage.
TEST(KitGifTest, ImpossibleCodes)
{
    GifBuilder::Frame f;
    f.width = 2;
    f.indices = {1, 2};
    Bytes gif = GifBuilder(2, 1).Add(f).Finish();
    // The data starts after the 800-byte head, the control block and the descriptor.
    const size_t data = 13 + 768 + 8 + 10 + 1;
    ASSERT_EQ(gif[data - 1], 8);  // minimum code size
    gif[data + 1] = 0xFF;          // first code after the clear: far beyond the table
    gif[data + 2] = 0xFF;
    EXPECT_EQ(ReadGif(gif).error, UINT(IS_ERR_BADGIF));
}

}  // namespace kit_gif_test
