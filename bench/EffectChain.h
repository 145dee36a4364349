#pragma once
// The ten-node chain (blurs, tone curves, a flip) that the effect-file
// benchmark times; a test pins its bytes, so both build it from this table.

#include "engine/GraphMaster.h"
#include "engine/nodes/GraphBlurNodes.h"
#include "engine/nodes/GraphScaleNodes.h"
#include "engine/nodes/GraphToneNodes.h"

namespace torvane {

struct EffectChainStep {
    int type;
    int param;  // -1: the node keeps its defaults
    double value;
};

// Blur Radius 4 gives the recursive blur radius 20 in a final run.
inline const EffectChainStep kEffectChain[10] = {
    {CGraphGaussianBlur::kTypeId, CGraphGaussianBlur::kRadius, 4},
    {CGraphContrast::kTypeId, CGraphContrast::kContrast, 30},
    {CGraphExposure::kTypeId, CGraphExposure::kRed, 0.7},
    {CGraphInvert::kTypeId, -1, 0},
    {CGraphStackBlur::kTypeId, CGraphStackBlur::kBlurX, 20},
    {CGraphSigmoid::kTypeId, CGraphSigmoid::kContrast, 4},
    {CGraphHardClip::kTypeId, CGraphHardClip::kWidth, 120},
    {CGraphGausianRecBlur::kTypeId, CGraphGausianRecBlur::kRadius, 20},
    {CGraphThreshold::kTypeId, CGraphThreshold::kIntensity, 0},
    {CGraphFlip::kTypeId, CGraphFlip::kFlip, 1},
};

// Adds the chain between the main image and the output of the graph.
inline void AddEffectChain(CGraphMaster& master)
{
    int previous = master.m_mainImageId;
    for (const EffectChainStep& s : kEffectChain) {
        const int id = master.AddNode(s.type, 0, 0, nullptr);
        if (s.param >= 0)
            master.FindNode(id)->SetParamValue(s.param, s.value);
        master.Connect(previous, id, 1);
        previous = id;
    }
    master.Connect(previous, master.m_outputId, 1);
}

}  // namespace torvane
