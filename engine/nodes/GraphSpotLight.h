#pragma once
// The Light Studio node (type 104): the picture lit as a flat surface by an
// editable list of point and spot lights through a Phong material. The
// panel edits one light at a time: the list selector picks it, and the
// position, size, cone, focus, intensity and colour parameters show and set
// its values. The list travels in the node's own record, which leaves out
// each light's angle (stored files rely on the layout): a loaded light has
// the angle of a new one.

#include "engine/imaging/Light.h"
#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/PhongShading.h"

#include <vector>

namespace torvane {

class CGraphSpotLight : public CGraphViewNode {
public:
    static constexpr int kTypeId = 104;
    // Bytes of one light in the record.
    static constexpr int kLightRecordBytes = 33;
    enum Param { kMaterialLabel = 0, kAmbient = 1, kDiffuse = 2, kSpecular = 3, kLightsLabel = 4, kLightList = 5,
                 kAddLight = 6, kRemoveLight = 7, kPositionX = 8, kPositionY = 9, kSourceSize = 10, kAngle = 11,
                 kConeAngle = 12, kFocus = 13, kIntensity = 14, kColour = 15 };

    CGraphSpotLight();

    // A node made in the editor starts with one point light.
    void OnCreate() override;
    int Process(const CQuickBitmap* in) override;
    // 6 adds a point (1) or a spot light (2); 7 removes the selected light.
    int OnButton(int index, int value) override;
    void WidenDeclaredRange(int index, double* min, double* max) const override;
    // The list selector loads the chosen light into the parameters; any other
    // change goes into the selected light.
    int OnParamChanged(int index) override;
    // The number of lights, then each light's record. A stored number other
    // than the current one remakes the list with new lights first.
    void SerializeExtra(CArchive& ar, int mode) override;

    // The list selector's items and range from the lights.
    void RebuildLightList();
    // Between the parameters and the light the list selector picks; nothing
    // when it picks none.
    void StoreParamsInSelected();
    void LoadSelectedIntoParams();

    std::vector<CLight> m_lights;

private:
    CLight* Selected();

    PhongMaterial m_material;
};

} // namespace torvane
