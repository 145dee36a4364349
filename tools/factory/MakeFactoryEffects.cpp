// Writes the factory effect files into a program folder at build time, through
// the engine's own writer: "Torvane/" holds effects for bitmaps, "TorvaneShape/"
// effects for shapes (they work on the shape's alpha as a grey picture). With
// a second folder it also writes the effect files the tests run there. Every
// graph, thumbnail and text is made here.
//
// Usage: make_factory_effects <program folder> [<test fixture folder>]

#include "engine/GraphMaster.h"
#include "engine/GraphNode.h"
#include "engine/GraphParamKinds.h"
#include "engine/GraphParameter.h"
#include "engine/NodfxFile.h"
#include "engine/nodes/GraphBlend.h"
#include "engine/nodes/GraphBlurNodes.h"
#include "engine/nodes/GraphColorNodes.h"
#include "engine/nodes/GraphCurves.h"
#include "engine/nodes/GraphEdgeNodes.h"
#include "engine/nodes/GraphScaleNodes.h"
#include "engine/nodes/GraphToneNodes.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace torvane;

namespace {

struct Node {
    int type;
    std::vector<std::pair<int, double>> values;
};

// A chain from the main image to the output; with blendMode >= 0 the chain's
// end is blended over the main image (main image on the second input).
struct Effect {
    const char* file;
    const char16_t* name;
    COLORREF tint;
    std::vector<Node> chain;
    int blendMode = -1;
    double blendOpacity = 100;
    // A published slider: label and the chain node and parameter it moves.
    const char16_t* sliderLabel = nullptr;
    int sliderNode = 0;
    int sliderParam = 0;
    double sliderMin = 0;
    double sliderMax = 100;
};

// A tile of the effect's tint, lit from the top left: the list tells effects apart by it.
void Thumbnail(CQuickBitmap& picture, COLORREF tint)
{
    const int w = 48, h = 36;
    picture.Create(w, h);
    BYTE* p = picture.GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            const double light = 0.55 + 0.45 * (1.0 - (x + (h - 1 - y)) / double(w + h));
            p[0] = BYTE(GetBValue(tint) * light);
            p[1] = BYTE(GetGValue(tint) * light);
            p[2] = BYTE(GetRValue(tint) * light);
            p[3] = 255;
        }
}

bool Write(const std::filesystem::path& folder, const Effect& effect)
{
    CGraphMaster master;
    CGraphParameter published;
    NodfxHeader header;
    header.m_name = effect.name;
    header.m_description = effect.name;
    Thumbnail(header.m_thumbnail, effect.tint);
    int previous = master.m_mainImageId;
    std::vector<int> ids;
    int x = 150;
    for (const Node& n : effect.chain) {
        const int id = master.AddNode(n.type, x, 120, nullptr);
        x += 120;
        if (CGraphNode* node = master.FindNode(id))
            for (const auto& [param, value] : n.values)
                node->SetParamValue(param, value);
        master.Connect(previous, id, 1);
        previous = id;
        ids.push_back(id);
    }
    if (effect.blendMode >= 0) {
        const int blend = master.AddNode(CGraphBlend::kTypeId, x, 200, nullptr);
        CGraphNode* node = master.FindNode(blend);
        node->SetParamValue(CGraphBlend::kType, effect.blendMode);
        node->SetParamValue(CGraphBlend::kOpacity, effect.blendOpacity);
        master.Connect(previous, blend, 1);
        master.Connect(master.m_mainImageId, blend, 2);
        previous = blend;
    }
    master.Connect(previous, master.m_outputId, 1);
    if (effect.sliderLabel && effect.sliderNode < int(ids.size())) {
        CGraphNode* node = master.FindNode(ids[effect.sliderNode]);
        const double value = node ? node->GetParamValue(effect.sliderParam) : 0;
        published.AddEntry(effect.sliderLabel, value, effect.sliderMin, effect.sliderMax, kParamSlider, 0,
                           ids[effect.sliderNode], effect.sliderParam);
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        SerializeNodfxFile(ar, master, published, header, 0);
    }
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / effect.file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.GetBufferPtr()), static_cast<std::streamsize>(file.GetLength()));
    return bool(out);
}

std::vector<Effect> BitmapEffects()
{
    return {
        {"soft_glow.nodfx", u"Soft Glow", RGB(236, 196, 120),
         {{CGraphGaussianBlur::kTypeId, {{CGraphGaussianBlur::kRadius, 8}}}}, CGraphBlend::kScreen, 70,
         u"Glow Radius", 0, CGraphGaussianBlur::kRadius, 1, 30},
        {"pencil_sketch.nodfx", u"Pencil Sketch", RGB(200, 200, 200),
         {{CGraphBW::kTypeId, {}}, {CGraphSobel::kTypeId, {}}, {CGraphInvert::kTypeId, {}}}},
        {"warm_film.nodfx", u"Warm Film", RGB(214, 140, 80),
         {{CGraphContrast::kTypeId, {{CGraphContrast::kContrast, 20}}},
          {CGraphExposure::kTypeId, {{CGraphExposure::kRed, 0.2}}}},
         -1, 100, u"Contrast", 0, CGraphContrast::kContrast, -100, 100},
        {"poster.nodfx", u"Poster", RGB(220, 60, 90),
         {{CGraphSigmoid::kTypeId, {{CGraphSigmoid::kContrast, 8}}}, {CGraphHardClip::kTypeId, {}}}},
    };
}

std::vector<Effect> ShapeEffects()
{
    return {
        {"soft_edge.nodfx", u"Soft Edge", RGB(150, 170, 210),
         {{CGraphGaussianBlur::kTypeId, {{CGraphGaussianBlur::kRadius, 4}}}}, -1, 100, u"Softness", 0,
         CGraphGaussianBlur::kRadius, 0, 20},
        {"emboss.nodfx", u"Emboss", RGB(160, 160, 140), {{CGraphEmboss::kTypeId, {}}}},
    };
}

// What the dialog's tests run: a few nodes of each kind, a picture of another
// size, a long run to abort, a graph whose output is fed by nothing.
std::vector<Effect> TestEffects()
{
    std::vector<Node> slow;
    for (int i = 0; i < 40; ++i)
        slow.push_back({CGraphGaussianBlur::kTypeId, {{CGraphGaussianBlur::kRadius, 60}}});
    return {
        {"blur_curves_blend.nodfx", u"Blur Curves Blend", RGB(90, 160, 90),
         {{CGraphGaussianBlur::kTypeId, {{CGraphGaussianBlur::kRadius, 3}}}, {CGraphCurves::kTypeId, {}},
          {CGraphInvert::kTypeId, {}}},
         CGraphBlend::kMultiply, 60, u"Radius", 0, CGraphGaussianBlur::kRadius, 0, 20},
        {"half_size.nodfx", u"Half Size", RGB(90, 90, 160), {{CGraphResize::kTypeId, {{CGraphResize::kPercent, 50}}}}},
        {"slow_blurs.nodfx", u"Slow Blurs", RGB(160, 90, 90), slow},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_factory_effects <program folder> [<test fixture folder>]\n");
        return 2;
    }
    const std::filesystem::path program(argv[1]);
    bool ok = true;
    for (const Effect& e : BitmapEffects())
        ok = Write(program / "Torvane", e) && ok;
    for (const Effect& e : ShapeEffects())
        ok = Write(program / "TorvaneShape", e) && ok;
    if (argc > 2)
        for (const Effect& e : TestEffects())
            ok = Write(std::filesystem::path(argv[2]), e) && ok;
    return ok ? 0 : 1;
}
