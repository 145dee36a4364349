#pragma once
// One parameter entry: of a node, of a group, or of the effect's published
// list (where boundNode and boundIndex name the node parameter it controls).

#include "platform/framework/String.h"

namespace torvane {

struct CGraphParamItem {
    CString text;    // label, "|"-separated item list, or the text of a text kind
    double value = 0;
    double min = 0;
    double max = 0;  // selectors: index of the last item; on/off kinds: the "on" value
    double extra = 0;
    int boundNode = 0;
    int boundIndex = 0;
    int kind = 0;     // kind + 150: the same kind hidden
    int published = 0; // node entries: a published entry controls this one
};

} // namespace torvane
