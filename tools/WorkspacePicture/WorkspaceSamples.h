#pragma once
// Effect graphs made in code for looking at and measuring the workspace
// drawing: a small scenario with every kind of group, bridge pins, a
// numbered link and a node in error, and a large graph of many nodes in
// groups. They are written as effect files with the engine's own writer.

#include "engine/GraphMaster.h"
#include "engine/GraphParameter.h"
#include "engine/NodfxFile.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace workspacesamples {

using namespace torvane;

// Type ids of the catalogue used below.
enum : int {
    kDesaturate = 2,
    kGenerator = 3,
    kBlend = 5,
    kPin = 8,
    kGaussian = 12,
    kContrast = 15,
    kCurves = 16,
    kLevels = 17,
    kAutoStretch = 20,
    kInvert = 22,
    kHueSat = 23,
    kImage = 7,
    kKnob = 6,
    kLogKnob = 19,
    kSlider = 24,
    kSwitch = 25,
    kWriteFile = 61,
    kRecall = 69,
    kMask = 78,
    kParamsGroup = 100,
    kRunExternal = 106,
    kAlphaMerge = 10,
    kSplit = 31,
    kMerge = 32,
    kLab = 30,
    kEllipse = 46,
    kFft = 47,
    kNoise = 53,
    kScreenMask = 57,
    kHexagon = 73,
    kHarmonic = 75,
    kFractalNoise = 82,
    kDisplacement = 83,
    kGradient = 111,
    kGradientMask = 112,
    kGradientBlend = 113,
    kNeural = 116,
    kMonitor = 4,
    kLabel = 9,
    kScope = 11,
    kHsv = 28,
    kHsl = 29,
    kCmyk = 33,
    kPlugin = 0xFFFFFF,
};

// The node types with faces of their own among the compositing, channel,
// generator, gradient, screen-mask, kernel and displacement nodes.
constexpr int kFacedTypes[] = {kBlend,  kAlphaMerge,   kGradientBlend, kHarmonic, kSplit,    kMerge,
                               kGenerator, kNoise,     kFractalNoise,  kNeural,   kGradient, kGradientMask,
                               kScreenMask, kEllipse,  kHexagon,       kDisplacement};

inline int Add(CGraphMaster& g, int type, int x, int y, int group = 0)
{
    const int id = g.AddNode(type, x, y, nullptr);
    if (CGraphNode* node = g.FindNode(id)) {
        node->m_x = x;
        node->m_y = y;
        node->m_groupId = group;
    }
    return id;
}

// Twelve nodes: a plain group, a minimised group with a bridge pin, a mask
// group masked by a generator, a numbered link and a two-input node missing
// its second input.
inline void BuildScenario(CGraphMaster& g)
{
    g.ClearGraph();
    const int main = g.m_mainImageId;
    const int output = g.m_outputId;
    g.FindNode(main)->m_x = 30;
    g.FindNode(main)->m_y = 200;
    g.FindNode(output)->m_x = 980;
    g.FindNode(output)->m_y = 200;

    const int grey = Add(g, kDesaturate, 190, 90, 1);
    const int blur = Add(g, kGaussian, 320, 90, 1);
    const int levels = Add(g, kLevels, 470, 190);
    const int curves = Add(g, kCurves, 620, 190);
    const int blend = Add(g, kBlend, 800, 190);
    const int invert = Add(g, kInvert, 190, 380, 2);
    const int pin = Add(g, kPin, 320, 395, 2);
    const int mask = Add(g, kGenerator, 470, 520);
    const int hue = Add(g, kHueSat, 620, 380, 3);
    const int contrast = Add(g, kContrast, 780, 380, 3);

    g.Connect(main, grey, 1);
    g.Connect(grey, blur, 1);
    g.Connect(blur, levels, 1);
    g.Connect(levels, curves, 1);
    g.Connect(curves, blend, 1);
    g.Connect(blend, output, 1);
    g.Connect(main, invert, 1);
    g.Connect(invert, pin, 1);
    g.Connect(pin, hue, 1);
    g.Connect(hue, contrast, 1);
    g.FindNode(blur)->m_linkStyle = 1;
    g.FindNode(levels)->m_number = 1;
    g.FindNode(curves)->m_number = 2;

    g.CreateGroup(1)->SetName(u"Soften");
    CGraphGroup* closed = g.CreateGroup(2);
    closed->SetName(u"Negative");
    closed->m_minimised = 1;
    CGraphGroup* masked = g.CreateGroup(3);
    masked->SetName(u"Masked Colour");
    masked->m_isMask = 1;
    masked->m_maskNodeId = mask;
    g.m_currentNode = curves;
}

