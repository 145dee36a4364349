#include "engine/nodes/GraphFilm.h"

#include "engine/NodeTypes.h"
#include "platform/framework/Archive.h"

namespace torvane {

CGraphFilm::CGraphFilm()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Film Simulation";
}

void CGraphFilm::SerializeExtra(CArchive& ar, int)
{
    if (ar.IsStoring())
        ar << m_presetFile;
    else
        ar >> m_presetFile;
}

} // namespace torvane
