#include "engine/NodeTypes.h"

#include "engine/GraphPin.h"
#include "engine/GraphVirtualDevice.h"
#include "engine/nodes/GraphBlend.h"
#include "engine/nodes/GraphBlurNodes.h"
#include "engine/nodes/GraphChannelNodes.h"
#include "engine/nodes/GraphColorNodes.h"
#include "engine/nodes/GraphColorSpaceNodes.h"
#include "engine/nodes/GraphCompositeNodes.h"
#include "engine/nodes/GraphCurves.h"
#include "engine/nodes/GraphDramaticTone.h"
#include "engine/nodes/GraphDrawText.h"
#include "engine/nodes/GraphFFTNodes.h"
#include "engine/nodes/GraphEdgeNodes.h"
#include "engine/nodes/GraphFilm.h"
#include "engine/nodes/GraphFur.h"
#include "engine/nodes/GraphGenerator.h"
#include "engine/nodes/GraphGradientNodes.h"
#include "engine/nodes/GraphHueNodes.h"
#include "engine/nodes/GraphInput.h"
#include "engine/nodes/GraphLevelsNodes.h"
#include "engine/nodes/GraphLights.h"
#include "engine/nodes/GraphLocalTone.h"
#include "engine/nodes/GraphMainImage.h"
#include "engine/nodes/GraphMargin.h"
#include "engine/nodes/GraphMask.h"
#include "engine/nodes/GraphMathNodes.h"
#include "engine/nodes/GraphMonitors.h"
#include "engine/nodes/GraphMorphoNodes.h"
#include "engine/nodes/GraphMosaic.h"
#include "engine/nodes/GraphNodfxParams.h"
#include "engine/nodes/GraphNoise.h"
#include "engine/nodes/GraphNoiseNodes.h"
#include "engine/nodes/GraphPainterlyNodes.h"
#include "engine/nodes/GraphPlugin.h"
#include "engine/nodes/GraphPrimitive.h"
#include "engine/nodes/GraphPyramidBlend.h"
#include "engine/nodes/GraphRecall.h"
#include "engine/nodes/GraphRemapNodes.h"
#include "engine/nodes/GraphRotary.h"
#include "engine/nodes/GraphRunEx.h"
#include "engine/nodes/GraphScaleNodes.h"
#include "engine/nodes/GraphScreenNodes.h"
#include "engine/nodes/GraphSegmentNodes.h"
#include "engine/nodes/GraphSharpenNodes.h"
#include "engine/nodes/GraphSlider.h"
#include "engine/nodes/GraphSpotLight.h"
#include "engine/nodes/GraphSwitch.h"
#include "engine/nodes/GraphTextNodes.h"
#include "engine/nodes/GraphToneCorrection.h"
#include "engine/nodes/GraphToneNodes.h"
#include "engine/nodes/GraphTurbulenceNodes.h"
#include "engine/nodes/GraphVignette.h"
#include "engine/nodes/GraphWriteFile.h"
#include "engine/script/GraphScript.h"

