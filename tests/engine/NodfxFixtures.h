#pragma once
// Effect-graph files made by our own writer, and reading them back, for the
// file-format and embedded-effect tests.

#include "common/ArchiveBytes.h"
#include "engine/GraphMaster.h"
#include "engine/GraphParameter.h"
#include "engine/NodfxFile.h"
#include "engine/script/AngelScriptEngine.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

namespace nodfxtest {

using namespace torvane;

inline Bytes StoreNodfx(CGraphMaster& graph, CGraphParameter& published, NodfxHeader& header, int textures = 0)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        SerializeNodfxFile(ar, graph, published, header, textures);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

inline NodfxLoad LoadNodfx(Bytes bytes, CGraphMaster& graph, CGraphParameter& published, NodfxHeader& header)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    return LoadNodfxFile(file, graph, published, header);
}

inline NodfxLoad LoadNodfx(const Bytes& bytes, CGraphMaster& graph)
{
    CGraphParameter published;
    NodfxHeader header;
    return LoadNodfx(bytes, graph, published, header);
}

inline Bytes StoreNodfx(CGraphMaster& graph)
{
    CGraphParameter published;
    NodfxHeader header;
    return StoreNodfx(graph, published, header);
}

inline void AppendInt(Bytes& bytes, int v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i)));
}

// The script record with the given fields, written field by field and read
// into host as a node record would be.
inline void LoadScriptRecord(CAngelScriptEngine& host, const CString& source, const Bytes& bytecode, int timeout)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << source << static_cast<int>(bytecode.size());
        if (!bytecode.empty())
            ar.Write(bytecode.data(), static_cast<UINT>(bytecode.size()));
        ar << timeout << 0;
    }
    Bytes bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    host.Serialize(ar);
}

} // namespace nodfxtest
