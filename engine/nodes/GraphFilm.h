#pragma once
// The Film Simulation node (type 117): its record in effect-graph files, the
// file name of the chosen preset, so files holding the node load in step.
// Until the node can scan its presets the stored name is kept as it stands
// and written back.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphFilm : public CGraphNode {
public:
    static constexpr int kTypeId = 117;

    CGraphFilm();

    // One string: the preset's file name without folder, or empty.
    void SerializeExtra(CArchive& ar, int mode) override;

    CString m_presetFile;
};

} // namespace torvane
