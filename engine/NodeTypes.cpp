#include "engine/NodeTypes.h"

#include "engine/GraphPin.h"
#include "engine/GraphScriptHolder.h"
#include "engine/GraphVirtualDevice.h"

namespace torvane {

namespace {

CGraphNode* MakeOutputNode()
{
    auto* node = new CGraphNode(u"Output",
                                u"This is the final output and it is shown on the the right monitor.<br>If you want to "
                                u"save the output use 'Export Output Image' form menu File.",
                                u"output");
    node->SetNumOutputs(0);
    return node;
}

NodeTypeEntry g_types[] = {
    {0, u"Main Image", nullptr}, // CGraphMainImage
    {1, u"Output", &MakeOutputNode}, // CGraphNode
    {2, u"Desaturate", nullptr}, // CGraphBW
    {3, u"Generator", nullptr}, // CGraphGenerator
    {4, u"Monitor", nullptr}, // CGraphMonitor
    {5, u"Blend Layers", nullptr}, // CGraphBlend
    {6, u"Knob", nullptr}, // CGraphRotary
    {7, u"Image", nullptr}, // CGraphInput
    {8, u"Bridge Pin", &MakeNode<CGraphPin>}, // CGraphPin
    {9, u"Label", nullptr}, // CGraphLabel
    {10, u"Merge Alpha", nullptr}, // CGraphAlphaMerge
    {11, u"Scope Monitor", nullptr}, // CGraphMonitorVect
    {12, u"Gaussian Blur", nullptr}, // CGraphGaussianBlur
    {13, u"Unsharp Mask", nullptr}, // CGraphUnsharpMask
    {14, u"Paintery Effect", nullptr}, // CGraphScribble
    {15, u"Brightness && Contrast", nullptr}, // CGraphContrast
    {16, u"Curves", nullptr}, // CGraphCurves
    {17, u"Levels", nullptr}, // CGraphLevels
    {18, u"Recursive Blur", nullptr}, // CGraphGausianRecBlur
    {19, u"Knob (log)", nullptr}, // CGraphRotaryLog
    {20, u"Histogram Auto-Stretch", nullptr}, // CGraphHistoStretch
    {21, u"Remove Alpha", nullptr}, // CGraphRemoveAlpha
    {22, u"Invert", nullptr}, // CGraphInvert
    {23, u"Hue/Saturation", nullptr}, // CGraphHueSat
    {24, u"Slider", nullptr}, // CGraphSlider
    {25, u"Switch", nullptr}, // CGraphSwitch
    {26, u"Simple Shape", nullptr}, // CGraphPrimitive
    {27, u"Stack Blur", nullptr}, // CGraphStackBlur
    {28, u"RGB / HSV", nullptr}, // CGraphHSV
    {29, u"RGB / HSL", nullptr}, // CGraphHSL
    {30, u"RGB / Lab", nullptr}, // CGraphXYZ
    {31, u"Channel Split", nullptr}, // CGraphSplitChannels
    {32, u"Channel Merge", nullptr}, // CGraphMergeChannels
    {33, u"RGB / CMYK", nullptr}, // CGraphCMYK
    {34, u"Math", nullptr}, // CGraphMath
    {35, u"Text Note", nullptr}, // CGraphTextNote
    {36, u"Hard Clip", nullptr}, // CGraphHardClip
    {37, u"Draw Text", nullptr}, // CGraphDrawText
    {38, u"Shrink / Expand", nullptr}, // CGraphThinExpand
    {39, u"Normalized Gradient", nullptr}, // CGraphGradientNorm
    {40, u"Edges", nullptr}, // CGraphEdges
    {41, u"Resize", nullptr}, // CGraphResize
    {42, u"Shock Smoothing", nullptr}, // CGraphSmooth
    {43, u"Shock Sharpen", nullptr}, // CGraphShockSharp
    {44, u"Color Boost", nullptr}, // CGraphColorBoost
    {45, u"Dramatic Tone", nullptr}, // CGraphDramaticTone
    {46, u"FFT Kernel (Ellipse)", nullptr}, // CGraphEllipse
    {47, u"FFT Convolution", nullptr}, // CGraphFFT
    {48, u"Norm Euclidean", nullptr}, // CGraphEucliNorm
    {49, u"Matrix Sharpen", nullptr}, // CGraphSharpenInv
    {50, u"Histogram Equalize", nullptr}, // CGraphHistoEqualize
    {51, u"Switch Bypass", nullptr}, // CGraphSwitchBypass
    {52, u"Reduce Colors", nullptr}, // CGraphMorphoSegment
    {53, u"Noise", nullptr}, // CGraphNoise
    {54, u"Mean Filter", nullptr}, // CGraphMean
    {55, u"Median Filter", nullptr}, // CGraphMedian
    {56, u"Halftone", nullptr}, // CGraphHalftone
    {57, u"Screen Mask", nullptr}, // CGraphLinescreen
    {58, u"Emboss", nullptr}, // CGraphEmboss
    {59, u"Flip and Rotate", nullptr}, // CGraphFlip
    {60, u"Scale", nullptr}, // CGraphRescale
    {61, u"Write File", nullptr}, // CGraphWriteFile
    {62, u"Picture in Picture", nullptr}, // CGraphPip
    {63, u"Exposure", nullptr}, // CGraphExposure
    {64, u"Threshold", nullptr}, // CGraphThreshold
    {65, u"Pixel Disperse", nullptr}, // CGraphDiffuse
    {66, u"Turbulence", nullptr}, // CGraphTurbulence
    {67, u"High Pass", nullptr}, // CGraphHighPass
    {68, u"Hue Shift", nullptr}, // CGraphHueShift
    {69, u"Recall Parameters", nullptr}, // CGraphRecall
    {70, u"Shock Smudge", nullptr}, // CGraphSmudge
    {71, u"Local Contrast", nullptr}, // CGraphLocal
    {72, u"Virtual Effect", &MakeNode<CGraphVirtualDevice>}, // CGraphVirtualDevice
    {73, u"FFT Kernel (Hexagon)", nullptr}, // CGraphHexagon
    {74, u"Harmonics", nullptr}, // CGraphHarmonicSharp
    {75, u"Harmonic Blend", nullptr}, // CGraphPyramidBlend
    {76, u"Polar Coordinates", nullptr}, // CGraphPolar
    {77, u"Shape Burst", nullptr}, // CGraphShapeBurst
    {78, u"Mask", nullptr}, // CGraphMask
    {79, u"Tritone", nullptr}, // CGraphTritone
    {80, u"Light and Material", nullptr}, // CGraphLights
    {81, u"Noise Reduction", nullptr}, // CGraphDespeckle
    {82, u"Noise (Fractal)", nullptr}, // CGraphFractalNoise
    {83, u"Displacement Map", nullptr}, // CGraphDisplacement
    {84, u"Simple Edge Detection", nullptr}, // CGraphSobel
    {85, u"Temperature Correction", nullptr}, // CGraphTemperature
    {86, u"Threshold Blur", nullptr}, // CGraphThresholdBlur
    {87, u"Morpho Erode/Dilate", nullptr}, // CGraphMorpho
    {88, u"Segmentation", nullptr}, // CGraphSegmentation
    {89, u"Turbulence 2", nullptr}, // CGraphTurbulence2
    {90, u"Polarize", nullptr}, // CGraphPolarize
    {91, u"Gamma Saturation", nullptr}, // CGraphGammaSat
    {92, u"Set DPI", nullptr}, // CGraphSetDPI
    {93, u"Math Expression", nullptr}, // CGraphMathCond
    {94, u"Scale If", nullptr}, // CGraphScaleIf
    {95, u"Little Planet", nullptr}, // CGraphLittlePlanet
    {96, u"Motion Blur", nullptr}, // CGraphMotionBlur
    {97, u"Vignette", nullptr}, // CGraphVignette
    {98, u"Mean Shift", nullptr}, // CGraphMeanShift
    {99, u"Mosaic", nullptr}, // CGraphMosaic
    {100, u"Parameters Group", nullptr}, // CGraphNodfxParams
    {101, u"Sharpen", nullptr}, // CGraphSharpenSimple
    {102, u"Torvane Script", &MakeNode<CGraphScriptHolder>}, // CGraphScript
    {103, u"Margin", nullptr}, // CGraphMargin
    {104, u"Light Studio", nullptr}, // CGraphSpotLight
    {105, u"Non-Linear Contrast", nullptr}, // CGraphSigmoid
    {106, u"Run External App", nullptr}, // CGraphRunEx
    {107, u"Smooth Bilateral", nullptr}, // CGraphFastBilateral
    {108, u"Tone Mapper", nullptr}, // CGraphToneMapBlender
    {109, u"Tone Correction", nullptr}, // CGraphSMH
    {110, u"Three-Way Correction", nullptr}, // CGraphColorCorr
    {111, u"Gradient", nullptr}, // CGraphGradient
    {112, u"Gradient Mask", nullptr}, // CGraphGradient2
    {113, u"Gradient Blend", nullptr}, // CGraphGradientBlend
    {114, u"Skeleton", nullptr}, // CGraphThining
    {115, u"Distance Field", nullptr}, // CGraphDistance
    {116, u"Neural Pattern", nullptr}, // CGraphFur
    {117, u"Film Simulation", nullptr}, // CGraphFilm
    {CGraphNode::kPluginTypeId, u"Plugin", nullptr}, // CGraphPlugin
};

} // namespace

const NodeTypeEntry* FindNodeType(int type)
{
    constexpr int kLastNumbered = 117;
    if (type >= 0 && type <= kLastNumbered)
        return &g_types[type];
    if (type == CGraphNode::kPluginTypeId)
        return &g_types[kLastNumbered + 1];
    return nullptr;
}

NodeMaker ReplaceNodeMaker(int type, NodeMaker make)
{
    auto* entry = const_cast<NodeTypeEntry*>(FindNodeType(type));
    if (!entry)
        return nullptr;
    const NodeMaker old = entry->make;
    entry->make = make;
    return old;
}

} // namespace torvane
