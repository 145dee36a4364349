#include "engine/nodes/GraphSpotLight.h"

#include "engine/NodeTypes.h"
#include "engine/RecordCount.h"
#include "platform/framework/Archive.h"

namespace torvane {

CGraphSpotLight::CGraphSpotLight()
{
    ApplyNodeRow(*this, kTypeId);
    m_keywords = u"spot point spotlight";
}

void CGraphSpotLight::OnCreate()
{
    CLight light;
    light.m_kind = CLight::KindPoint;
    m_lights.push_back(light);
}

void CGraphSpotLight::SerializeExtra(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_lights.size());
        for (CLight& light : m_lights)
            light.Serialize(ar);
        return;
    }
    const int count = ReadRecordCount(ar, kLightRecordBytes);
    if (count != static_cast<int>(m_lights.size()))
        m_lights.assign(static_cast<size_t>(count), CLight());
    for (CLight& light : m_lights)
        light.Serialize(ar);
}

} // namespace torvane
