#pragma once
// CMMetaFile: the holder of one enhanced metafile that old project archives
// may name by class ("CMMetaFile", schema 0x80000001). Nothing in the program
// makes or draws one; it exists so that such archives still load. The
// metafile is kept as its bytes (a complete EMF), which the imaging kit's
// metafile player can play.
//
// Record: the 24-byte block, N (uint32, 0 without a metafile), N bytes.

#include "platform/framework/Object.h"
#include "platform/framework/Types.h"

#include <vector>

class CMMetaFile : public CObject {
    DECLARE_SERIAL(CMMetaFile)
public:
    static constexpr int kBlockBytes = 24;
    static constexpr UINT kSchema = 0x80000001;

    CMMetaFile() = default;
    ~CMMetaFile() override = default;
    CMMetaFile(const CMMetaFile&) = delete;
    CMMetaFile& operator=(const CMMetaFile&) = delete;

    // A stored size beyond what the archive still holds raises the archive
    // exception before anything is allocated.
    void Serialize(CArchive& ar) override;

    bool HasMetafile() const { return !m_metafile.empty(); }
    const std::vector<BYTE>& GetMetafileBytes() const { return m_metafile; }
    // Keeps the bytes when they are an enhanced metafile; false (and no
    // metafile) otherwise.
    bool SetMetafileBytes(const BYTE* bytes, size_t size);

    BYTE m_block[kBlockBytes] = {};

private:
    std::vector<BYTE> m_metafile;
};
