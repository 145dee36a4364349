// Writes the factory effect files into a program folder at build time, through
// the engine's own writer: "Torvane/" holds effects for bitmaps, "TorvaneShape/"
// effects for shapes (they work on the shape's alpha as a grey picture). Each
// effect is a small graph of the engine's nodes with the sliders a person
// wants published; its thumbnail is the effect itself, run by the engine on
// our own sample picture. With a second folder it also writes the effect
// files the tests run there. Every graph, picture and text is made here.
//
// Usage: make_factory_effects <program folder> [<test fixture folder>]

#include "engine/GraphMaster.h"
#include "engine/GraphNode.h"
#include "engine/GraphParamKinds.h"
#include "engine/GraphParameter.h"
#include "engine/NodeTypes.h"
#include "engine/NodfxFile.h"
#include "engine/TorvaneApi.h"
#include "engine/nodes/GraphBlend.h"
#include "engine/nodes/GraphBlurNodes.h"
#include "engine/nodes/GraphColorNodes.h"
#include "engine/nodes/GraphCompositeNodes.h"
#include "engine/nodes/GraphCurves.h"
#include "engine/nodes/GraphDramaticTone.h"
#include "engine/nodes/GraphEdgeNodes.h"
#include "engine/nodes/GraphFilm.h"
#include "engine/nodes/GraphGradientNodes.h"
#include "engine/nodes/GraphHueNodes.h"
#include "engine/nodes/GraphLevelsNodes.h"
#include "engine/nodes/GraphLights.h"
#include "engine/nodes/GraphLocalTone.h"
#include "engine/nodes/GraphMorphoNodes.h"
#include "engine/nodes/GraphMosaic.h"
#include "engine/nodes/GraphNoise.h"
#include "engine/nodes/GraphPainterlyNodes.h"
#include "engine/nodes/GraphRemapNodes.h"
#include "engine/nodes/GraphScaleNodes.h"
#include "engine/nodes/GraphScreenNodes.h"
#include "engine/nodes/GraphSharpenNodes.h"
#include "engine/nodes/GraphToneCorrection.h"
#include "engine/nodes/GraphToneNodes.h"
#include "engine/nodes/GraphTurbulenceNodes.h"
#include "engine/nodes/GraphVignette.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Random.h"
#include "tools/factory/SamplePicture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace torvane;

