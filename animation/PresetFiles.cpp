/*
 * Turns a preset name into a path in the user folder and runs a caller's callback over that path
 * through an archive, reporting an archive exception as false.
 */
#include "animation/PresetFiles.h"

#include "animation/UserDiffData.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/ReplacementCFile.h"

CString PresetFilePath(LPCTSTR name, bool make)
{
    CUserDiffData data(u"Vistrel5", u"preset");
    const CString folder = make ? data.CreateUserFolder() : data.GetUserFolder();
    if (folder.IsEmpty()) return CString();
    return data.GetUserFilePath(name);
}

bool ReadPresetFile(const CString& path, const std::function<void(CArchive&)>& read)
{
    if (path.IsEmpty()) return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool WritePresetFile(const CString& path, const std::function<void(CArchive&)>& write)
{
    if (path.IsEmpty()) return false;
    CReplacementCFile file;
    if (!file.Create(path)) return false;
    try {
        {
            // The inner scope ends the archive before Commit, and Close flushes the buffered bytes
            // inside the try, so a flush that throws leads to Abort instead of Commit.
            CArchive ar(&file, CArchive::store);
            write(ar);
            ar.Close();
        }
        return file.Commit();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return false;
    }
}
