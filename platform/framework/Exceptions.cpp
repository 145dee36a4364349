/*
 * Turns numeric causes into readable messages, maps errno values to file causes, and throws the
 * framework's exceptions. The file and archive GetErrorMessage overrides pick a text by m_cause
 * through CauseText. The throw helpers allocate with new, and the catcher frees the object with
 * Delete.
 */
#include "platform/framework/Exceptions.h"
#include "platform/framework/Log.h"

#include <cerrno>
#include <cstdio>

void CException::ReportError() const { VsConsoleMessage("%s", GetErrorMessage().ToUtf8().c_str()); }

namespace {

// The text of a cause from its table (an unknown cause reads as the generic
// one, entry 1), naming the file.
template <size_t N>
CString CauseText(const char16_t* const (&texts)[N], int cause, const CString& fileName)
{
    CString text;
    // N comes from the table, so the bound follows its length. With the 8 archive texts, cause 8
    // falls back to entry 1, while cause 7 on a.dat reads "a.dat contains an incorrect schema."
    text.Format(texts[(cause >= 0 && cause < static_cast<int>(N)) ? cause : 1],
                fileName.IsEmpty() ? CString(u"an unnamed file") : fileName);
    return text;
}

} // namespace

CString CFileException::GetErrorMessage() const
{
    // The order must match the enum in CFileException, as the cause is the index: 2, fileNotFound,
    // picks "%s was not found."
    static const char16_t* const texts[] = {
        u"No error occurred.",
        u"An unspecified error occurred while accessing %s.",
        u"%s was not found.",
        u"%s contains an invalid path.",
        u"%s could not be opened because there are too many open files.",
        u"Access to %s was denied.",
        u"An invalid file handle was associated with %s.",
        u"%s could not be removed because it is the current directory.",
        u"%s could not be created because the directory is full.",
        u"Seek failed on %s.",
        u"A hardware I/O error was reported while accessing %s.",
        u"A sharing violation occurred while accessing %s.",
        u"A locking violation occurred while accessing %s.",
        u"Disk full while accessing %s.",
        u"An attempt was made to access %s past its end.",
    };
    return CauseText(texts, m_cause, m_strFileName);
}

int CFileException::OsErrorToCause(int error)
{
    // Several errno values share a cause: EROFS and EISDIR, for example, both become accessDenied.
    // Unlisted values become genericException.
    switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    case ESPIPE: return badSeek;
    default: return genericException;
    }
}

CString CArchiveException::GetErrorMessage() const
{
    // The same rule holds against CArchiveException's enum: a new cause needs its text at the same
    // position.
    static const char16_t* const texts[] = {
        u"No error occurred.",
        u"An unexpected error occurred while reading %s.",
        u"An attempt was made to write to the reading %s.",
        u"An unexpected end of file was found while reading %s.",
        u"An attempt was made to read from the writing %s.",
        u"%s has a bad format.",
        u"%s contained an unexpected object.",
        u"%s contains an incorrect schema.",
    };
    return CauseText(texts, m_cause, m_strFileName);
}

void AfxThrowMemoryException() { throw new CMemoryException(); }
void AfxThrowNotSupportedException() { throw new CNotSupportedException(); }
void AfxThrowArchiveException(int cause, LPCTSTR fileName) { throw new CArchiveException(cause, fileName); }
void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName)
{
    // osError is only stored and does not influence cause; a caller holding an errno value gets
    // the cause from OsErrorToCause.
    throw new CFileException(cause, osError, fileName);
}