namespace {

// The list shows thumbnails 64 x 48 units; they carry the pixels of a screen
// of two pixels per unit, and are shrunk for one of one.
constexpr int kThumbWidth = 128;
// Both sizes are the 64 x 48 list units times two. Write passes them through RunForThumbnail, so a
// change here changes the sample pictures the effects run on as well as the stored thumbnails.
constexpr int kThumbHeight = 96;
// How many run pixels make one thumbnail pixel, along each axis. At 1 the effects run at 128 x 96
// and Reduce just copies; at 2 they would run at 256 x 192 and each thumbnail pixel would be the
// mean of four. An effect setting measured in pixels would then look smaller in the thumbnail.
constexpr int kRunScale = 1;

// What a thumbnail shows the effect on: the landscape, a head and shoulders
// (tone and film looks are judged on skin), or a wall of edges and fine
// texture (sharpening and detail).
enum class Sample { kScene, kPortrait, kDetail };

// One link of an effect's chain. Its place in the chain is the index that sliders use, so
// inserting a node in front of another means renumbering the sliders of the nodes behind it.
struct Node {
    int type;
    // Pairs of parameter index and value, applied in the order given. Enum choices, flags and
    // colours all travel as doubles; a colour made with RGB() has its red in the lowest byte, so
    // RGB(40, 22, 10) is 661032, which a double holds exactly. Parameters not listed keep what the
    // node starts with.
    std::vector<std::pair<int, double>> values;
    // Null for a node that needs no preset. Build compares the text with the end of each preset
    // path, so a bare file name is enough, but a preset whose name ends in another's full name
    // would match too.
    const char16_t* film = nullptr; // the Film Simulation node's preset file
};

// A slider published on the parameter panel: label, the node it moves (an
// index into the chain, or kBlendNode) and the node's parameter.
constexpr int kBlendNode = -1;
// There is no start value here: Write reads it from the node after Build has applied the chain's
// values, so slider and graph agree when the effect is opened. An effect's own setting should
// therefore lie between min and max.
struct Slider {
    const char16_t* label;
    int node;
    int param;
    double min;
    double max;
};

// A chain from the main image (or, when its first node takes no input, from
// that generator) to the output; with blendMode >= 0 the chain's end is
// blended over the main image (main image on the second input). A gradient
// blend mixes the chain's end and the main image along its gradient.
struct Effect {
    // The file name inside the output folder, and also the key that SampleFor looks up. Renaming a
    // bitmap effect here without changing its entry there moves its thumbnail to the landscape
    // without any message.
    const char* file;
    const char16_t* name;
    // Stored twice in the file's header, as the description and as the help text.
    const char16_t* description;
    // Runs from front to back, each node feeding the next one's first input.
    std::vector<Node> chain;
    std::vector<Slider> sliders;
    // A negative value leaves the blend node out. For the ordinary blend this is the mode itself;
    // for another blendType it is not passed on and just has to be 0 or more, which is why the
    // miniature effect gives 0.
    int blendMode = -1;
    // In percent. Where an effect publishes the blend's opacity as its strength, this is also the
    // slider's starting position.
    double blendOpacity = 100;
    int blendType = CGraphBlend::kTypeId;
    // Settings for the blend node, applied after its mode and opacity, so a pair given here wins
    // over them.
    std::vector<std::pair<int, double>> blendValues;
};

// The effects whose thumbnails are made on the portrait or the detail sample;
// the rest on the landscape.
Sample SampleFor(const char* file)
{
    // Names are compared whole, with the extension and in exact case. Shape effects pass through
    // this lookup too, but MakeSample ignores the answer for them.
    static const char* const portrait[] = {"warm_film.nodfx",   "auto_contrast.nodfx", "vivid_colours.nodfx",
                                           "black_white.nodfx", "sepia.nodfx",         "blue_duotone.nodfx",
                                           "high_key.nodfx",    "low_key.nodfx",       "shadow_recovery.nodfx",
                                           "smooth_skin.nodfx", "film_golden.nodfx",   "film_cold_slide.nodfx",
                                           "film_faded.nodfx",  "film_silver.nodfx",   "film_vivid.nodfx",
                                           "film_grain.nodfx",  "light_leak.nodfx",    "soft_glow.nodfx",
                                           "vignette.nodfx",    "watercolour.nodfx",   "pencil_sketch.nodfx"};
    static const char* const detail[] = {"crisp_sharpen.nodfx", "detail_boost.nodfx", "clarity.nodfx",
                                         "dramatic_tone.nodfx", "relief.nodfx",       "frosted_glass.nodfx",
                                         "stencil.nodfx",       "canvas_light.nodfx"};
    for (const char* name : portrait)
        if (std::strcmp(name, file) == 0) return Sample::kPortrait;
    for (const char* name : detail)
        if (std::strcmp(name, file) == 0) return Sample::kDetail;
    // Reached by each name in neither list, so a new bitmap effect gets the landscape without an
    // entry here.
    return Sample::kScene;
}

factory::SamplePixels MakeSample(Sample sample, bool shape, int w, int h)
{
    // Shape effects leave before the switch, whatever sample was asked for, because they need a
    // shape to work on and not a photograph.
    if (shape) return factory::SampleShape(w, h);
    switch (sample) {
    case Sample::kPortrait: return factory::SamplePortrait(w, h);
    case Sample::kDetail: return factory::SampleDetail(w, h);
    case Sample::kScene: break;
    }
    // The landscape case breaks out of the switch to this return instead of returning inside it,
    // so the function still yields a picture if the value matches no case.
    return factory::SampleScene(w, h);
}

// The picture reduced by kRunScale with a box filter. A shape effect's
// brightness is the new shape's alpha: it shows as ink on paper.
void Reduce(const std::vector<unsigned char>& big, int width, int height, bool shape, CQuickBitmap& thumb)
{
    // Channels are kept in the byte order of the pixels, blue first, so the ink is a dark
    // blue-grey turned round: red 30, green 50, blue 110.
    static const int paper[3] = {255, 255, 255}, ink[3] = {110, 50, 30}; // B, G, R
    const int w = width / kRunScale, h = height / kRunScale;
    thumb.Create(w, h);
    // The pointer moves on four bytes per pixel and is not set again at the start of a row. That
    // relies on rows lying one after another without padding, in the same order as the rows of the
    // source.
    BYTE* d = thumb.GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, d += 4) {
            // Plain ints hold the sums, since bytes would overflow as soon as a block has more
            // than one bright pixel.
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < kRunScale; ++j)
                for (int i = 0; i < kRunScale; ++i) {
                    // Finds pixel (i, j) inside the block that belongs to (x, y). With a scale of
                    // 1 and a width of 128, x = 3 and y = 2 give (2 * 128 + 3) * 4 = byte 1036.
                    const unsigned char* s = &big[(static_cast<size_t>(y * kRunScale + j) * width + x * kRunScale + i) * 4];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += s[c];
                }
            const int n = kRunScale * kRunScale;
            // The mean over the three colour channels and the whole block, from 0 to 255, rounded
            // down. It is used for shapes, where it is the coverage of the new outline.
            const int mean = (sum[0] + sum[1] + sum[2]) / (3 * n);
            // For a shape the mean mixes paper and ink: 0 gives white and 255 pure ink. A mean of
            // 128 gives blue (255 * 127 + 110 * 128) / 255 = 182, green 152 and red 142, so soft
            // edges stay soft. A picture takes the block's average of each channel instead.
            for (int c = 0; c < 3; ++c)
                d[c] = BYTE(shape ? (paper[c] * (255 - mean) + ink[c] * mean) / 255 : sum[c] / n);
            // The source's alpha is dropped and the thumbnail made opaque; a shape's coverage is
            // already mixed into the colour.
            d[3] = 255;
        }
}

// A plain tile lit from the top left, for the test effects that are never shown.
void Tile(CQuickBitmap& picture)
{
    // A fixed size of its own, smaller than a real thumbnail and independent of kThumbWidth and
    // kThumbHeight.
    const int w = 48, h = 36;
    picture.Create(w, h);
    BYTE* p = picture.GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            // The light falls evenly along the diagonal: 1.0 at the top left pixel and 0.55 + 0.45
            // * (1 - 82 / 84), about 0.56, at the bottom right. Green thus runs from 160 down to
            // 89, and no channel can leave the range of a byte.
            const double light = 0.55 + 0.45 * (1.0 - (x + y) / double(w + h));
            p[0] = BYTE(90 * light);
            p[1] = BYTE(160 * light);
            p[2] = BYTE(90 * light);
            p[3] = 255;
        }
}

// Sets the pairs in list order, so the last one wins if a parameter is named twice. Build uses it
// both for the chain's nodes and for the blend node.
void SetValues(CGraphNode* node, const std::vector<std::pair<int, double>>& values)
{
    // FindNode's result is handed in unchecked, so a node type that could not be created is passed
    // over here. Write still refuses the effect if one of its sliders points at that node.
    if (!node)
        return;
    for (const auto& [param, value] : values)
        node->SetParamValue(param, value);
}

