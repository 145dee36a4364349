/*
 * Passes what happens to the node's own parameter list on to the graph master; the handlers keep
 * no state here and skip the forwarding while m_master is null.
 */
#include "engine/nodes/GraphNodfxParams.h"

#include "engine/GraphMaster.h"
#include "engine/NodeTypes.h"
#include "engine/NodfxFile.h"

namespace torvane {

CGraphNodfxParams::CGraphNodfxParams()
{
    ApplyNodeRow(*this, kTypeId);
    m_keywords = u"virtual effect nodfx param params";
    m_description = u"Stores Parameters from project in a group.  It is mostly used for Virtual Effects but it can be "
                    u"also used as a helper to group important controls together.<br>You can edit this object from "
                    u"the menu Virtual Effect or by double-clicking.";
}

void CGraphNodfxParams::SerializeExtra(CArchive& ar, int)
{
    GetParams().SerializePublished(ar);
}

void CGraphNodfxParams::OnGraphLoaded()
{
    if (m_master)
        ExportPublishedParams(*m_master, GetParams());
}

int CGraphNodfxParams::OnButton(int index, int value)
{
    if (m_master)
        m_master->PressPublishedButton(GetParams(), index, value, nullptr);
    // The answer is 1 whether or not there was a master to take the press.
    return 1;
}

int CGraphNodfxParams::OnParamChanged(int index)
{
    if (m_master)
        m_master->ApplyPublishedEntry(GetParams(), index);
    // The answer is 0 in both cases, unlike OnButton's 1.
    return 0;
}

} // namespace torvane
