#pragma once
// The channel selector of Curves and Levels follows the image it gets: a
// full image lists its colour space's channels, a single extracted channel
// only itself.

#include "engine/GraphNode.h"
#include "engine/nodes/NodeParams.h"

namespace torvane {

// Relabels the selector at index from in's tags (through the parameter
// list's lock, as the panel may read it meanwhile) and returns the channel
// to work on: the selector's index for a full image, 0 for one channel.
inline int FollowChannelSelector(CGraphNode& node, int index, const CQuickBitmap& in)
{
    const int space = in.GetColorSpaceTag();
    const int channel = in.GetChannelTag();
    CGraphParameter& params = node.GetParams();
    if (channel == 0) {
        const CString list = CGraphNode::GetChannelList(space, 1, 0);
        if (!list.IsEmpty())
            params.SetText(index, list);
        params.SetRange(index, 0, 3);
        return ListIndex(node, index);
    }
    const CString name = CGraphNode::GetColorSpaceName(space, channel);
    if (!name.IsEmpty())
        params.SetText(index, name + u" Channel");
    params.SetRange(index, 0, 0);
    params.SetValue(index, 0);
    return 0;
}

} // namespace torvane
