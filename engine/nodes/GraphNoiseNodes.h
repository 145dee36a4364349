#pragma once
// One-input nodes that remove noise or flatten detail while keeping edges:
// Noise Reduction (four methods), Mean Shift and Shock Smoothing. The long
// runs (wavelets, Mean Shift, Shock Smoothing) work in row bands on the
// worker pool and end within a band of a stop.

#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/InputChangeCheck.h"

#include <atomic>

namespace torvane {

// A node whose process polls a stop flag set by Abort from another thread.
class CGraphStoppableNode : public CGraphViewNode {
public:
    void Abort() override { m_stop = true; }

protected:
    // Clears the flag for a new run; a stop reaching the node before its
    // process began belongs to an earlier run.
    const std::atomic<bool>* StartRun()
    {
        m_stop = false;
        return &m_stop;
    }
    // Ends a stopped run: no output, 0.
    int Stopped();

    std::atomic<bool> m_stop{false};
};

class CGraphDespeckle : public CGraphStoppableNode {
public:
    static constexpr int kTypeId = 81;
    enum Param { kMethod = 0, kNote = 1 };
    enum Method { kSaltAndPepper = 0, kDespeckle = 1, kWaveletMedium = 2, kWaveletStrong = 3 };
    CGraphDespeckle();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    // No view scaling: the base answer.
    int SetViewContext(int, int, int, int, double, double, double, double, double) override { return 0; }
};

class CGraphMeanShift : public CGraphStoppableNode {
public:
    static constexpr int kTypeId = 98;
    enum Param { kRadius = 0, kPixelDistance = 1, kNote = 2 };
    CGraphMeanShift();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

class CGraphSmooth : public CGraphStoppableNode {
public:
    static constexpr int kTypeId = 42;
    enum Param {
        kStrength = 0,
        kSharpness = 1,
        kSmoothing = 2,
        kTensorScale = 3,
        kTensorLength = 4,
        kQuality = 5,
        kReset = 6,
        kRecalcWhenNeeded = 7,
        kScaleWithZoom = 8,
        kNote = 9
    };
    CGraphSmooth();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    // Runs that computed (for tests: the others kept their output).
    int GetComputeCount() const { return m_computed; }

private:
    InputChangeCheck m_check;
    int m_computed = 0;
};

} // namespace torvane
