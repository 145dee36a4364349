#pragma once
// The Light Studio node (type 104): its list of lights and their record in
// effect-graph files, so files holding the node load in step. The record
// leaves out each light's angle (stored files rely on the layout): a loaded
// light has the angle of a new one.

#include "engine/GraphNode.h"
#include "engine/imaging/Light.h"

#include <vector>

namespace torvane {

class CGraphSpotLight : public CGraphNode {
public:
    static constexpr int kTypeId = 104;
    // Bytes of one light in the record.
    static constexpr int kLightRecordBytes = 33;

    CGraphSpotLight();

    // A node made in the editor starts with one point light.
    void OnCreate() override;
    // The number of lights, then each light's record. A stored number other
    // than the current one remakes the list with new lights first.
    void SerializeExtra(CArchive& ar, int mode) override;

    std::vector<CLight> m_lights;
};

} // namespace torvane
