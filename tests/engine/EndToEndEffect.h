/*
 * Builds one effect in two ways from the same EffectSettings, so that their results can be
 * compared. MakeEffect wires the nodes into a graph master and stores it as nodfx bytes, while
 * RunDirectly hands each node the output bitmap of the one before it. Both read the picture from
 * the path in EffectSettings::texture, which WriteTexture can supply. A parameter set in one of
 * the two has to be set in the other as well, or the comparison loses its meaning.
 */
#pragma once
// The effect of the end-to-end run: Image → Gaussian Blur → Brightness &&
// Contrast → Resize 50 % → Output, with Write File on the resized picture,
// written by our own code; and the same operations called node by node.

#include "engine/GraphTestNodes.h"
#include "engine/NodfxFixtures.h"
#include "engine/ScopedHome.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/GraphBlurNodes.h"
#include "engine/nodes/GraphInput.h"
#include "engine/nodes/GraphScaleNodes.h"
#include "engine/nodes/GraphToneNodes.h"
#include "engine/nodes/GraphWriteFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace endtoend {

using namespace torvane;
using namespace graphtest;
using namespace nodfxtest;

constexpr unsigned kDone = 32813;

// Alpha is forced to 255 after the fill, so the PNG is opaque whatever FillImage put in that
// channel. A failed save is reported through EXPECT_EQ, which does not stop the function: the path
// comes back even then.
inline CString WriteTexture(const ScratchFolder& folder, int width, int height)
{
    CQuickBitmap picture;
    FillImage(picture, width, height, 5);
    picture.SetAlpha(255);
    const CString path = folder.ChildC("texture.png");
    EXPECT_EQ(CISImageEx::SaveBGRAAsPNG(path, picture.GetBits(), width, height), 1);
    return path;
}

// The texture path has no default and must be filled in before either builder runs.
struct EffectSettings {
    CString texture;
    double blurRadius = 1.5;
    double brightness = 20;
    double contrast = 35;
    double percent = 50;
};

inline Bytes MakeEffect(const EffectSettings& s)
{
    CGraphMaster master;
    const int image = master.AddNode(CGraphInput::kTypeId, 100, 100, nullptr);
    const int blur = master.AddNode(CGraphGaussianBlur::kTypeId, 200, 100, nullptr);
    const int contrast = master.AddNode(CGraphContrast::kTypeId, 300, 100, nullptr);
    const int resize = master.AddNode(CGraphResize::kTypeId, 400, 100, nullptr);
    const int write = master.AddNode(CGraphWriteFile::kTypeId, 500, 200, nullptr);
    master.Connect(image, blur, 1);
    master.Connect(blur, contrast, 1);
    master.Connect(contrast, resize, 1);
    // The output node is not added above: the master already has one, known by m_outputId. Resize
    // feeds it and the write node alike.
    master.Connect(resize, master.m_outputId, 1);
    master.Connect(resize, write, 1);
    CGraphNode* node = master.FindNode(image);
    node->GetParams().SetText(CGraphInput::kFile, s.texture);
    node->SetParamValue(CGraphInput::kFit, CGraphInput::kStretch);
    master.FindNode(blur)->SetParamValue(CGraphGaussianBlur::kRadius, s.blurRadius);
    master.FindNode(contrast)->SetParamValue(CGraphContrast::kBrightness, s.brightness);
    master.FindNode(contrast)->SetParamValue(CGraphContrast::kContrast, s.contrast);
    master.FindNode(resize)->SetParamValue(CGraphResize::kPercent, s.percent);
    return StoreNodfx(master);
}

// The same operations, node by node, outside any graph.
inline std::vector<unsigned char> RunDirectly(const EffectSettings& s, int width, int height)
{
    CQuickBitmap main;
    main.Create(width, height);
    CGraphInput image;
    image.GetParams().SetText(CGraphInput::kFile, s.texture);
    image.SetParamValue(CGraphInput::kFit, CGraphInput::kStretch);
    // No graph hands this node its sizes, so they are given here. The resize node below needs the
    // same call.
    image.SetViewContext(width, height, width, height, 0, 0, 1, 1, 1.0);
    EXPECT_EQ(image.Process(&main), 1);
    CGraphGaussianBlur blur;
    blur.SetParamValue(CGraphGaussianBlur::kRadius, s.blurRadius);
    EXPECT_EQ(blur.Process(&image.m_output), 1);
    CGraphContrast contrast;
    contrast.SetParamValue(CGraphContrast::kBrightness, s.brightness);
    contrast.SetParamValue(CGraphContrast::kContrast, s.contrast);
    EXPECT_EQ(contrast.Process(&blur.m_output), 1);
    CGraphResize resize;
    resize.SetParamValue(CGraphResize::kPercent, s.percent);
    resize.SetViewContext(width, height, width, height, 0, 0, 1, 1, 1.0);
    EXPECT_EQ(resize.Process(&contrast.m_output), 1);
    // The bits belong to the local resize node, so they are copied out before it is destroyed. The
    // length follows the output's own size at 4 bytes a pixel: 100 × 50 gives 20000 bytes.
    const BYTE* bits = resize.m_output.GetBits();
    return std::vector<unsigned char>(bits, bits + static_cast<size_t>(resize.m_output.GetWidth()) *
                                                       resize.m_output.GetHeight() * 4);
}

} // namespace endtoend
