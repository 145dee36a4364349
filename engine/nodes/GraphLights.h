#pragma once
// Light and Material: the picture's brightness read as a relief, lit by one
// directional light through a Phong material, optionally mirroring a second
// picture as a spherical reflection map (a metallic look).

#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/PhongShading.h"

namespace torvane {

class CGraphLights : public CGraphViewNode {
public:
    static constexpr int kTypeId = 80;
    enum Param { kLightLabel = 0, kDirection = 1, kElevation = 2, kMaterialLabel = 3, kAmbient = 4, kDiffuse = 5,
                 kSpecular = 6, kReflectionMap = 7, kReflectivity = 8, kTextureLabel = 9, kHeight = 10,
                 kSoftness = 11, kHeightMode = 12, kReset = 13 };

    CGraphLights();
    int Process(const CQuickBitmap* in) override;
    // A the picture, B the reflection map, both of one size.
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    // Two inputs while "Add Reflection Map" is on, else one.
    int OnParamChanged(int index) override;

private:
    // Shades the output's colour bytes from picture a; reflection is the map or null.
    void Shade(const CQuickBitmap& a, const CQuickBitmap* reflection);

    PhongMaterial m_material;
    CVector3f m_lightDirection;
    CVector3f m_lightColour{1, 1, 1};
};

} // namespace torvane
