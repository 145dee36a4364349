/*
 * Keeps a script node's source, bytecode and time-out as plain data, and stores and reads them in
 * one fixed field order.
 */
#include "engine/GraphScriptHolder.h"

#include "engine/RecordCount.h"

namespace torvane {

CGraphScriptHolder::CGraphScriptHolder()
{
    m_name = u"Torvane Script";
    m_description = u"This is a torvane script object that uses c++ compiler";
    m_icon = u"Scriptc";
    m_color = 0x0099FF;
    m_color2 = 0x000000;
    SetNumInputs(1);
    SetNumOutputs(1);
}

void CGraphScriptHolder::SerializeExtra(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar << m_source << static_cast<int>(m_bytecode.size());
        if (!m_bytecode.empty())
            ar.Write(m_bytecode.data(), static_cast<UINT>(m_bytecode.size()));
        ar << m_timeout << 0;
        return;
    }
    ar >> m_source;
    const int size = ReadRecordCount(ar, 1);
    // The bytes go into a local vector and are swapped in once read, so a failed read leaves
    // m_bytecode as it was. Size 0 clears earlier bytes.
    if (size > 0) {
        std::vector<BYTE> bytes(static_cast<size_t>(size));
        ar.ReadExact(bytes.data(), bytes.size());
        m_bytecode.swap(bytes);
    } else {
        m_bytecode.clear();
    }
    int reserved = 0;
    ar >> m_timeout >> reserved;
}

} // namespace torvane
