/*
 * Maps library kinds to folder names and forwards file requests to a CUserDiffData made for that
 * one call, so no state is kept here between calls. Removal adds steps of its own: it asks the
 * user according to the item's origin and then removes the thumbnail as well.
 */
#include "animation/LibraryFolders.h"

#include "animation/UserDiffData.h"
#include "platform/framework/MessageBox.h"

namespace {

const CString kDataFolder = u"Vistrel5";

} // namespace

CString LibraryFolderName(int kind)
{
    static const char16_t* const folders[] = {u"Textures", u"Transp", u"Styles",   u"Objects",
                                              u"Swatches", u"Surface", u"Bumpmap", u"Colormap",
                                              u"NPR",      u"FBFcache", u"Textures", u"Temp"};
    // Index 10 lies inside the table and gives Textures too; the bound 12 must follow the table's
    // length.
    return CString(kind >= 0 && kind < 12 ? folders[kind] : u"Textures");
}

CString LibraryFilePath(int kind, const CString& fileName, bool existing)
{
    CUserDiffData store(kDataFolder, LibraryFolderName(kind));
    return existing ? store.FindFile(fileName) : store.GetUserFilePath(fileName);
}

void ListLibraryFiles(const CString& section, const CString& extension, CStringArray& files)
{
    CUserDiffData(kDataFolder, section).ListItems(extension, files, CString(), TRUE, TRUE);
}

int ReinstallLibraryFactoryItems(const CString& section, const CString& extension)
{
    return CUserDiffData(kDataFolder, section).ReinstallFactoryItems(extension, u"tmb");
}

CString LibraryUserFilePath(const CString& folder, const CString& fileName)
{
    CUserDiffData store(kDataFolder, folder);
    return store.GetUserFilePath(fileName);
}

int RemoveLibraryItem(const CString& folder, const CString& itemName)
{
    CUserDiffData store(kDataFolder, folder);
    // An origin other than 1, 2 or 3 passes both branches, so the item is then removed without a
    // question.
    const int origin = store.GetItemOrigin(itemName);
    if (origin == 1 || origin == 3) {
        if (AfxMessageBox(u"You are about to remove User added item.\nThe file will be deleted.\nContinue?",
                          MB_YESNO) != IDYES)
            return 0;
    } else if (origin == 2) {
        if (AfxMessageBox(u"You are about to remove Factory item.\n\nContinue?", MB_YESNO) != IDYES) return 0;
    }
    const int result = store.RemoveItem(itemName, TRUE);
    const int dot = itemName.ReverseFind(u'.');
    // For "a.b.png" the thumbnail is "a.b.tmb". Its result is dropped, so the return value speaks
    // for the item alone.
    store.RemoveItem((dot >= 0 ? itemName.Left(dot) : itemName) + u".tmb", FALSE);
    return result;
}