// The source and control nodes' faces: Image -> Curves -> Blend <- Mask, a
// knob on a blur, a slider on the blend, a switch on the curves, Recall, a
// Parameters Group, Write File and Run External App.
inline void BuildFaces(CGraphMaster& g)
{
    g.ClearGraph();
    const int main = g.m_mainImageId;
    const int output = g.m_outputId;
    g.FindNode(main)->m_x = 30;
    g.FindNode(main)->m_y = 260;
    g.FindNode(output)->m_x = 760;
    g.FindNode(output)->m_y = 120;

    const int image = Add(g, kImage, 30, 40);
    const int curves = Add(g, kCurves, 200, 40);
    const int mask = Add(g, kMask, 200, 150);
    const int blend = Add(g, kBlend, 400, 100);
    const int write = Add(g, kWriteFile, 580, 200);
    const int blur = Add(g, kGaussian, 200, 260);
    const int knob = Add(g, kKnob, 200, 360);
    const int slider = Add(g, kSlider, 400, 260);
    const int toggle = Add(g, kSwitch, 380, 20);
    const int recall = Add(g, kRecall, 580, 40);
    Add(g, kParamsGroup, 620, 330);
    Add(g, kRunExternal, 30, 400);
    Add(g, kLogKnob, 420, 380);

    g.Connect(image, curves, 1);
    g.Connect(curves, blend, 1);
    g.Connect(mask, blend, 2);
    g.Connect(blend, output, 1);
    g.Connect(blend, write, 1);
    g.Connect(main, blur, 1);
    g.Connect(blur, knob, 1);
    g.Connect(blend, slider, 1);
    g.Connect(curves, toggle, 1);
    g.Connect(curves, recall, 1);
    g.m_currentNode = 0;
}

// The workspace's own nodes and the colour-space boxes: a Monitor and a
// Scope Monitor fed by a blur, a Label that is the current node, HSL and Lab
// into their model, HSV and CMYK back to RGB, and a plug-in node without its
// library.
inline void BuildWorkspaceFaces(CGraphMaster& g)
{
    g.ClearGraph();
    const int main = g.m_mainImageId;
    const int output = g.m_outputId;
    g.FindNode(main)->m_x = 30;
    g.FindNode(main)->m_y = 40;
    g.FindNode(output)->m_x = 820;
    g.FindNode(output)->m_y = 40;
    const int blur = Add(g, kGaussian, 190, 40);
    const int monitor = Add(g, kMonitor, 190, 160);
    const int scope = Add(g, kScope, 360, 160);
    const int label = Add(g, kLabel, 200, 320);
    g.FindNode(label)->GetParams().SetText(0, u"Current label");
    int previous = blur;
    int x = 360;
    for (const int type : {kHsl, kLab, kHsv, kCmyk}) {
        const int id = Add(g, type, x, 40);
        g.Connect(previous, id, 1);
        previous = id;
        x += 120;
    }
    // HSV and CMYK turned round to show their RGB half on the right.
    for (int i = 0; i < g.GetNodeCount(); ++i) {
        CGraphNode* node = g.GetNodeAt(i);
        if (node->m_typeId == kHsv || node->m_typeId == kCmyk) {
            node->SetParamValue(0, 0);
            node->SetParamValue(1, 1);
        }
    }
    Add(g, kPlugin, 600, 200);
    g.Connect(main, blur, 1);
    g.Connect(blur, monitor, 1);
    g.Connect(blur, scope, 1);
    g.Connect(previous, output, 1);
    g.m_currentNode = label;
}

// count control nodes (knobs, log knobs, sliders, every other one with a
// hue spectrum, and switches) in rows of ten below the large graph's rows,
// each bound to one of its nodes.
inline void AddControls(CGraphMaster& g, int count)
{
    const int types[] = {kKnob, kLogKnob, kSlider, kSwitch};
    // Knobs and sliders bind to a blur's radius, switches to an on/off
    // parameter of a Curves node.
    std::vector<int> blurs, curves;
    for (int i = 0; i < g.GetNodeCount(); ++i) {
        const CGraphNode* node = g.GetNodeAt(i);
        if (node->m_typeId == kGaussian)
            blurs.push_back(node->m_id);
        else if (node->m_typeId == kCurves)
            curves.push_back(node->m_id);
    }
    int bottom = 0;
    for (int i = 0; i < g.GetNodeCount(); ++i)
        bottom = std::max(bottom, g.GetNodeAt(i)->m_y + g.GetNodeAt(i)->m_height);
    for (int i = 0; i < count; ++i) {
        const int type = types[i % 4];
        const int id = Add(g, type, 40 + (i % 10) * 180, bottom + 40 + (i / 10) * 130);
        const std::vector<int>& targets = type == kSwitch ? curves : blurs;
        if (!targets.empty())
            g.Connect(targets[static_cast<size_t>(i) % targets.size()], id, 1);
        if (type == kSlider && (i / 4) % 2 == 1)
            g.FindNode(id)->SetParamValue(3, 1);
    }
}

