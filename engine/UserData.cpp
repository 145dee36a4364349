/*
 * Builds the paths of a user's folders and files, each step resting on the one before: documents
 * folder, product folder, sub-folder, file.
 */
#include "engine/UserData.h"

#include "platform/framework/Paths.h"

#include <algorithm>
#include <cstdlib>

namespace torvane {

CString CUserData::GetDocumentsFolder() const
{
    CString folder = VsUserDocumentsFolder();
    if (folder.IsEmpty()) {
        const char* home = std::getenv("HOME");
        // Without HOME the result is empty.
        folder = home ? CString::FromUtf8(home) : CString();
    }
    return folder;
}

CString CUserData::GetSubFolder(const CString& sub) const
{
    // The join takes a trailing separator off: never a doubled one.
    const CString product = VsJoinPath(GetDocumentsFolder(), m_product);
    const CString folder = VsJoinPath(product, sub);
    // The parent is made before the folder inside it.
    if (!VsFolderExists(product))
        VsCreateFolders(product);
    if (!VsFolderExists(folder))
        VsCreateFolders(folder);
    return folder;
}

CString CUserData::GetFilePath(const CString& sub, const CString& name) const
{
    const CString file = VsNameOf(name);
    const CString folder = GetSubFolder(sub);
    // The folder has been made by now, even when the name is refused.
    if (file.IsEmpty() || file == u"." || file == u"..")
        return CString();
    return VsJoinPath(folder, file);
}

} // namespace torvane