// The graph of an effect; ids[i] is the node of chain[i], blendId the blend's.
void Build(const Effect& effect, CGraphMaster& master, std::vector<int>& ids, int& blendId)
{
    // Holds the node whose output goes into the next connection: the main image at first, then
    // each chain node, then the blend if there is one. With an empty chain and no blend the main
    // image would go straight to the output.
    int previous = master.m_mainImageId;
    int x = 150;
    for (const Node& n : effect.chain) {
        const int id = master.AddNode(n.type, x, 120, nullptr);
        // Each further node lies 120 to the right, so the third one is at x = 390. The blend takes
        // the next place in the row but lies lower, at y = 200.
        x += 120;
        CGraphNode* node = master.FindNode(id);
        if (n.film)
            if (auto* film = dynamic_cast<CGraphFilm*>(node)) {
                // The preset parameter is a position in the scanned list, not a name, so the list
                // has to be filled before the file name can be turned into an index. The scan
                // depends on the program folder that main sets first.
                film->ScanPresets();
                const auto& paths = film->GetPresetPaths();
                // The loop runs on after a match, so the last matching path counts. If none
                // matches, the node keeps the preset it had.
                for (size_t i = 0; i < paths.size(); ++i)
                    if (paths[i].Right(CString(n.film).GetLength()) == n.film)
                        film->SetParamValue(CGraphFilm::kPreset, double(i));
            }
        // Comes after the preset has been chosen, so the listed values are the last word on the
        // node's settings.
        SetValues(node, n.values);
        // The type's table row tells how many inputs it has. A generator at the head of the chain
        // stays unconnected, and the picture then comes in through the blend alone. Further down
        // the chain the connection is made whatever the row says, and so it is for a type without
        // a row.
        const NodeTypeEntry* row = FindNodeType(n.type);
        if (!(row && row->inputs == 0 && ids.empty()))
            master.Connect(previous, id, 1);
        previous = id;
        ids.push_back(id);
    }
    // Stays -1 for an effect without a blend, so a slider on kBlendNode finds no node and Write
    // reports the effect.
    blendId = -1;
    if (effect.blendMode >= 0) {
        blendId = master.AddNode(effect.blendType, x, 200, nullptr);
        CGraphNode* node = master.FindNode(blendId);
        if (effect.blendType == CGraphBlend::kTypeId)
            node->SetParamValue(CGraphBlend::kType, effect.blendMode);
        // Written at the ordinary blend's index for each blend type. A type used as blendType
        // therefore has to keep its opacity under that same index.
        node->SetParamValue(CGraphBlend::kOpacity, effect.blendOpacity);
        SetValues(node, effect.blendValues);
        // The order of the inputs matters: the chain's end goes into 1 as the upper picture and
        // the main image into 2 as the one beneath. Swapped, an opacity of 0 would no longer show
        // the untouched picture.
        master.Connect(previous, blendId, 1);
        master.Connect(master.m_mainImageId, blendId, 2);
        previous = blendId;
    }
    // Whatever came last feeds the output node: the blend if there is one, otherwise the end of
    // the chain.
    master.Connect(previous, master.m_outputId, 1);
}

// Turns graph, published sliders and header into the bytes of an effect file, in memory. Write
// calls it twice for the same effect, before and after the header has its thumbnail, and Save puts
// the result on disk.
std::vector<unsigned char> Store(CGraphMaster& master, CGraphParameter& published, NodfxHeader& header)
{
    // Declared outside the inner block because it has to outlive the archive that writes into it.
    CMemFile file;
    {
        // The archive buffers its output and hands over the rest when it is destroyed. The inner
        // block ends it before the bytes are read; without the block the end of the file could be
        // lost.
        CArchive ar(&file, CArchive::store);
        SerializeNodfxFile(ar, master, published, header, 0);
    }
    const BYTE* bytes = file.GetBufferPtr();
    // Copied out because the memory file and its buffer are gone once the function returns.
    return std::vector<unsigned char>(bytes, bytes + file.GetLength());
}