// Every faced node type at work: blends fed by a Generator and a Gradient, a
// Lab split-filter-merge, a screen mask, an FFT with an Ellipse kernel, a
// displacement, noises, a Neural Pattern, a gradient mask and a Hexagon kernel.
inline void BuildCompositingFaces(CGraphMaster& g)
{
    g.ClearGraph();
    const int main = g.m_mainImageId;
    const int output = g.m_outputId;
    g.FindNode(main)->m_x = 30;
    g.FindNode(main)->m_y = 250;
    g.FindNode(output)->m_x = 1060;
    g.FindNode(output)->m_y = 250;

    const int generator = Add(g, kGenerator, 160, 40);
    const int gradient = Add(g, kGradient, 320, 30);
    const int blend = Add(g, kBlend, 480, 40);
    const int gradientBlend = Add(g, kGradientBlend, 640, 40);
    const int harmonic = Add(g, kHarmonic, 800, 40);
    const int alpha = Add(g, kAlphaMerge, 940, 40);

    const int lab = Add(g, kLab, 160, 170);
    const int split = Add(g, kSplit, 320, 170);
    const int blur = Add(g, kGaussian, 460, 170);
    const int merge = Add(g, kMerge, 620, 170);
    const int neural = Add(g, kNeural, 780, 170);

    const int fractal = Add(g, kFractalNoise, 160, 320);
    const int screen = Add(g, kScreenMask, 320, 320);
    const int noise = Add(g, kNoise, 480, 320);
    const int displacement = Add(g, kDisplacement, 620, 320);
    const int gradientMask = Add(g, kGradientMask, 800, 320);

    const int ellipse = Add(g, kEllipse, 160, 450);
    const int fft = Add(g, kFft, 320, 450);
    Add(g, kHexagon, 480, 450);

    g.Connect(generator, blend, 1);
    g.Connect(gradient, blend, 2);
    g.Connect(blend, gradientBlend, 1);
    g.Connect(main, gradientBlend, 2);
    g.Connect(gradientBlend, harmonic, 1);
    g.Connect(gradient, harmonic, 2);
    g.Connect(harmonic, alpha, 1);
    g.Connect(gradient, alpha, 2);
    g.Connect(alpha, output, 1);

    g.Connect(main, lab, 1);
    g.Connect(lab, split, 1);
    g.Connect(split, blur, 1);
    g.Connect(lab, merge, 1);
    g.Connect(blur, merge, 2);
    g.Connect(merge, neural, 1);

    g.Connect(main, screen, 1);
    g.Connect(fractal, screen, 2);
    g.Connect(screen, displacement, 1);
    g.Connect(noise, displacement, 2);
    g.Connect(displacement, gradientMask, 1);

    g.Connect(main, fft, 1);
    g.Connect(ellipse, fft, 2);
    g.m_currentNode = blend;
}

// The faced node types `copies` times each, ten boxes a row, each input fed
// by one of the two boxes before it (the first ones by the main image), so a
// preview run gives each its thumbnail or preview.
inline void BuildFacesGrid(CGraphMaster& g, int copies)
{
    g.ClearGraph();
    g.FindNode(g.m_mainImageId)->m_x = 20;
    g.FindNode(g.m_mainImageId)->m_y = 20;
    g.FindNode(g.m_outputId)->m_x = 20;
    g.FindNode(g.m_outputId)->m_y = 120;
    int previous = g.m_mainImageId, before = g.m_mainImageId;
    int i = 0;
    for (int copy = 0; copy < copies; ++copy)
        for (int type : kFacedTypes) {
            const int id = Add(g, type, 160 + (i % 10) * 112, 20 + (i / 10) * 100);
            ++i;
            const CGraphNode* node = g.FindNode(id);
            if (node && node->m_numInputs >= 1)
                g.Connect(previous, id, 1);
            if (node && node->m_numInputs >= 2)
                g.Connect(before, id, 2);
            before = previous;
            previous = id;
        }
    g.Connect(previous, g.m_outputId, 1);
}

// nodes boxes in rows of twelve, rows 1 to groups each a group of its own,
// every node linked to the one before; a quarter of them show a histogram.
inline void BuildLarge(CGraphMaster& g, int nodes, int groups)
{
    g.ClearGraph();
    const int types[] = {kLevels, kAutoStretch, kCurves, kInvert, kGaussian, kDesaturate, kContrast, kHueSat};
    int previous = g.m_mainImageId;
    const int perRow = 12;
    for (int i = 0; i < nodes; ++i) {
        const int row = i / perRow;
        const int column = i % perRow;
        const int group = row >= 1 && row <= groups ? row : 0;
        const int id = Add(g, types[i % 8], 40 + column * 160, 60 + row * 130, group);
        g.Connect(previous, id, 1);
        previous = id;
    }
    g.Connect(previous, g.m_outputId, 1);
    for (int i = 1; i <= groups; ++i) {
        CString name;
        name.Format(u"Stage %d", i);
        g.CreateGroup(i)->SetName(name);
    }
}

inline bool WriteEffect(CGraphMaster& g, const std::string& path)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CGraphParameter published;
        NodfxHeader header;
        header.m_name = u"Workspace sample";
        SerializeNodfxFile(ar, g, published, header, 0);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.GetBufferPtr()), static_cast<std::streamsize>(file.GetLength()));
    return static_cast<bool>(out);
}

} // namespace workspacesamples
