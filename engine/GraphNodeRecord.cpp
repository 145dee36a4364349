// The node record: the base fields in a fixed order, the class's own record,
// then fields added later behind 255 markers (bypass, then the second colour
// and the link style), so an older record leaves them at their defaults.

#include "engine/GraphNode.h"

#include "engine/GraphParamKinds.h"
#include "engine/ImageRecord.h"
#include "platform/framework/Archive.h"

#include <algorithm>
#include <vector>

namespace torvane {

namespace {

constexpr int kMoreFollows = 255;

// Offsets move ids and positions; a damaged value must wrap, not overflow.
int Shift(int value, int offset)
{
    return static_cast<int>(static_cast<unsigned>(value) + static_cast<unsigned>(offset));
}

// A node's curve: ten (x, y) points, then the 256-entry table.
void SerializeCurve(CArchive& ar, BYTE* xs, BYTE* ys, BYTE* table)
{
    for (int i = 0; i < CGraphNode::kCurvePoints; ++i) {
        if (ar.IsStoring())
            ar << xs[i] << ys[i];
        else
            ar >> xs[i] >> ys[i];
    }
    if (ar.IsStoring())
        ar.Write(table, 256);
    else
        ar.ReadExact(table, 256);
}

// What the class declared for an entry before a record replaced it.
struct DeclaredEntry {
    double min, max, value, extra;
};

std::vector<DeclaredEntry> DeclaredEntries(const CGraphParameter& params)
{
    std::vector<DeclaredEntry> declared;
    for (int i = 0; i < params.GetCount(); ++i) {
        CGraphParamItem entry;
        params.GetEntryCopy(i, &entry);
        declared.push_back({entry.min, entry.max, entry.value, entry.extra});
    }
    return declared;
}

// A file's values and ranges are held to what the class declared before any
// process sees them: a stored 1e300 or NaN would otherwise reach pixel
// arithmetic. A control's ranges follow the parameter it drives, so only the
// record's own range holds it (damaged numbers were already mended on reading).
void HoldToDeclaredRanges(CGraphNode& node, const std::vector<DeclaredEntry>& declared)
{
    if (node.m_isControl)
        return;
    CGraphParameter& params = node.GetParams();
    const int count = std::min(params.GetCount(), static_cast<int>(declared.size()));
    for (int i = 0; i < count; ++i) {
        const DeclaredEntry& d = declared[static_cast<size_t>(i)];
        double lo = d.min;
        double hi = d.max;
        node.WidenDeclaredRange(i, &lo, &hi);
        // A class whose own default lies outside its range reads the entry loosely.
        if (!(d.value >= lo && d.value <= hi))
            continue;
        CGraphParamItem entry;
        params.GetEntryCopy(i, &entry);
        double min = std::max(entry.min, lo);
        double max = std::min(entry.max, hi);
        if (min > max) {
            min = lo;
            max = hi;
        }
        params.SetRange(i, min, max);
        params.SetValue(i, entry.value);
        if (ParamKindIs(entry.kind, kKindExtraTravels) && d.extra >= lo && d.extra <= hi)
            params.SetExtra(i, std::clamp(entry.extra, lo, hi));
    }
}

} // namespace

void CGraphNode::WidenDeclaredRange(int, double*, double*) const {}


void CGraphNode::Serialize(CArchive& ar, int idOffset, int xOffset, int yOffset, int dropInput1, int dropInput2,
                           int mode)
{
    if (ar.IsStoring()) {
        const auto input = [idOffset](int id, int drop) {
            const int stored = Shift(id, -idOffset);
            return drop || stored < 0 ? 0 : stored;
        };
        ar << Shift(m_id, -idOffset) << m_typeId << Shift(m_x, -xOffset) << Shift(m_y, -yOffset) << m_width
           << m_height << m_showCaption << m_name << m_description << m_icon << m_isUtility << m_isControl << m_aux
           << m_value << m_storedOption << m_numInputs << m_numOutputs << m_keepPreview << mode << m_curveCount;
        if (m_curveCount > 0)
            SerializeCurve(ar, m_curveX, m_curveY, m_curveTable);
        if (mode == 0 && m_keepPreview) {
            const int hasPreview = m_preview.IsValid() ? 1 : 0;
            ar << hasPreview;
            if (hasPreview)
                SerializeImageRecord(ar, m_preview);
        }
        ar << input(m_input1, dropInput1) << input(m_input2, dropInput2);
        m_params.Serialize(ar);
        ar << m_color << m_useTotal << m_number << m_groupId << m_collapsed << m_hidden << m_pinSide
           << m_noHighlight << m_ws1 << m_ws2 << m_deviceItem << m_ws3 << m_ws4 << m_previewOnly << m_isPin
           << m_collapsedSide << m_showInDevices << m_notProcessed;
        SerializeExtra(ar, mode);
        ar << kMoreFollows << m_bypass << kMoreFollows << m_color2 << m_linkStyle;
        return;
    }

    int storedMode = 0;
    ar >> m_id >> m_typeId >> m_x >> m_y >> m_width >> m_height >> m_showCaption >> m_name >> m_description >>
        m_icon >> m_isUtility;
    m_dirty = 0;
    ar >> m_isControl >> m_aux >> m_value;
    m_savedValue = m_value;
    ar >> m_storedOption >> m_numInputs >> m_numOutputs >> m_keepPreview >> storedMode >> m_curveCount;
    m_id = Shift(m_id, idOffset);
    m_x = Shift(m_x, xOffset);
    m_y = Shift(m_y, yOffset);
    if (m_curveCount > 0)
        SerializeCurve(ar, m_curveX, m_curveY, m_curveTable);
    if (storedMode == 0 && m_keepPreview) {
        int hasPreview = 0;
        ar >> hasPreview;
        if (hasPreview)
            SerializeImageRecord(ar, m_preview);
    }
    ar >> m_input1 >> m_input2;
    if (m_input1 > 0)
        m_input1 = Shift(m_input1, idOffset);
    if (m_input2 > 0)
        m_input2 = Shift(m_input2, idOffset);
    const std::vector<DeclaredEntry> declared = DeclaredEntries(m_params);
    m_params.Serialize(ar);
    HoldToDeclaredRanges(*this, declared);
    ar >> m_color;
    m_useCount = 0;
    ar >> m_useTotal >> m_number >> m_groupId >> m_collapsed >> m_hidden >> m_pinSide >> m_noHighlight >> m_ws1 >>
        m_ws2 >> m_deviceItem >> m_ws3 >> m_ws4 >> m_previewOnly >> m_isPin >> m_collapsedSide >> m_showInDevices >>
        m_notProcessed;
    SerializeExtra(ar, mode);
    int marker = 0;
    ar >> marker;
    if (marker == kMoreFollows) {
        ar >> m_bypass >> marker;
        if (marker == kMoreFollows) {
            int linkStyle = 0;
            ar >> m_color2 >> linkStyle;
            if (linkStyle > 0)
                m_linkStyle = linkStyle;
        }
    }
    ReloadPlugin();
}

} // namespace torvane
