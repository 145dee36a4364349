// The group record: id, name, mask flag, black box and device box, the
// twelve parameters, the face plate, the mask node and channel, and two
// reserved ints behind a "more follows" marker.

#include "engine/GraphGroup.h"

#include "engine/ImageRecord.h"
#include "platform/framework/Archive.h"

namespace torvane {

void CGraphGroup::Serialize(CArchive& ar, int mode)
{
    (void)mode;
    if (ar.IsStoring()) {
        ar << m_id << m_name << m_isMask << m_minimised << m_deviceBox;
        m_params.Serialize(ar);
        const int hasFacePlate = m_facePlate.IsValid() ? 1 : 0;
        ar << hasFacePlate;
        if (hasFacePlate)
            SerializeImageRecord(ar, m_facePlate);
        ar << m_reservedA << m_maskNodeId << m_maskChannel << 1 << m_reservedB << 0;
        return;
    }

    ar >> m_id >> m_name >> m_isMask >> m_minimised >> m_deviceBox;
    m_params.Serialize(ar);
    int hasFacePlate = 0;
    ar >> hasFacePlate;
    if (hasFacePlate == 1)
        SerializeImageRecord(ar, m_facePlate);
    int more = 0;
    ar >> m_reservedA >> m_maskNodeId >> m_maskChannel >> more;
    if (more > 0) {
        int end = 0;
        ar >> m_reservedB >> end;
    }
    ShowMaskEntries();
}

} // namespace torvane
