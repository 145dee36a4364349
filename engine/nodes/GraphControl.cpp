/*
 * Gives the workspace controls their shared set-up, the end of a drag and the readings they take
 * from their own parameters, with InitControl storing the group-link index that GetGroupLink reads
 * later.
 */
#include "engine/nodes/GraphControl.h"

#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"

namespace torvane {

void CGraphControl::InitControl(int type, const char16_t* description, int groupLinkParam)
{
    ApplyNodeRow(*this, type);
    m_keywords = u"binding";
    m_description = description;
    m_syncParam = groupLinkParam;
}

int CGraphControl::OnLButtonUp(CPoint, UINT)
{
    const int was = m_dragging;
    m_dragging = 0;
    return was;
}

CString CGraphControl::GetBoundItem() const
{
    const int n = ListIndex(*this, 0);
    return n >= 0 ? GetParamListItem(0, n) : CString();
}

int CGraphControl::GetGroupLink() const
{
    return m_syncParam >= 0 ? ListIndex(*this, m_syncParam) : 0;
}

void CGraphControl::GetValueRange(double* min, double* max, bool* integerStep) const
{
    *min = 0;
    *max = 100;
    *integerStep = false;
    // The outputs already hold 0..100 and no whole steps, so a missing value parameter still
    // leaves them usable.
    if (m_valueParam < 0 || m_valueParam >= GetParamCount())
        return;
    GetParams().GetRange(m_valueParam, min, max);
    *integerStep = GetParamExtra(m_valueParam) == 1;
}

bool CGraphControl::InBand(CPoint point, int from, int bottomMargin) const
{
    // Both edges are excluded: a box at 100 of height 60, with from 20 and margin 10, takes 121 to
    // 149.
    return m_y + from < point.y && point.y < m_y + m_height - bottomMargin;
}

} // namespace torvane