// Writes under a temporary name and then renames, so a write that fails leaves the effect file
// already there as it was. The second save of an effect replaces the first in the same way.
bool Save(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // Lies beside its target, so the rename stays within one folder and does not have to copy
    // between volumes.
    const std::filesystem::path partial = path.string() + ".part";
    {
        // Binary mode keeps newline bytes from being translated. The stream lives in its own block
        // so that it is closed before the rename; Windows will not rename a file that is still
        // open for writing.
        std::ofstream out(partial, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code error;
    // The form with an error code is used so that a failed rename comes back as false and not as
    // an exception. An existing file of that name is replaced.
    std::filesystem::rename(partial, path, error);
    return !error;
}

// Runs the written effect through the engine's exports on the sample and
// makes the thumbnail of what comes out; false when the run fails.
bool RunForThumbnail(const std::filesystem::path& path, Sample kind, bool shape, CQuickBitmap& thumb)
{
    // The size the effect runs at. It is the thumbnail's size times kRunScale, which Reduce
    // divides out again at the end.
    const int w = kThumbWidth * kRunScale, h = kThumbHeight * kRunScale;
    factory::SamplePixels sample = MakeSample(kind, shape, w, h);
    // The exports take no graph handle: they share one graph inside the engine. It is reset here
    // so that an effect does not start from what the one before it left behind.
    torvane_ReInitGraph();
    // Random nodes start from one seed, so every build draws the same thumbnails.
    VsSrand(1);
    // The export takes a wide path, so the string needs a name that keeps it alive during the
    // load.
    const std::wstring wide(path.wstring());
    // Both calls report success as 1, and the short circuit keeps a graph that failed to load from
    // being run. The file must be on disk by now, since the engine loads it by path and not from
    // the graph in memory.
    if (torvane_LoadNodfx(wide.c_str()) != 1 || torvane_ProcessFullImageNoMT(sample.bgra.data(), w, h, nullptr) != 1)
        return false;
    int ow = 0, oh = 0;
    torvane_GetOutputSize(ow, oh);
    // Reduce reads the result with the sample's width and height, so a result of another size is
    // refused. An effect such as the half-size test one, which would give 64 x 48 here, has to be
    // written without a run.
    if (ow != w || oh != h)
        return false;
    // Four bytes per pixel, the layout Reduce expects: 128 * 96 * 4 = 49152 bytes at the present
    // scale.
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
    if (torvane_GetOutputBuffer(out.data(), w, h) != 1)
        return false;
    Reduce(out, w, h, shape, thumb);
    return true;
}

// Takes one effect from its table entry to a finished file: build the graph, publish the sliders,
// save, run the saved file for its thumbnail, save again. After a false return a file without its
// thumbnail may be left in the folder, so the result has to be checked.
bool Write(const std::filesystem::path& folder, const Effect& effect, bool shape, bool thumbnail)
{
    CGraphMaster master;
    CGraphParameter published;
    NodfxHeader header;
    header.m_name = effect.name;
    header.m_description = effect.description;
    header.m_helpText = effect.description;
    std::vector<int> ids;
    int blend = -1;
    // Has to come before the sliders, which need the node ids it hands out and the values it sets.
    Build(effect, master, ids, blend);
    for (const Slider& s : effect.sliders) {
        // Turns the slider's chain index into the id the graph knows the node by. In a chain of
        // two nodes the index 1 gives ids[1], while 2 gives -1 and ends in the message below
        // instead of reading past the end.
        const int id = s.node == kBlendNode ? blend : (s.node < int(ids.size()) ? ids[s.node] : -1);
        CGraphNode* node = master.FindNode(id);
        if (!node) {
            std::fprintf(stderr, "make_factory_effects: %s publishes a missing node\n", effect.file);
            return false;
        }
        // The starting value is read back from the node, so a parameter the effect does not set
        // starts at the node's own default. Soft Glow's radius, for example, starts at 8 within 1
        // to 30.
        published.AddEntry(s.label, node->GetParamValue(s.param), s.min, s.max, kParamSlider, 0, id, s.param);
    }
    const std::filesystem::path path = folder / effect.file;
    // First save, with no thumbnail yet. It puts the effect where RunForThumbnail can load it, so
    // the picture comes from the very file format that users' programs read.
    if (!Save(path, Store(master, published, header)))
        return false;
    // The test effects are not run here: some are made to take very long and one changes the
    // picture's size. They get the plain tile and the same second save.
    if (!thumbnail) {
        Tile(header.m_thumbnail);
        return Save(path, Store(master, published, header));
    }
    if (!RunForThumbnail(path, SampleFor(effect.file), shape, header.m_thumbnail)) {
        std::fprintf(stderr, "make_factory_effects: %s does not run\n", effect.file);
        return false;
    }
    // Only the header has changed since the first save; graph and sliders are written again as
    // they were, now with the thumbnail.
    return Save(path, Store(master, published, header));
}

using GB = CGraphGaussianBlur;

// Each entry gives file, name, description, chain and sliders, then if wanted the blend's mode,
// opacity, type and values. A strength slider often moves the blend's opacity: Sepia Print and
// Blue Duotone use a normal blend just to get one, as 0 then shows the plain picture. The entry's
// first string must match SampleFor's lists if the thumbnail should show the portrait or the
// detail sample.
std::vector<Effect> BitmapEffects()
{
    // An entry that starts with a gradient or noise generator needs a blend mode, since the blend
    // is what brings the main image into the graph; Sunset Wash and Film Grain work this way.
    // Miniature swaps in the gradient blend, so that its blurred chain and the sharp picture mix
    // along a gradient, with the slider on its length.
    return {
        // Tone and colour
        {"soft_glow.nodfx", u"Soft Glow", u"A gentle glow: a blurred copy screened over the picture.",
         {{GB::kTypeId, {{GB::kRadius, 8}}}}, {{u"Glow Radius", 0, GB::kRadius, 1, 30}, {u"Glow Strength", kBlendNode, CGraphBlend::kOpacity, 0, 100}},
         CGraphBlend::kScreen, 70},
        {"warm_film.nodfx", u"Warm Film", u"Warmer reds and a little more contrast, like an afternoon print.",
         {{CGraphContrast::kTypeId, {{CGraphContrast::kContrast, 20}}},
          {CGraphExposure::kTypeId, {{CGraphExposure::kLinked, 0}, {CGraphExposure::kRed, 0.2}, {CGraphExposure::kBlue, -0.15}}}},
         {{u"Contrast", 0, CGraphContrast::kContrast, -100, 100}, {u"Warmth", 1, CGraphExposure::kRed, 0, 1}}},
        {"poster.nodfx", u"Poster", u"Hard tones clipped to a few flat bands.",
         {{CGraphSigmoid::kTypeId, {{CGraphSigmoid::kContrast, 8}}}, {CGraphHardClip::kTypeId, {}}},
         {{u"Contrast", 0, CGraphSigmoid::kContrast, 0, 10}, {u"Clip Start", 1, CGraphHardClip::kStart, 0, 255}}},
        {"auto_contrast.nodfx", u"Auto Contrast", u"Stretches the tones to use the full range.",
         {{CGraphHistoStretch::kTypeId, {{CGraphHistoStretch::kShadowTolerance, 4}, {CGraphHistoStretch::kHighlightTolerance, 4}}}},
         {{u"Shadow Tolerance", 0, CGraphHistoStretch::kShadowTolerance, 0, 10},
          {u"Highlight Tolerance", 0, CGraphHistoStretch::kHighlightTolerance, 0, 10}}},
        {"vivid_colours.nodfx", u"Vivid Colours", u"Richer colours and a touch more contrast.",
         {{CGraphColorBoost::kTypeId, {{CGraphColorBoost::kBoost, 70}}}, {CGraphContrast::kTypeId, {{CGraphContrast::kContrast, 15}}}},
         {{u"Colour Boost", 0, CGraphColorBoost::kBoost, 0, 150}, {u"Contrast", 1, CGraphContrast::kContrast, -100, 100}}},
        {"black_white.nodfx", u"Black and White", u"A firm monochrome conversion.",
         {{CGraphBW::kTypeId, {{CGraphBW::kRed, 0.35}, {CGraphBW::kGreen, 0.55}, {CGraphBW::kBlue, 0.10}}},
          {CGraphSigmoid::kTypeId, {{CGraphSigmoid::kContrast, 4.5}}}},
         {{u"Contrast", 1, CGraphSigmoid::kContrast, 0, 10}, {u"Midpoint", 1, CGraphSigmoid::kMidpoint, 0, 255}}},
        {"sepia.nodfx", u"Sepia Print", u"Brown-toned monochrome of an old photograph.",
         {{CGraphBW::kTypeId, {}},
          {CGraphTritone::kTypeId, {{CGraphTritone::kLow, RGB(40, 22, 10)}, {CGraphTritone::kMid, RGB(165, 118, 70)}, {CGraphTritone::kHigh, RGB(255, 244, 214)}}}},
         {{u"Strength", kBlendNode, CGraphBlend::kOpacity, 0, 100}}, CGraphBlend::kNormal, 90},
        {"blue_duotone.nodfx", u"Blue Duotone", u"Navy shadows and pale cyan highlights.",
         {{CGraphTritone::kTypeId, {{CGraphTritone::kLow, RGB(10, 20, 70)}, {CGraphTritone::kMid, RGB(40, 120, 170)}, {CGraphTritone::kHigh, RGB(225, 250, 255)}}}},
         {{u"Strength", kBlendNode, CGraphBlend::kOpacity, 0, 100}}, CGraphBlend::kNormal, 100},
        {"colour_shift.nodfx", u"Colour Shift", u"Turns every hue around the colour wheel.",
         {{CGraphHueSat::kTypeId, {{CGraphHueSat::kHue, 120}, {CGraphHueSat::kSaturation, 10}}}},
         {{u"Hue", 0, CGraphHueSat::kHue, -180, 180}, {u"Saturation", 0, CGraphHueSat::kSaturation, -100, 100}}},
        {"high_key.nodfx", u"High Key", u"Bright, airy tones with lifted shadows.",
         {{CGraphLevels::kTypeId, {{CGraphLevels::kGamma, 1.7}, {CGraphLevels::kOutShadow, 40}}}, {CGraphContrast::kTypeId, {{CGraphContrast::kBrightness, 8}}}},
         {{u"Brightness", 1, CGraphContrast::kBrightness, -100, 100}, {u"Gamma", 0, CGraphLevels::kGamma, 0.5, 3}}},
        {"low_key.nodfx", u"Low Key", u"Deep shadows and darkened edges for a moody look.",
         {{CGraphLevels::kTypeId, {{CGraphLevels::kGamma, 0.6}}}, {CGraphVignette::kTypeId, {{CGraphVignette::kAmount, 80}}}},
         {{u"Gamma", 0, CGraphLevels::kGamma, 0.2, 1.5}, {u"Vignette", 1, CGraphVignette::kAmount, 0, 100}}},
        {"dramatic_tone.nodfx", u"Dramatic Tone", u"Strong local contrast for skies and buildings.",
         {{CGraphDramaticTone::kTypeId, {{CGraphDramaticTone::kStrength, 70}}}},
         {{u"Strength", 0, CGraphDramaticTone::kStrength, 0, 100}, {u"Radius", 0, CGraphDramaticTone::kTiles, 3, 12}}},
        {"clarity.nodfx", u"Clarity", u"More local contrast without harsh halos.",
         {{CGraphLocal::kTypeId, {{CGraphLocal::kStrength, 80}, {CGraphLocal::kHaloReduction, 10}}}},
         {{u"Strength", 0, CGraphLocal::kStrength, 0, 100}, {u"Radius", 0, CGraphLocal::kRadius, 0, 100}}},
        {"shadow_recovery.nodfx", u"Shadow Recovery", u"Opens up dark areas and holds back bright ones.",
         {{CGraphSMH::kTypeId, {{CGraphSMH::kShadows, 50}, {CGraphSMH::kHighlights, -25}}}},
         {{u"Shadows", 0, CGraphSMH::kShadows, -100, 100}, {u"Midtones", 0, CGraphSMH::kMidtones, -100, 100},
          {u"Highlights", 0, CGraphSMH::kHighlights, -100, 100}}},
        {"hdr_look.nodfx", u"HDR Look", u"Compressed highlights, recovered shadows and crisp detail.",
         {{CGraphToneMapBlender::kTypeId, {{CGraphToneMapBlender::kShadowRecovery, 6}, {CGraphToneMapBlender::kDetail, 10}}}},
         {{u"Shadow Recovery", 0, CGraphToneMapBlender::kShadowRecovery, 0, 10},
          {u"Highlight Compression", 0, CGraphToneMapBlender::kHighlightCompression, 0, 10},
          {u"Detail", 0, CGraphToneMapBlender::kDetail, 0, 10}}},
        {"polarizer.nodfx", u"Polarising Filter", u"Deeper blue skies, as through a polarising filter.",
         {{CGraphPolarize::kTypeId, {{CGraphPolarize::kStrength, 80}}}}, {{u"Strength", 0, CGraphPolarize::kStrength, 0, 100}}},
        {"vignette.nodfx", u"Vignette", u"Darkens the corners to lead the eye inwards.",
         {{CGraphVignette::kTypeId, {{CGraphVignette::kAmount, 70}}}}, {{u"Amount", 0, CGraphVignette::kAmount, 0, 100}}},
        // Blur and sharpen
        {"smooth_skin.nodfx", u"Smooth Surfaces", u"Smooths flat areas and keeps the edges sharp.",
         {{CGraphFastBilateral::kTypeId, {{CGraphFastBilateral::kRadius, 6}}}},
         {{u"Radius", 0, CGraphFastBilateral::kRadius, 1, 30}, {u"Strength", 0, CGraphFastBilateral::kStrength, 0, 100}}},
        {"crisp_sharpen.nodfx", u"Crisp Sharpen", u"Unsharp masking for clearer detail.",
         {{CGraphUnsharpMask::kTypeId, {{CGraphUnsharpMask::kAmount, 1.4}, {CGraphUnsharpMask::kRadius, 2}}}},
         {{u"Amount", 0, CGraphUnsharpMask::kAmount, 0, 2}, {u"Radius", 0, CGraphUnsharpMask::kRadius, 0.5, 20}}},
        {"motion_blur.nodfx", u"Motion Blur", u"Streaks along a direction, as of fast movement.",
         {{CGraphMotionBlur::kTypeId, {{CGraphMotionBlur::kRadius, 25}}}},
         {{u"Angle", 0, CGraphMotionBlur::kAngle, 0, 360}, {u"Length", 0, CGraphMotionBlur::kRadius, 0, 100}}},
        {"miniature.nodfx", u"Miniature", u"A blurred top and bottom with rich colour, like a model landscape.",
         {{CGraphColorBoost::kTypeId, {{CGraphColorBoost::kBoost, 60}}}, {GB::kTypeId, {{GB::kRadius, 5}}}},
         {{u"Blur", 1, GB::kRadius, 0.5, 30}, {u"Sharp Band", kBlendNode, CGraphGradientBlend::kLength, 0, 100}},
         0, 100, CGraphGradientBlend::kTypeId,
         {{CGraphGradientBlend::kGradient, CGraphGradientBlend::kBiLinear}, {CGraphGradientBlend::kAngle, 90}, {CGraphGradientBlend::kLength, 30}}},
        {"detail_boost.nodfx", u"Detail Boost", u"Fine texture brought out by a high-pass overlay.",
         {{CGraphHighPass::kTypeId, {{CGraphHighPass::kRadius, 4}, {CGraphHighPass::kDesaturate, 1}}}},
         {{u"Radius", 0, CGraphHighPass::kRadius, 0, 20}, {u"Strength", kBlendNode, CGraphBlend::kOpacity, 0, 100}},
         CGraphBlend::kOverlay, 80},
        // Stylise and painterly
        {"pencil_sketch.nodfx", u"Pencil Sketch", u"Dark outlines on white paper.",
         {{CGraphBW::kTypeId, {}}, {CGraphSobel::kTypeId, {}}, {CGraphInvert::kTypeId, {}}},
         {{u"Paper", kBlendNode, CGraphBlend::kOpacity, 0, 100}}, CGraphBlend::kNormal, 100},
        {"oil_paint.nodfx", u"Oil Paint", u"Broad brush strokes of thick paint.",
         {{CGraphScribble::kTypeId, {{CGraphScribble::kBrushWidth, 10}}}},
         {{u"Brush Width", 0, CGraphScribble::kBrushWidth, 1, 50}, {u"Colour Density", 0, CGraphScribble::kColorDensity, 10, 128}}},
        {"watercolour.nodfx", u"Watercolour", u"Soft washes of colour with darker edges.",
         {{CGraphMedian::kTypeId, {{CGraphMedian::kSize, 5}}}, {CGraphColorBoost::kTypeId, {{CGraphColorBoost::kBoost, 30}}}},
         {{u"Wash Size", 0, CGraphMedian::kSize, 1, 50}, {u"Colour", 1, CGraphColorBoost::kBoost, 0, 150}}},
        {"hexagon_mosaic.nodfx", u"Hexagon Mosaic", u"The picture laid out in hexagonal tiles.",
         {{CGraphMosaic::kTypeId, {{CGraphMosaic::kShape, CGraphMosaic::kHexagons}, {CGraphMosaic::kSize, 25}, {CGraphMosaic::kEdgeThickness, 30}}}},
         {{u"Tile Size", 0, CGraphMosaic::kSize, 0, 100}, {u"Edge Thickness", 0, CGraphMosaic::kEdgeThickness, 0, 100}}},
        {"halftone.nodfx", u"Halftone Dots", u"Printed dots, as in a newspaper.",
         {{CGraphHalftone::kTypeId, {{CGraphHalftone::kDotSize, 5}, {CGraphHalftone::kAngle, 45}, {CGraphHalftone::kScaleWithZoom, 1}}}},
         {{u"Dot Size", 0, CGraphHalftone::kDotSize, 2, 30}, {u"Angle", 0, CGraphHalftone::kAngle, 0, 90}}},
        {"comic.nodfx", u"Comic Book", u"Inked edges over bold colour.",
         {{CGraphColorBoost::kTypeId, {{CGraphColorBoost::kBoost, 80}}}, {CGraphEdges::kTypeId, {{CGraphEdges::kEdgeWidth, 1.5}, {CGraphEdges::kDensity, 6}}}},
         {{u"Edge Width", 1, CGraphEdges::kEdgeWidth, 0, 10}, {u"Edge Density", 1, CGraphEdges::kDensity, 0, 30}},
         CGraphBlend::kMultiply, 100},
        {"relief.nodfx", u"Relief", u"The picture pressed into its surface, lit from the top left.",
         {{CGraphEmboss::kTypeId, {{CGraphEmboss::kMode, 2}, {CGraphEmboss::kHeight, 50}}}},
         {{u"Height", 0, CGraphEmboss::kHeight, 0, 100}, {u"Light Angle", 0, CGraphEmboss::kLightAngle, 0, 360}}},
        {"rippled_glass.nodfx", u"Rippled Glass", u"Seen through a pane of rippled glass.",
         {{CGraphTurbulence2::kTypeId, {{CGraphTurbulence2::kAmount, 50}}}},
         {{u"Scale", 0, CGraphTurbulence2::kScale, 0, 100}, {u"Amount", 0, CGraphTurbulence2::kAmount, 0, 100}}},
        {"frosted_glass.nodfx", u"Frosted Glass", u"Pixels scattered as by frosted glass.",
         {{CGraphDiffuse::kTypeId, {{CGraphDiffuse::kRadius, 6}}}}, {{u"Radius", 0, CGraphDiffuse::kRadius, 0, 100}}},
        {"stencil.nodfx", u"Stencil", u"Two tones only, as if sprayed through a stencil.",
         {{GB::kTypeId, {{GB::kRadius, 1.5}}}, {CGraphThreshold::kTypeId, {{CGraphThreshold::kIntensity, 1}}}},
         {{u"Threshold", 1, CGraphThreshold::kRed, 0, 255}}},
        {"glowing_edges.nodfx", u"Glowing Edges", u"Bright coloured edges on black.",
         {{CGraphSobel::kTypeId, {}}, {CGraphColorBoost::kTypeId, {{CGraphColorBoost::kBoost, 120}}}, {GB::kTypeId, {{GB::kRadius, 1}}}},
         {{u"Colour Boost", 1, CGraphColorBoost::kBoost, 0, 150}, {u"Softness", 2, GB::kRadius, 0.1, 10}}},
        // Film simulation with the shipped film presets
        {"film_golden.nodfx", u"Golden Film", u"Warm golden colours of a consumer colour film.",
         {{CGraphFilm::kTypeId, {{CGraphFilm::kStrength, 100}}, u"warm_1.png"}}, {{u"Strength", 0, CGraphFilm::kStrength, 0, 100}}},
        {"film_cold_slide.nodfx", u"Cold Slide", u"Cool daylight tones of a slide film.",
         {{CGraphFilm::kTypeId, {{CGraphFilm::kStrength, 100}}, u"cool_1.png"}}, {{u"Strength", 0, CGraphFilm::kStrength, 0, 100}}},
        {"film_faded.nodfx", u"Faded Print", u"Lifted blacks and muted colour of an old print.",
         {{CGraphFilm::kTypeId, {{CGraphFilm::kStrength, 100}}, u"faded_1.png"}}, {{u"Strength", 0, CGraphFilm::kStrength, 0, 100}}},
        {"film_silver.nodfx", u"Silver Mono", u"Black-and-white film with a red filter.",
         {{CGraphFilm::kTypeId, {{CGraphFilm::kStrength, 100}}, u"mono_1.png"}}, {{u"Strength", 0, CGraphFilm::kStrength, 0, 100}}},
        {"film_vivid.nodfx", u"Vivid Slide", u"Saturated colour and deep contrast.",
         {{CGraphFilm::kTypeId, {{CGraphFilm::kStrength, 100}}, u"vivid_1.png"}}, {{u"Strength", 0, CGraphFilm::kStrength, 0, 100}}},
        // Generators and lights
        {"sunset_wash.nodfx", u"Sunset Wash", u"An orange-to-violet gradient laid over the picture.",
         {{CGraphGradient::kTypeId, {{CGraphGradient::kAngle, 90}, {CGraphGradient::kColour1, RGB(255, 150, 40)}, {CGraphGradient::kColour2, RGB(90, 30, 140)}}}},
         {{u"Strength", kBlendNode, CGraphBlend::kOpacity, 0, 100}, {u"Angle", 0, CGraphGradient::kAngle, 0, 180}},
         CGraphBlend::kSoftLight, 80},
        {"light_leak.nodfx", u"Light Leak", u"A warm glow leaking in from one side.",
         {{CGraphGradient::kTypeId, {{CGraphGradient::kShape, CGraphGradient::kLinear}, {CGraphGradient::kAngle, 20}, {CGraphGradient::kColour1, RGB(255, 120, 40)}, {CGraphGradient::kColour2, RGB(0, 0, 0)}}}},
         {{u"Strength", kBlendNode, CGraphBlend::kOpacity, 0, 100}, {u"Angle", 0, CGraphGradient::kAngle, 0, 180}},
         CGraphBlend::kScreen, 70},
        {"film_grain.nodfx", u"Film Grain", u"Fine grain over the picture.",
         {{CGraphNoise::kTypeId, {{CGraphNoise::kSize, 30}, {CGraphNoise::kBaseColour, RGB(128, 128, 128)}}}},
         {{u"Grain", kBlendNode, CGraphBlend::kOpacity, 0, 100}, {u"Size", 0, CGraphNoise::kSize, 1, 100}},
         CGraphBlend::kOverlay, 45},
        {"cloud_texture.nodfx", u"Cloud Texture", u"Soft clouds of light and shade.",
         {{CGraphFractalNoise::kTypeId, {{CGraphFractalNoise::kVariant, CGraphFractalNoise::kPerlin}, {CGraphFractalNoise::kScale, 60}}}},
         {{u"Strength", kBlendNode, CGraphBlend::kOpacity, 0, 100}, {u"Scale", 0, CGraphFractalNoise::kScale, 1, 200}},
         CGraphBlend::kSoftLight, 70},
        {"canvas_light.nodfx", u"Lit Relief", u"The picture as a surface under a low light.",
         {{CGraphLights::kTypeId, {{CGraphLights::kDirection, 225}, {CGraphLights::kElevation, 35}, {CGraphLights::kHeight, 60}}}},
         {{u"Light Direction", 0, CGraphLights::kDirection, 0, 360}, {u"Elevation", 0, CGraphLights::kElevation, 0, 90},
          {u"Height", 0, CGraphLights::kHeight, 0, 100}}},
        // Geometry
        {"little_planet.nodfx", u"Little Planet", u"The picture wrapped into a small round world.",
         {{CGraphLittlePlanet::kTypeId, {{CGraphLittlePlanet::kZoom, 30}}}},
         {{u"Zoom", 0, CGraphLittlePlanet::kZoom, 10, 100}, {u"Rotation", 0, CGraphLittlePlanet::kRotation, 0, 360}}},
        {"swirl_waves.nodfx", u"Water Waves", u"Rolling waves through the picture.",
         {{CGraphTurbulence::kTypeId, {{CGraphTurbulence::kScale, 50}, {CGraphTurbulence::kDisplacement, 40}}}},
         {{u"Scale", 0, CGraphTurbulence::kScale, 0, 100}, {u"Displacement", 0, CGraphTurbulence::kDisplacement, 0, 100}}},
    };
}

// Entries have the same form as the bitmap ones but go into a folder of their own, so the two
// lists may use the same file name. None of them blends with the main image: what leaves the chain
// is the new alpha.
std::vector<Effect> ShapeEffects()
{
    // Two entries follow one operation with a second that cleans up. Rounded Corners blurs and
    // then thresholds, so the corners stay round while the edge turns crisp again; Rough Edge
    // scatters the pixels and then takes a median, which gathers loose specks into a ragged line.
    return {
        {"soft_edge.nodfx", u"Soft Edge", u"Softens the outline: corners round off.",
         {{GB::kTypeId, {{GB::kRadius, 4}}}}, {{u"Softness", 0, GB::kRadius, 0.1, 20}}},
        {"emboss.nodfx", u"Emboss", u"The outline raised as a relief.", {{CGraphEmboss::kTypeId, {}}},
         {{u"Height", 0, CGraphEmboss::kHeight, 0, 100}}},
        {"rounded_corners.nodfx", u"Rounded Corners", u"Round corners with a crisp edge.",
         {{GB::kTypeId, {{GB::kRadius, 6}, {GB::kPreserveAlpha, 0}}}, {CGraphThreshold::kTypeId, {}}},
         {{u"Roundness", 0, GB::kRadius, 0.5, 30}, {u"Threshold", 1, CGraphThreshold::kRed, 0, 255}}},
        {"rough_edge.nodfx", u"Rough Edge", u"A torn, irregular outline.",
         {{CGraphDiffuse::kTypeId, {{CGraphDiffuse::kRadius, 8}}}, {CGraphMedian::kTypeId, {{CGraphMedian::kSize, 3}}}},
         {{u"Roughness", 0, CGraphDiffuse::kRadius, 0, 100}}},
        {"wavy_outline.nodfx", u"Wavy Outline", u"The outline bent into waves.",
         {{CGraphTurbulence2::kTypeId, {{CGraphTurbulence2::kAmount, 25}, {CGraphTurbulence2::kScale, 30}}}},
         {{u"Amount", 0, CGraphTurbulence2::kAmount, 0, 100}, {u"Scale", 0, CGraphTurbulence2::kScale, 0, 100}}},
        {"bolder.nodfx", u"Bolder", u"Thickens the shape evenly.",
         {{CGraphMorpho::kTypeId, {{CGraphMorpho::kMode, CGraphMorpho::kDilate}, {CGraphMorpho::kSize, 8}}}},
         {{u"Thickness", 0, CGraphMorpho::kSize, 0, 100}}},
        {"slimmer.nodfx", u"Slimmer", u"Thins the shape evenly.",
         {{CGraphMorpho::kTypeId, {{CGraphMorpho::kMode, CGraphMorpho::kErode}, {CGraphMorpho::kSize, 6}}}},
         {{u"Thinning", 0, CGraphMorpho::kSize, 0, 100}}},
        {"smooth_outline.nodfx", u"Smooth Outline", u"Small notches and spikes smoothed away.",
         {{CGraphMedian::kTypeId, {{CGraphMedian::kSize, 15}}}}, {{u"Smoothing", 0, CGraphMedian::kSize, 1, 50}}},
        {"melted.nodfx", u"Melted", u"The shape running as if melted.",
         {{CGraphTurbulence::kTypeId, {{CGraphTurbulence::kDisplacement, 20}, {CGraphTurbulence::kScale, 45}}}},
         {{u"Amount", 0, CGraphTurbulence::kDisplacement, 0, 100}, {u"Scale", 0, CGraphTurbulence::kScale, 0, 100}}},
    };
}

// What the dialog's tests run: a few nodes of each kind, a picture of another
// size, long runs to abort (many nodes, or one node at its longest), a graph
// whose output is fed by nothing.
std::vector<Effect> TestEffects()
{
    // Forty wide blurs in a row, each waiting for the one before, so that a test has time to abort
    // between nodes. The long motion blur below is the other case, an abort inside a single node.
    std::vector<Node> slow;
    for (int i = 0; i < 40; ++i)
        slow.push_back({GB::kTypeId, {{GB::kRadius, 60}}});
    // The file names are what a test would open them by. Entries with an empty slider list publish
    // nothing, so their parameter panel has no sliders.
    return {
        {"blur_curves_blend.nodfx", u"Blur Curves Blend", u"Blur Curves Blend",
         {{GB::kTypeId, {{GB::kRadius, 3}}}, {CGraphCurves::kTypeId, {}}, {CGraphInvert::kTypeId, {}}},
         {{u"Radius", 0, GB::kRadius, 0, 20}}, CGraphBlend::kMultiply, 60},
        {"half_size.nodfx", u"Half Size", u"Half Size", {{CGraphResize::kTypeId, {{CGraphResize::kPercent, 50}}}}, {}},
        {"slow_blurs.nodfx", u"Slow Blurs", u"Slow Blurs", slow, {}},
        {"long_motion_blur.nodfx", u"Long Motion Blur", u"Long Motion Blur",
         {{CGraphMotionBlur::kTypeId, {{CGraphMotionBlur::kRadius, 100}}}}, {}},
    };
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong call gives exit code 2, apart from the 1 for effects that could not be written, so a
    // build script can tell them apart.
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_factory_effects <program folder> [<test fixture folder>]\n");
        return 2;
    }
    // Both effect folders are made below this one, and the film presets are looked up from it as
    // well. The presets should be in place before the tool runs, or the film effects keep their
    // node's default preset.
    const std::filesystem::path program(argv[1]);
    // The film node finds its presets beside the program it writes for.
    VsSetProgramFolder(CString::FromUtf8(std::filesystem::absolute(program).string()));
    bool ok = true;
    // Write stands on the left of && so that it runs even when an earlier effect has failed. One
    // run thus reports each broken effect, and ok stays false once it has been set so.
    for (const Effect& e : BitmapEffects())
        ok = Write(program / "Torvane", e, false, true) && ok;
    for (const Effect& e : ShapeEffects())
        ok = Write(program / "TorvaneShape", e, true, true) && ok;
    // The fixture folder is optional, and its effects go straight into it without a subfolder.
    // They are written after the factory effects and count towards the exit code too.
    if (argc > 2)
        for (const Effect& e : TestEffects())
            ok = Write(std::filesystem::path(argv[2]), e, false, false) && ok;
    // Frees the engine's shared state once the last thumbnail has been run; no export may be used
    // for a run after this without setting up again.
    torvane_CleanMemory();
    return ok ? 0 : 1;
}
