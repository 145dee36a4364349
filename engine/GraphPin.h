#pragma once
// The bridge pin: a small node that passes a link through. Groups put pins on
// their boundaries so that a collapsed or device-style group connects without
// being opened; a consumer linked to a pin reads the image of the first node
// upstream that is neither a pin nor a setting node. The factory also makes a
// pin for an unknown type id, so such a node still loads with its links.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphPin : public CGraphNode {
public:
    static constexpr int kTypeId = 8;
    // Parameters: 0 label (edit), 1 pin colour, 2 text colour, 3 text colour
    // while collapsed, 4 information text.
    enum { kLabelParam = 0, kPinColorParam = 1, kTextColorParam = 2, kMinTextColorParam = 3 };

    CGraphPin();

    // The evaluation never processes a pin; a call changes nothing.
    int Process(const CQuickBitmap* in) override;
    // Body, label, the selection frame (not while collapsed), pin circles.
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    POINT GetOutputPinPos() override;
    POINT GetInputPinPos(int which) override;
};

} // namespace torvane
