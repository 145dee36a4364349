#include "engine/nodes/GraphMask.h"

#include "engine/NodeTypes.h"
#include "engine/RecordCount.h"
#include "platform/framework/Archive.h"

#include <cstdint>

namespace torvane {

namespace {

// The stored area is an int32 product, as the writer computes it.
int StoredArea(int width, int height)
{
    return static_cast<int>(static_cast<uint32_t>(width) * static_cast<uint32_t>(height));
}

void Refuse()
{
    AfxThrowArchiveException(CArchiveException::badSchema);
}

} // namespace

CGraphMask::CGraphMask()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Allows you to draw a mask. You can use it as a Mask for Groups with Mask or an alpha channel "
                    u"using Merge Alpha Object.";
}

void CGraphMask::SerializeExtra(CArchive& ar, int mode)
{
    if (mode != 0)
        return;
    if (ar.IsStoring()) {
        if (!HasMask()) {
            ar << 0;
            return;
        }
        ar << kRecordVersion << m_sourceId << m_maskWidth << m_maskHeight << StoredArea(m_maskWidth, m_maskHeight)
           << static_cast<int>(m_gif.size());
        ar.Write(m_gif.data(), static_cast<UINT>(m_gif.size()));
        return;
    }

    int version = 0;
    ar >> version;
    if (version == 0) {
        m_gif.clear();
        m_maskWidth = m_maskHeight = 0;
        return;
    }
    if (version != 1 && version != kRecordVersion)
        Refuse();
    int source = 1;
    if (version == kRecordVersion)
        ar >> source;
    int width = 0;
    int height = 0;
    int area = 0;
    ar >> width >> height >> area;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide || area != StoredArea(width, height))
        Refuse();
    const int length = ReadRecordCount(ar, 1);
    std::vector<BYTE> gif(static_cast<size_t>(length));
    if (length > 0)
        ar.ReadExact(gif.data(), gif.size());
    m_sourceId = source;
    m_maskWidth = width;
    m_maskHeight = height;
    m_gif = std::move(gif);
}

} // namespace torvane
