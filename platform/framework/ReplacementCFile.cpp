/*
 * Lends the descriptor of a replacement file to the CFile base for writing, and takes it back
 * before that file is committed or dropped.
 */
#include "platform/framework/ReplacementCFile.h"

CReplacementCFile::~CReplacementCFile()
{
    m_fd = -1;  // the replacement owns the descriptor
}

BOOL CReplacementCFile::Create(LPCTSTR target)
{
    // Drops an earlier uncommitted file first, so one object can serve several targets in turn.
    Close();
    const CString path(target);
    m_replacement = std::make_unique<CReplacementFile>(path.ToUtf8());
    FILE* file = m_replacement->Open();
    if (!file) {
        m_replacement.reset();
        return FALSE;
    }
    m_fd = fileno(file);
    m_path = path;
    return TRUE;
}

bool CReplacementCFile::Commit()
{
    // Cleared first, since committing closes the descriptor.
    m_fd = -1;
    const bool done = m_replacement && m_replacement->Commit();
    // After a failed commit this deletes the temporary file.
    m_replacement.reset();
    return done;
}

void CReplacementCFile::Close()
{
    m_fd = -1;
    m_replacement.reset();
}
