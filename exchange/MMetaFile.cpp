/*
 * Moves one metafile record in and out of an archive; loaded bytes pass through the same size
 * probe as bytes set directly, and what fails it is dropped.
 */
#include "exchange/MMetaFile.h"

#include "platform/framework/Archive.h"
#include "platform/imaging/KitMetafilePlayer.h"

IMPLEMENT_SERIAL(CMMetaFile, CObject, CMMetaFile::kSchema)

namespace {
constexpr UINT kProbeDpi = 96;
}

bool CMMetaFile::SetMetafileBytes(const BYTE* bytes, size_t size)
{
    m_metafile.clear();
    UINT width = 0, height = 0;
    if (!bytes || size == 0 || kit::EmfSize(bytes, size, kProbeDpi, kProbeDpi, width, height) != 0) return false;
    m_metafile.assign(bytes, bytes + size);
    return true;
}

void CMMetaFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.Write(m_block, kBlockBytes);
        ar << static_cast<UINT>(m_metafile.size());
        if (!m_metafile.empty()) ar.Write(m_metafile.data(), static_cast<UINT>(m_metafile.size()));
        return;
    }
    ar.ReadExact(m_block, kBlockBytes);
    UINT size = 0;
    ar >> size;
    if (size == 0) return;
    ar.CheckCount(size, 1);
    std::vector<BYTE> bytes(size);
    ar.ReadExact(bytes.data(), size);
    // Bytes that fail the probe have still been consumed, so the archive stands at the next record
    // and this object holds no metafile.
    SetMetafileBytes(bytes.data(), bytes.size());
}
