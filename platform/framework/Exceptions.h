/*
 * Builds a class tree under CException whose subclasses override GetErrorMessage, so one catch of
 * CException* handles them all. File and archive errors also carry a cause number and a file name,
 * from which the text is made on demand. The Afx functions are the throwing side.
 */
#pragma once
// The framework's exceptions. They are thrown as pointers and released by the
// catcher with Delete(), as the code written for the framework expects:
//   try { ... } catch (CException* e) { e->Delete(); }

#include "platform/framework/String.h"

class CException {
public:
    // Delete runs through a base pointer, so the destructor must be virtual for the CString
    // members of subclasses to be released.
    virtual ~CException() = default;
    // The object must have come from new, and must not be touched after this call.
    void Delete() { delete this; }
    virtual CString GetErrorMessage() const { return CString(u"An unknown error occurred."); }
    virtual void ReportError() const;
};

class CMemoryException : public CException {
public:
    CString GetErrorMessage() const override { return CString(u"Out of memory."); }
};

class CNotSupportedException : public CException {
public:
    CString GetErrorMessage() const override { return CString(u"The operation is not supported."); }
};

class CInvalidArgException : public CException {
public:
    CString GetErrorMessage() const override { return CString(u"Invalid argument."); }
};

class CFileException : public CException {
public:
    // The values index the message table in GetErrorMessage, so inserting one shifts the texts of
    // those after it.
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }
    CString GetErrorMessage() const override;
    // Maps an errno value to a cause.
    static int OsErrorToCause(int error);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none, LPCTSTR fileName = nullptr) : m_cause(cause), m_strFileName(fileName) {}
    CString GetErrorMessage() const override;

    int m_cause;
    CString m_strFileName;
};

// Being noreturn lets a caller end a branch with the call, without a return value.
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR fileName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
