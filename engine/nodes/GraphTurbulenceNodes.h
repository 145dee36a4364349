#pragma once
// Turbulence and Turbulence 2: each pixel is taken from a place displaced
// along directions read from Perlin noise, on the node's own tables.

#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/PerlinTables.h"

namespace torvane {

// B, G, R of the picture at (fx, fy) in stored coordinates, bilinear, edge
// pixels repeated past the borders; alpha is not written.
void SampleBilinearClamped(const CQuickBitmap& in, double fx, double fy, BYTE* out);

class CGraphTurbulence : public CGraphViewNode {
public:
    static constexpr int kTypeId = 66;
    enum Param { kScale = 0, kDisplacement = 1, kTurbulence = 2, kMicro = 3, kReset = 4 };
    CGraphTurbulence();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;

private:
    PerlinTables m_tables;
    // Displacement per noise level, and the turbulence and displacement they were made for.
    double m_offsetX[256] = {};
    double m_offsetY[256] = {};
    double m_tableTurbulence = -100;
    double m_tableDisplacement = -100;
};

class CGraphTurbulence2 : public CGraphViewNode {
public:
    static constexpr int kTypeId = 89;
    enum Param { kScale = 0, kAmount = 1, kSeed = 2, kAngle = 3, kRatio = 4, kLarge = 5 };
    CGraphTurbulence2();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;

private:
    PerlinTables m_tables;
};

} // namespace torvane
