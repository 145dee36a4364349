#pragma once
// The colour-space conversion nodes RGB / CMYK, RGB / HSL, RGB / HSV and
// RGB / Lab: each packs the three components of its model into the R, G and
// B bytes (CMYK's K into alpha) and tags the image with the model, or unpacks
// a tagged image back to RGB. By default the direction follows the input's
// colour-space tag.

#include "engine/GraphNode.h"

namespace torvane {

// One colour model: its tag, its names and its two per-pixel conversions on
// B, G, R, A bytes.
struct ColorModel {
    int tag;
    // The model's half of the face ("CMYK").
    const char16_t* halfLabel;
    const char16_t* toModelName;
    const char16_t* toRgbName;
    void (*toModel)(BYTE* pixel);
    void (*toRgb)(BYTE* pixel);
};

class CGraphColorSpaceNode : public CGraphNode {
public:
    enum Param { kAutoSense = 0, kDirection = 1 };
    // Directions as parameter 1 stores them.
    enum Direction { kToModel = 0, kToRgb = 1 };

    int Process(const CQuickBitmap* in) override;
    // Takes the name of the direction it last ran (or is set to) for good.
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;

    const ColorModel& GetModel() const { return m_model; }
    // 1 when the last sensed direction was RGB to the model.
    int m_lastSensedToModel = 1;

protected:
    CGraphColorSpaceNode(int type, const ColorModel& model, const char16_t* description, const char16_t* directions);

private:
    const ColorModel& m_model;
};

class CGraphCMYK : public CGraphColorSpaceNode {
public:
    static constexpr int kTypeId = 33;
    CGraphCMYK();
    // Auto-sense is switched off too.
    void ResetParams() override;
};

class CGraphHSL : public CGraphColorSpaceNode {
public:
    static constexpr int kTypeId = 29;
    CGraphHSL();
};

class CGraphHSV : public CGraphColorSpaceNode {
public:
    static constexpr int kTypeId = 28;
    CGraphHSV();
};

// The Lab node keeps the class name of its first version.
class CGraphXYZ : public CGraphColorSpaceNode {
public:
    static constexpr int kTypeId = 30;
    CGraphXYZ();
};

} // namespace torvane
