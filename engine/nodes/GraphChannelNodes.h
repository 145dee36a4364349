#pragma once
// Channel Split takes one channel of its input out as a grey image and tags
// it with the channel; Channel Merge writes a channel of input B into a
// channel of input A, by default the one B's tag names. The channel lists
// follow the colour-space tags of the incoming images.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphSplitChannels : public CGraphNode {
public:
    static constexpr int kTypeId = 31;
    enum Param { kChannel = 0, kNote = 1 };

    CGraphSplitChannels();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;

    int m_inputSpace = -1;
    int m_inputChannel = 0;
    int m_drawnSpace = -1;
};

class CGraphMergeChannels : public CGraphNode {
public:
    static constexpr int kTypeId = 32;
    enum Param { kAutoSense = 0, kTargetLabel = 1, kTarget = 2, kSourceLabel = 3, kSource = 4 };

    CGraphMergeChannels();
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    POINT GetInputPinPos(int which) override;
    POINT GetOutputPinPos() override;
    // The channel text the box shows: B's channel in auto mode, else the
    // source channel and, when it is another, "->" and the target channel.
    CString GetChannelText() const;

    int m_spaceA = -1;
    int m_spaceB = -1;
    int m_channelB = 0;
};

} // namespace torvane
