#pragma once
// The script node's stored state (type 102) until scripts can run here: the
// source text, the bytecode as stored and the time-out. The node record
// carries them in the node's own record; reading them keeps the rest of the
// file in step. Stored bytecode is kept as bytes only: it is never loaded,
// a script is always compiled from its source.

#include "engine/GraphNode.h"

#include <vector>

namespace torvane {

class CGraphScriptHolder : public CGraphNode {
public:
    static constexpr int kTypeId = 102;
    static constexpr int kDefaultTimeout = 5;

    CGraphScriptHolder();

    // Source, bytecode size, the bytecode, time-out in seconds, a reserved int32.
    void SerializeExtra(CArchive& ar, int mode) override;

    CString m_source;
    std::vector<BYTE> m_bytecode;
    int m_timeout = kDefaultTimeout;
};

} // namespace torvane
