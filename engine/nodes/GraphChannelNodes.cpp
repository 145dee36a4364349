/*
 * Takes one channel out of an image as a grey picture and puts such a picture back into a channel
 * of another. The two nodes cooperate through the channel tag: splitting marks its output 1..4,
 * and merging reads the mark on B to find the byte to fill in a copy of A. A tag of 0 stands for a
 * whole image. Both nodes also rewrite their selector texts from the colour space of the incoming
 * images, so the channel names follow the input only once a run has taken place.
 */
#include "engine/nodes/GraphChannelNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeInputs.h"
#include "engine/nodes/NodePixels.h"

namespace torvane {

namespace {

// Channel c (0 the R byte of the model, 1 G, 2 B, 3 alpha) of a B, G, R, A
// pixel, as a byte offset.
constexpr int kChannelByte[] = {2, 1, 0, 3};

// Guards the index into kChannelByte, which has exactly four entries.
bool IsChannel(int c)
{
    return c >= 0 && c <= 3;
}

// The list a channel selector shows for an image of a colour space.
CString ChannelList(int space)
{
    return CGraphNode::GetChannelList(space, 0, 1);
}

} // namespace

// Channel Split ---------------------------------------------------------------------------

CGraphSplitChannels::CGraphSplitChannels()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Split Composite signal (RGB, HSL, Lab...) into its componnent";
    AddParameter(u"Channel 0 (R)|Channel 1 (G)|Channel 2 (B)|Channel 3 (A)", 0, 0, 3, kParamSelector, 0);
    AddParameter(u"The Channel names will be correctly updated once the object auto-sense the incoming data", 0, 0, 1,
                 kParamInfoText, 0);
}

int CGraphSplitChannels::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int c = ListIndex(*this, kChannel);
    m_inputChannel = in->GetChannelTag();
    m_inputSpace = in->GetColorSpaceTag();
    GetParams().SetText(kChannel, ChannelList(m_inputSpace));
    if (!IsChannel(c)) {
        // No channel taken: the copy stays a whole image.
        m_output.SetChannelTag(0);
        return 1;
    }
    // Channel 0 reads byte 2 and channel 2 reads byte 0, because pixels are stored B, G, R, A.
    const int offset = kChannelByte[c];
    ForEachRow(m_output, [offset](BYTE* row, int width) {
        for (int x = 0; x < width; ++x, row += 4) {
            const BYTE v = row[offset];
            row[0] = row[1] = row[2] = v;
            // The grey picture is made opaque even when the alpha channel itself was chosen, so
            // the alpha values can be seen as grey.
            row[3] = 255;
        }
    });
    // Shifted by one to keep 0 free for a whole image; the merge takes the one off again.
    m_output.SetChannelTag(c + 1);
    return 1;
}

void CGraphSplitChannels::ResetParams()
{
    SetParamValue(kChannel, 0);
}

// Channel Merge ---------------------------------------------------------------------------

CGraphMergeChannels::CGraphMergeChannels()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Merge Channel into a component";
    AddParameter(u"Auto-Sense", 1, 0, 1, kParamOnOffRest, -1);
    AddParameter(u"Replace Ch. in Top Node", 0, 0, 3, kParamLabel, 0);
    AddParameter(u"Merge to Channel 1|Merge to Channel 2|Merge to Channel 3|Merge to Alpha", 0, 0, 3, kParamSelector,
                 0);
    AddParameter(u"With Ch.from Bottom Node", 0, 0, 3, kParamLabel, 0);
    AddParameter(u"Use Channel 1|Use to Channel 2|use to Channel 3|use to Alpha", 0, 0, 3, kParamSelector, 0);
}

int CGraphMergeChannels::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckSameSizeInputs(*this, a, b))
        return 0;
    // Starting from A means that every byte not replaced below keeps A's value.
    m_output.CopyFrom(*a);
    const bool autoSense = IsParamOn(kAutoSense) != 0;
    const int target = ListIndex(*this, kTarget);
    const int source = ListIndex(*this, kSource);
    GetParams().SetText(kTarget, ChannelList(a->GetColorSpaceTag()));
    GetParams().SetText(kSource, ChannelList(b->GetColorSpaceTag()));
    m_spaceA = a->GetColorSpaceTag();
    m_spaceB = b->GetColorSpaceTag();
    m_channelB = b->GetChannelTag();

    const int tag = m_channelB;
    const size_t rowBytes = static_cast<size_t>(m_output.GetWidth()) * 4;
    const BYTE* bBits = b->GetBits();
    if (autoSense) {
        // Tag 1 leads to byte 2 and tag 4 to byte 3. Any tag outside 1..4 gives -1, which fills no
        // single channel.
        const int into = tag >= 1 && tag <= 4 ? kChannelByte[tag - 1] : -1;
        ForEachIndexedRow(m_output, [&](int y, BYTE* out, int width) {
            const BYTE* p = bBits + y * rowBytes;
            for (int x = 0; x < width; ++x, p += 4, out += 4) {
                // An untagged B replaces all three colour bytes, while A's alpha stays.
                if (tag == 0) {
                    out[0] = p[0];
                    out[1] = p[1];
                    out[2] = p[2];
                }
                // The three bytes of a split picture are equal, so the average returns the exact
                // value: (90 + 90 + 90) / 3 = 90. If B was altered to a tint in between, the mean
                // of its bytes is used.
                if (into >= 0)
                    out[into] = static_cast<BYTE>((p[0] + p[1] + p[2]) / 3);
            }
        });
    } else if (IsChannel(target)) {
        // An invalid source falls back to channel 0, whereas an invalid target has already skipped
        // the branch and leaves A unchanged.
        const int from = kChannelByte[IsChannel(source) ? source : 0];
        const int into = kChannelByte[target];
        ForEachIndexedRow(m_output, [&](int y, BYTE* out, int width) {
            const BYTE* p = bBits + y * rowBytes;
            for (int x = 0; x < width; ++x, p += 4, out += 4)
                out[into] = p[from];
        });
    }
    // The result counts as a whole image again, so a later merge that senses its tag takes all its
    // colour bytes and not an average.
    m_output.SetChannelTag(0);
    return 1;
}

void CGraphMergeChannels::ResetParams()
{
    SetParamValue(kAutoSense, 1);
}

POINT CGraphMergeChannels::GetInputPinPos(int which)
{
    return BottomInputPinPos(*this, which);
}

POINT CGraphMergeChannels::GetOutputPinPos()
{
    return UpperOutputPinPos(*this);
}

} // namespace torvane