namespace torvane {

namespace {

using namespace NodeFlag;

constexpr COLORREF kFill = 0x483D38;
constexpr COLORREF kCaption = 0x828282;

CGraphNode* MakeOutputNode()
{
    auto* node = new CGraphNode(u"Output",
                                u"This is the final output and it is shown on the the right monitor.<br>If you want to "
                                u"save the output use 'Export Output Image' form menu File.",
                                u"output");
    node->SetNumOutputs(0);
    return node;
}

// clang-format off
// type, class, display name, icon, inputs, outputs, box, colours, flags, maker
NodeTypeEntry g_types[] = {
    {0, "CGraphMainImage", u"Main Image", u"input", 0, 1, 100, 50, 0x25285A, kCaption, 0, &MakeNode<CGraphMainImage>},
    {1, "CGraphNode", u"Output", u"output", 1, 0, 100, 50, 0x5F3221, kCaption, 0, &MakeOutputNode},
    {2, "CGraphBW", u"Desaturate", u"bw", 1, 1, 70, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphBW>},
    {3, "CGraphGenerator", u"Generator", u"generator", 0, 1, 100, 50, 0x1E2977, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphGenerator>},
    {4, "CGraphMonitor", u"Monitor", u"monitor", 1, 0, 120, 120, 0x404040, kCaption, kOption2 | kUtility | kPreviewOnly, &MakeNode<CGraphMonitor>},
    {5, "CGraphBlend", u"Blend Layers", u"blend", 2, 1, 80, 60, 0x724372, kCaption, kOption1 | kStoredOption | kHideCaption, &MakeNode<CGraphBlend>},
    {6, "CGraphRotary", u"Knob", u"knob", 1, 0, 90, 108, 0x404040, kCaption, kOption2 | kControl | kUtility, &MakeNode<CGraphRotary>},
    {7, "CGraphInput", u"Image", u"input2", 0, 1, 100, 50, 0x31462F, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphInput>},
    {8, "CGraphPin", u"Bridge Pin", u"pin", 1, 1, 40, 15, 0x404040, kCaption, kOption1 | kUtility | kPin, &MakeNode<CGraphPin>},
    {9, "CGraphLabel", u"Label", u"label", 0, 0, 40, 15, 0x404040, kCaption, kOption2 | kUtility | kNotProcessed, &MakeNode<CGraphLabel>},
    {10, "CGraphAlphaMerge", u"Merge Alpha", u"alpha", 2, 1, 80, 60, 0x818181, kCaption, kOption1 | kStoredOption | kHideCaption, &MakeNode<CGraphAlphaMerge>},
    {11, "CGraphMonitorVect", u"Scope Monitor", u"scope", 1, 0, 200, 220, 0x404040, kCaption, kOption2 | kUtility | kPreviewOnly, &MakeNode<CGraphMonitorVect>},
    {12, "CGraphGaussianBlur", u"Gaussian Blur", u"gaussian", 1, 1, 70, 50, 0x48383A, kCaption, 0, &MakeNode<CGraphGaussianBlur>},
    {13, "CGraphUnsharpMask", u"Unsharp Mask", u"unsharp", 1, 1, 100, 50, kFill, kCaption, 0, &MakeNode<CGraphUnsharpMask>},
    {14, "CGraphScribble", u"Paintery Effect", u"painter", 1, 1, 70, 50, 0x663300, kCaption, kStoredOption, &MakeNode<CGraphScribble>},
    {15, "CGraphContrast", u"Brightness && Contrast", u"Contrast", 1, 1, 100, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphContrast>},
    {16, "CGraphCurves", u"Curves", u"Curves", 1, 1, 100, 80, kFill, kCaption, kStoredOption | kKeepPreview, &MakeNode<CGraphCurves>},
    {17, "CGraphLevels", u"Levels", u"Levels", 1, 1, 100, 70, kFill, kCaption, kStoredOption, &MakeNode<CGraphLevels>},
    {18, "CGraphGausianRecBlur", u"Recursive Blur", u"gaussian2", 1, 1, 100, 50, kFill, kCaption, 0, &MakeNode<CGraphGausianRecBlur>},
    {19, "CGraphRotaryLog", u"Knob (log)", u"knoblog", 1, 0, 90, 108, 0x404055, kCaption, kOption2 | kControl | kUtility, &MakeNode<CGraphRotaryLog>},
    {20, "CGraphHistoStretch", u"Histogram Auto-Stretch", u"histostretch", 1, 1, 80, 60, 0x510027, kCaption, 0, &MakeNode<CGraphHistoStretch>},
    {21, "CGraphRemoveAlpha", u"Remove Alpha", u"removealpha", 1, 1, 80, 60, 0x818181, 0x333333, kOption1 | kStoredOption, &MakeNode<CGraphRemoveAlpha>},
    {22, "CGraphInvert", u"Invert", u"invert", 1, 1, 70, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphInvert>},
    {23, "CGraphHueSat", u"Hue/Saturation", u"hue", 1, 1, 70, 50, 0x202064, kCaption, kStoredOption, &MakeNode<CGraphHueSat>},
    {24, "CGraphSlider", u"Slider", u"slider", 1, 0, 150, 40, 0x303030, kCaption, kOption2 | kControl | kUtility, &MakeNode<CGraphSlider>},
    {25, "CGraphSwitch", u"Switch", u"Switch", 1, 0, 80, 40, 0x303030, kCaption, kOption1 | kControl | kUtility, &MakeNode<CGraphSwitch>},
    {26, "CGraphPrimitive", u"Simple Shape", u"primitive", 1, 1, 100, 50, 0x00688B, 0x000000, kOption1 | kStoredOption, &MakeNode<CGraphPrimitive>},
    {27, "CGraphStackBlur", u"Stack Blur", u"stackblur", 1, 1, 70, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphStackBlur>},
    {28, "CGraphHSV", u"RGB / HSV", u"hsv", 1, 1, 100, 50, 0x6AA828, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphHSV>},
    {29, "CGraphHSL", u"RGB / HSL", u"hsl", 1, 1, 100, 50, 0x28A6A8, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphHSL>},
    {30, "CGraphXYZ", u"RGB / Lab", u"lab", 1, 1, 100, 50, 0x945F14, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphXYZ>},
    {31, "CGraphSplitChannels", u"Channel Split", u"split", 1, 1, 50, 50, 0x6CB2BE, kCaption, kOption1, &MakeNode<CGraphSplitChannels>},
    {32, "CGraphMergeChannels", u"Channel Merge", u"merge", 2, 1, 50, 50, kFill, kCaption, kOption1, &MakeNode<CGraphMergeChannels>},
    {33, "CGraphCMYK", u"RGB / CMYK", u"cmyk", 1, 1, 100, 50, 0x945FFF, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphCMYK>},
    {34, "CGraphMath", u"Math", u"math", 1, 1, 50, 50, kFill, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphMath>},
    {35, "CGraphTextNote", u"Text Note", u"note", 0, 0, 130, 50, kFill, kCaption, kOption1 | kUtility | kNotProcessed, &MakeNode<CGraphTextNote>},
    {36, "CGraphHardClip", u"Hard Clip", u"clip", 1, 1, 50, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphHardClip>},
    {37, "CGraphDrawText", u"Draw Text", u"drawtext", 1, 1, 50, 50, kFill, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphDrawText>},
    {38, "CGraphThinExpand", u"Shrink / Expand", u"expandmask", 1, 1, 50, 50, 0x689688, 0x000000, kOption1, &MakeNode<CGraphThinExpand>},
    {39, "CGraphGradientNorm", u"Normalized Gradient", u"gradnorm", 1, 1, 80, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphGradientNorm>},
    {40, "CGraphEdges", u"Edges", u"edges", 1, 1, 50, 50, 0x003399, 0x000000, kStoredOption, &MakeNode<CGraphEdges>},
    {41, "CGraphResize", u"Resize", u"resize", 1, 1, 50, 50, kFill, kCaption, 0, &MakeNode<CGraphResize>},
    {42, "CGraphSmooth", u"Shock Smoothing", u"shocksmooth", 1, 1, 100, 50, 0x12A9C7, 0x202020, kSlow, &MakeNode<CGraphSmooth>},
    {43, "CGraphShockSharp", u"Shock Sharpen", u"shocksharp", 1, 1, 100, 50, 0x12A9C7, 0x202020, kSlow, &MakeNode<CGraphShockSharp>},
    {44, "CGraphColorBoost", u"Color Boost", u"boost", 1, 1, 50, 50, 0x000099, 0x000000, kStoredOption, &MakeNode<CGraphColorBoost>},
    {45, "CGraphDramaticTone", u"Dramatic Tone", u"tonemap", 1, 1, 70, 50, 0x000000, kCaption, 0, &MakeNode<CGraphDramaticTone>},
    {46, "CGraphEllipse", u"FFT Kernel (Ellipse)", u"impulse", 0, 1, 50, 50, kFill, kCaption, kOption1 | kStoredOption | kPersistentOutput, &MakeNode<CGraphEllipse>},
    {47, "CGraphFFT", u"FFT Convolution", u"fft", 2, 1, 100, 50, kFill, kCaption, kOption1 | kSlow | kNoAutoResize, &MakeNode<CGraphFFT>},
    {48, "CGraphEucliNorm", u"Norm Euclidean", u"norme", 1, 1, 50, 50, kFill, kCaption, 0, &MakeNode<CGraphEucliNorm>},
    {49, "CGraphSharpenInv", u"Matrix Sharpen", u"matrixsharp", 1, 1, 70, 50, 0xBB7C06, 0x202020, 0, &MakeNode<CGraphSharpenInv>},
    {50, "CGraphHistoEqualize", u"Histogram Equalize", u"histoeq", 1, 1, 70, 50, kFill, kCaption, 0, &MakeNode<CGraphHistoEqualize>},
    {51, "CGraphSwitchBypass", u"Switch Bypass", u"Switchb", 1, 0, 80, 40, 0x303030, kCaption, kOption1 | kUtility, &MakeNode<CGraphSwitchBypass>},
    {52, "CGraphMorphoSegment", u"Reduce Colors", u"reducecol", 1, 1, 100, 50, kFill, kCaption, 0, &MakeNode<CGraphMorphoSegment>},
    {53, "CGraphNoise", u"Noise", u"Noise", 0, 1, 60, 50, kFill, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphNoise>},
    {54, "CGraphMean", u"Mean Filter", u"mean", 1, 1, 60, 50, kFill, kCaption, 0, &MakeNode<CGraphMean>},
    {55, "CGraphMedian", u"Median Filter", u"median", 1, 1, 60, 50, 0x384842, kCaption, 0, &MakeNode<CGraphMedian>},
    {56, "CGraphHalftone", u"Halftone", u"halftone", 1, 1, 70, 50, 0x292929, kCaption, 0, &MakeNode<CGraphHalftone>},
    {57, "CGraphLinescreen", u"Screen Mask", u"screenmask", 2, 1, 80, 50, kFill, kCaption, kNoAutoResize, &MakeNode<CGraphLinescreen>},
    {58, "CGraphEmboss", u"Emboss", u"emboss", 1, 1, 60, 50, 0x5F223F, kCaption, kStoredOption, &MakeNode<CGraphEmboss>},
    {59, "CGraphFlip", u"Flip and Rotate", u"flip", 1, 1, 70, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphFlip>},
    {60, "CGraphRescale", u"Scale", u"scale", 1, 1, 50, 50, 0x663300, kCaption, 0, &MakeNode<CGraphRescale>},
    {61, "CGraphWriteFile", u"Write File", u"write", 1, 0, 70, 50, 0xFF6633, 0x000000, kOption1, &MakeNode<CGraphWriteFile>},
    {62, "CGraphPip", u"Picture in Picture", u"pip", 2, 1, 60, 50, 0x4D529D, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphPip>},
    {63, "CGraphExposure", u"Exposure", u"exposure", 1, 1, 70, 50, 0x000080, kCaption, kStoredOption, &MakeNode<CGraphExposure>},
    {64, "CGraphThreshold", u"Threshold", u"threshold", 1, 1, 70, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphThreshold>},
    {65, "CGraphDiffuse", u"Pixel Disperse", u"diffuse", 1, 1, 60, 50, 0x005C9A, 0xFFFFFF, kStoredOption, &MakeNode<CGraphDiffuse>},
    {66, "CGraphTurbulence", u"Turbulence", u"turbulence", 1, 1, 80, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphTurbulence>},
    {67, "CGraphHighPass", u"High Pass", u"highpass", 1, 1, 70, 50, 0x00CC99, 0x000000, kStoredOption, &MakeNode<CGraphHighPass>},
    {68, "CGraphHueShift", u"Hue Shift", u"hueshift", 1, 1, 70, 50, 0x000080, kCaption, kStoredOption, &MakeNode<CGraphHueShift>},
    {69, "CGraphRecall", u"Recall Parameters", u"recall", 1, 0, 50, 50, kFill, kCaption, kOption1 | kUtility | kStoredOption, &MakeNode<CGraphRecall>},
    {70, "CGraphSmudge", u"Shock Smudge", u"smudge", 1, 1, 70, 50, 0x12A9C7, 0x202020, 0, &MakeNode<CGraphSmudge>},
    {71, "CGraphLocal", u"Local Contrast", u"local", 1, 1, 100, 50, 0x800080, kCaption, kStoredOption, &MakeNode<CGraphLocal>},
    {72, "CGraphVirtualDevice", u"Virtual Effect", u"virtual", 1, 1, 100, 100, kFill, kCaption, kOption1 | kKeepPreview, &MakeNode<CGraphVirtualDevice>},
    {73, "CGraphHexagon", u"FFT Kernel (Hexagon)", u"hexagon", 0, 1, 50, 50, kFill, kCaption, kOption1, &MakeNode<CGraphHexagon>},
    {74, "CGraphHarmonicSharp", u"Harmonics", u"harmonics", 1, 1, 80, 50, kFill, kCaption, 0, &MakeNode<CGraphHarmonicSharp>},
    {75, "CGraphPyramidBlend", u"Harmonic Blend", u"harmblend", 2, 1, 80, 50, 0x724372, kCaption, kOption1, &MakeNode<CGraphPyramidBlend>},
    {76, "CGraphPolar", u"Polar Coordinates", u"polar", 1, 1, 70, 50, kFill, kCaption, kOption1, &MakeNode<CGraphPolar>},
    {77, "CGraphShapeBurst", u"Shape Burst", u"shapeburst", 1, 1, 70, 50, kFill, kCaption, 0, &MakeNode<CGraphShapeBurst>},
    {78, "CGraphMask", u"Mask", u"mask", 0, 1, 70, 60, kFill, kCaption, kOption1, &MakeNode<CGraphMask>},
    {79, "CGraphTritone", u"Tritone", u"tritone", 1, 1, 70, 50, kFill, kCaption, 0, &MakeNode<CGraphTritone>},
    {80, "CGraphLights", u"Light and Material", u"lights", 1, 1, 70, 50, 0xB85F48, 0x202020, kStoredOption, &MakeNode<CGraphLights>},
    {81, "CGraphDespeckle", u"Noise Reduction", u"noisered", 1, 1, 50, 50, 0x21110D, kCaption, 0, &MakeNode<CGraphDespeckle>},
    {82, "CGraphFractalNoise", u"Noise (Fractal)", u"fractal", 0, 1, 60, 50, 0x000000, kCaption, kOption1, &MakeNode<CGraphFractalNoise>},
    {83, "CGraphDisplacement", u"Displacement Map", u"displacement", 2, 1, 100, 50, 0x86644A, kCaption, kOption1, &MakeNode<CGraphDisplacement>},
    {84, "CGraphSobel", u"Simple Edge Detection", u"simpledge", 1, 1, 70, 50, kFill, kCaption, 0, &MakeNode<CGraphSobel>},
    {85, "CGraphTemperature", u"Temperature Correction", u"Temperature", 1, 1, 70, 50, kFill, kCaption, 0, &MakeNode<CGraphTemperature>},
    {86, "CGraphThresholdBlur", u"Threshold Blur", u"thblur", 1, 1, 70, 50, kFill, kCaption, 0, &MakeNode<CGraphThresholdBlur>},
    {87, "CGraphMorpho", u"Morpho Erode/Dilate", u"morpho", 1, 1, 70, 50, kFill, kCaption, kOption1, &MakeNode<CGraphMorpho>},
    {88, "CGraphSegmentation", u"Segmentation", u"segment", 1, 1, 80, 50, 0x26BDDB, 0x202020, 0, &MakeNode<CGraphSegmentation>},
    {89, "CGraphTurbulence2", u"Turbulence 2", u"turb2", 1, 1, 80, 50, kFill, kCaption, 0, &MakeNode<CGraphTurbulence2>},
    {90, "CGraphPolarize", u"Polarize", u"polarize", 1, 1, 70, 50, 0x993333, kCaption, kStoredOption, &MakeNode<CGraphPolarize>},
    {91, "CGraphGammaSat", u"Gamma Saturation", u"gammasat", 1, 1, 80, 50, 0x000080, kCaption, kStoredOption, &MakeNode<CGraphGammaSat>},
    {92, "CGraphSetDPI", u"Set DPI", u"setdpi", 1, 1, 60, 50, 0x000000, 0x99FFFF, kOption1 | kUtility | kSetting, &MakeNode<CGraphSetDPI>},
    {93, "CGraphMathCond", u"Math Expression", u"expression", 1, 1, 80, 50, kFill, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphMathCond>},
    {94, "CGraphScaleIf", u"Scale If", u"Scaleif", 1, 1, 60, 50, 0x7A421F, kCaption, 0, &MakeNode<CGraphScaleIf>},
    {95, "CGraphLittlePlanet", u"Little Planet", u"planet", 1, 1, 70, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphLittlePlanet>},
    {96, "CGraphMotionBlur", u"Motion Blur", u"motionblur", 1, 1, 80, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphMotionBlur>},
    {97, "CGraphVignette", u"Vignette", u"vignette", 1, 1, 70, 50, 0x000000, kCaption, kStoredOption, &MakeNode<CGraphVignette>},
    {98, "CGraphMeanShift", u"Mean Shift", u"meanshift", 1, 1, 80, 50, 0x26BDDB, 0x202020, kSlow, &MakeNode<CGraphMeanShift>},
    {99, "CGraphMosaic", u"Mosaic", u"mosaic", 1, 1, 70, 50, 0x0000B9, 0x000000, 0, &MakeNode<CGraphMosaic>},
    {100, "CGraphNodfxParams", u"Parameters Group", u"virtual", 0, 0, 100, 100, kFill, kCaption, kOption1 | kUtility | kNotProcessed, &MakeNode<CGraphNodfxParams>},
    {101, "CGraphSharpenSimple", u"Sharpen", u"sharpen", 1, 1, 70, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphSharpenSimple>},
    {102, "CGraphScript", u"Torvane Script", u"Scriptc", 1, 1, 100, 90, 0x0099FF, 0x000000, kStoredOption, &MakeNode<CGraphScript>},
    {103, "CGraphMargin", u"Margin", u"margin", 1, 1, 70, 50, kFill, kCaption, kOption1, &MakeNode<CGraphMargin>},
    {104, "CGraphSpotLight", u"Light Studio", u"lightstudio", 1, 1, 80, 50, 0x000000, 0xFFFFFF, kStoredOption, &MakeNode<CGraphSpotLight>},
    {105, "CGraphSigmoid", u"Non-Linear Contrast", u"contrast", 1, 1, 80, 50, 0x482D3F, kCaption, kStoredOption, &MakeNode<CGraphSigmoid>},
    {106, "CGraphRunEx", u"Run External App", u"editextern", 0, 1, 110, 20, 0x663300, kCaption, kOption1 | kPersistentOutput, &MakeNode<CGraphRunEx>},
    {107, "CGraphFastBilateral", u"Smooth Bilateral", u"bilateral", 1, 1, 70, 50, kFill, kCaption, 0, &MakeNode<CGraphFastBilateral>},
    {108, "CGraphToneMapBlender", u"Tone Mapper", u"tonemapper", 1, 1, 100, 60, kFill, kCaption, 0, &MakeNode<CGraphToneMapBlender>},
    {109, "CGraphSMH", u"Tone Correction", u"smh", 1, 1, 70, 50, kFill, kCaption, kStoredOption, &MakeNode<CGraphSMH>},
    {110, "CGraphColorCorr", u"Three-Way Correction", u"colorcorr", 1, 1, 110, 50, 0x6D8E85, 0x000000, kStoredOption, &MakeNode<CGraphColorCorr>},
    {111, "CGraphGradient", u"Gradient", u"gradient", 0, 1, 70, 70, 0x101010, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphGradient>},
    {112, "CGraphGradient2", u"Gradient Mask", u"GradientA", 1, 1, 90, 70, 0x000000, kCaption, kOption1 | kStoredOption, &MakeNode<CGraphGradient2>},
    {113, "CGraphGradientBlend", u"Gradient Blend", u"gradblend", 2, 1, 80, 60, 0x663399, 0xFFFFFF, kOption1 | kStoredOption, &MakeNode<CGraphGradientBlend>},
    {114, "CGraphThining", u"Skeleton", u"skeleton", 1, 1, 70, 50, 0x663399, 0x000000, kOption1 | kSlow, &MakeNode<CGraphThining>},
    {115, "CGraphDistance", u"Distance Field", u"distance", 1, 1, 70, 50, 0x669933, 0x003333, kOption1 | kStoredOption, &MakeNode<CGraphDistance>},
    {116, "CGraphFur", u"Neural Pattern", u"neural", 1, 1, 70, 50, kFill, kCaption, kOption1, &MakeNode<CGraphFur>},
    {117, "CGraphFilm", u"Film Simulation", u"film", 1, 1, 90, 60, 0x330066, kCaption, kStoredOption, &MakeNode<CGraphFilm>},
    {CGraphNode::kPluginTypeId, "CGraphPlugin", u"Plugin", u"", 2, 1, 60, 50, 0x4D529D, kCaption, kOption1 | kPersistentOutput, &MakeNode<CGraphPlugin>},
};
// clang-format on

constexpr int kLastNumbered = 117;
constexpr int kRows = static_cast<int>(sizeof g_types / sizeof g_types[0]);
static_assert(kRows == kLastNumbered + 2, "one row per numbered type, then the plug-in row");

} // namespace

const NodeTypeEntry* FindNodeType(int type)
{
    if (type >= 0 && type <= kLastNumbered)
        return &g_types[type];
    if (type == CGraphNode::kPluginTypeId)
        return &g_types[kLastNumbered + 1];
    return nullptr;
}

const NodeTypeEntry* GetNodeTypeRow(int i)
{
    return i >= 0 && i < kRows ? &g_types[i] : nullptr;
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

void ApplyNodeRow(CGraphNode& node, const NodeTypeEntry& row)
{
    node.m_name = row.name;
    node.m_icon = row.icon;
    node.SetNumInputs(row.inputs);
    node.SetNumOutputs(row.outputs);
    node.m_width = row.boxWidth;
    node.m_height = row.boxHeight;
    node.m_color = row.fill;
    node.m_color2 = row.caption;
    const struct {
        unsigned bit;
        void (*set)(CGraphNode&);
    } setters[] = {
        {kUtility, [](CGraphNode& n) { n.SetUtilityFlag(); }},
        {kControl, [](CGraphNode& n) { n.SetControlFlag(); }},
        {kNotProcessed, [](CGraphNode& n) { n.SetNotProcessedFlag(); }},
        {kPreviewOnly, [](CGraphNode& n) { n.SetPreviewOnlyFlag(); }},
        {kSlow, [](CGraphNode& n) { n.SetSlowFlag(); }},
        {kPersistentOutput, [](CGraphNode& n) { n.SetPersistentOutputFlag(); }},
        {kNoAutoResize, [](CGraphNode& n) { n.SetNoAutoResizeFlag(); }},
        {kStoredOption, [](CGraphNode& n) { n.SetStoredOption(); }},
        {kHideCaption, [](CGraphNode& n) { n.HideCaption(); }},
        {kSetting, [](CGraphNode& n) { n.m_isSetting = 1; }},
        {kPin, [](CGraphNode& n) { n.SetPinFlag(); }},
        {kKeepPreview, [](CGraphNode& n) { n.m_keepPreview = 1; }},
        {kOption1, [](CGraphNode& n) { n.SetOptionFlag(1); }},
        {kOption2, [](CGraphNode& n) { n.SetOptionFlag(2); }},
    };
    for (const auto& setter : setters) {
        if (row.flags & setter.bit)
            setter.set(node);
    }
}

void ApplyNodeRow(CGraphNode& node, int type)
{
    if (const NodeTypeEntry* row = FindNodeType(type))
        ApplyNodeRow(node, *row);
}

} // namespace torvane
