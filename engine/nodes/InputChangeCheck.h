#pragma once
// Whether a slow node must compute again: it keeps the CRC of the input it
// last computed from and, where asked, a copy of its parameter values, and
// answers yes when its output is gone or of another size, the input or the
// parameters changed, or the node was bypassed meanwhile.

#include "engine/GraphNode.h"

namespace torvane {

class InputChangeCheck {
public:
    // Hashes the input, compares (the parameters too when withParams) and
    // stores what it compared; clears nothing on the node.
    bool NeedsRecalc(const CGraphNode& node, const CQuickBitmap& in, bool withParams);
    // After a run that did not finish, so that the next one computes.
    void Forget();

    int GetCrc() const { return m_crc; }

private:
    int m_crc = 0;
    bool m_known = false;
    CGraphParameter m_params;
};

} // namespace torvane
