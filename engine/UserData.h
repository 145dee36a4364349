#pragma once
// The engine's per-user folders: everything it keeps for a user lies in a
// folder named after the product inside the user's documents folder, one
// sub-folder per kind of data ("Textures", "film", "NODFX"). Folders are made
// on first use.

#include "platform/framework/String.h"

namespace torvane {

class CUserData {
public:
    CUserData(const CString& product, int flag) : m_flag(flag), m_product(product) {}
    virtual ~CUserData() = default;

    // $XDG_DOCUMENTS_DIR, else the documents folder the user chose, else
    // ~/Documents; $HOME when none of them can be found.
    CString GetDocumentsFolder() const;
    // documents/product/sub; both folders made when missing.
    CString GetSubFolder(const CString& sub) const;
    // A file of the sub-folder; only the last part of name counts, so a name
    // taken from a file cannot lead out of the folder. Empty for a name that
    // names no file ("", ".", "..").
    CString GetFilePath(const CString& sub, const CString& name) const;

    int m_flag;
    CString m_product;
};

} // namespace torvane
