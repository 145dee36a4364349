// Other programs read both PSD layouts: ImageMagick decodes the merged image
// and every layer to the source pixels, with the names and offsets as
// written; psd-tools gives the names, offsets, blend keys and layer ids (its
// pixel decoder refuses the pad byte our layer rows of odd length carry, so
// it checks no pixels). Debian's GraphicsMagick has no PSD reader.

#include "../PsdFixtures.h"

#include "PeerTools.h"

#include "exchange/PSDWrite.h"
#include "exchange/PSDWrite4.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace psd_peer_test {

using namespace psdtest;

constexpr int kWidth = 300, kHeight = 20;

// The merged image: a gradient with runs and noise-like stretches, opaque.
std::vector<BYTE> MergedPixels()
{
    std::vector<BYTE> p(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            BYTE* q = &p[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
            q[0] = BYTE(x < 150 ? 10 : x * 7 + y), q[1] = BYTE(y * 9), q[2] = BYTE(x / 3), q[3] = 255;
        }
    return p;
}

// R, G, B, A rows from the top of bottom-up B, G, R, A pixels.
std::string Rgba(const BYTE* pixels, int w, int h)
{
    std::string out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const BYTE* q = pixels + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
            out += char(q[2]), out += char(q[1]), out += char(q[0]), out += char(q[3]);
        }
    return out;
}

// Where two decodings first differ, as text: "same" when they do not.
std::string Difference(const std::string& got, const std::string& want)
{
    if (got == want) return "same";
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    return "sizes " + std::to_string(got.size()) + "/" + std::to_string(want.size()) + ", first difference at " +
           std::to_string(i);
}

class PsdPeer : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        layers.push_back(GradientLayer(6, 4, 3, 2, u"Bottom", 3));
        layers.push_back(GradientLayer(5, 3, 20, 9, u"Top layer", 1));
        merged = MergedPixels();
        path = folder.Child("f.psd");
        std::vector<const PsdLayer*> list{&layers[0], &layers[1]};
        if (GetParam()) {
            CPSDWrite4 writer;
            writer.layers = list;
            ASSERT_EQ(writer.Write(path.c_str(), merged.data(), kWidth, kHeight), 1);
        } else {
            CPSDWrite writer;
            writer.layers = list;
            CFile file;
            ASSERT_TRUE(file.Open(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite));
            ASSERT_EQ(writer.Write(file, merged.data(), kWidth, kHeight), 1);
            file.Close();
        }
    }
    std::string Decoded(const std::string& program, const std::string& package, const std::string& frame)
    {
        const std::string raw = folder.Child("out" + frame + ".rgba");
        std::vector<std::string> args{program};
        if (program == "/usr/bin/gm") args.push_back("convert");
        args.insert(args.end(), {path + "[" + frame + "]", "-depth", "8", "rgba:" + raw});
        RunPeer(package, args);
        std::ifstream in(raw, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The name as stored: the newer layout pads it with blanks to 24 characters.
    std::string Stored(const std::string& name) const
    {
        return GetParam() ? name : name + std::string(24 - name.size(), ' ');
    }
    std::string MergedRgba() const
    {
        return Rgba(merged.data(), kWidth, kHeight);
    }

    ScratchFolder folder;
    std::vector<PsdLayer> layers;
    std::vector<BYTE> merged;
    std::string path;
};

TEST_P(PsdPeer, ImageMagickGivesTheMergedImageEveryLayerAndTheirOffsets)
{
    EXPECT_EQ(Difference(Decoded("/usr/bin/convert", "imagemagick", "0"), MergedRgba()), "same");
    for (size_t i = 0; i < layers.size(); ++i) {
        const CDIBSection& image = *layers[i].image;
        EXPECT_EQ(Difference(Decoded("/usr/bin/convert", "imagemagick", std::to_string(i + 1)),
                             Rgba(image.GetBits(), image.GetWidth(), image.GetHeight())),
                  "same")
            << i;
    }
    const ChildResult labels =
        RunPeer("imagemagick", {"/usr/bin/identify", "-format", "%[label] %X %Y;", path});
    EXPECT_NE(labels.output.find(Stored("Bottom") + " +3 +2;" + Stored("Top layer") + " +20 +9;"), std::string::npos)
        << labels.output;
}

TEST_P(PsdPeer, PsdToolsGivesNamesOffsetsBlendKeysAndIds)
{
    const std::string script =
        "import sys\n"
        "from psd_tools import PSDImage\n"
        "psd = PSDImage.open(sys.argv[1])\n"
        "for layer in psd:\n"
        "    print(layer.name, layer.left, layer.top, layer.width, layer.height, layer.blend_mode.value,\n"
        "          layer.layer_id, sep='|')\n";
    const ChildResult r = RunPeer("python3-psd-tools", {"/usr/bin/python3", "-c", script, path});
    // The older layout has no layer ids: psd-tools numbers the layers itself.
    EXPECT_NE(r.output.find(Stored("Bottom") + "|3|2|6|4|b'scrn'|" + (GetParam() ? "" : "2\n")), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(Stored("Top layer") + "|20|9|5|3|b'mul '|" + (GetParam() ? "" : "3\n")),
              std::string::npos)
        << r.output;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PsdPeer, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Older" : "Newer"; });

}  // namespace psd_peer_test
