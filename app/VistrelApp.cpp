#include "app/VistrelApp.h"

#include "platform/framework/Paths.h"

CVistrelApp* GetVistrelApp()
{
    static CVistrelApp app;
    return &app;
}

CVistrelApp::CVistrelApp()
{
    SetImageStoreHost(this);
}

CVistrelApp::~CVistrelApp()
{
    SetImageStoreHost(nullptr);
}

bool CVistrelApp::CompressImages() const
{
    return m_bCompressImages != 0;
}

CString CVistrelApp::GetLibraryFolderName(int kind)
{
    static const char16_t* const folders[] = {u"Textures", u"Transp", u"Styles",   u"Objects",
                                              u"Swatches", u"Surface", u"Bumpmap", u"Colormap",
                                              u"NPR",      u"FBFcache", u"Textures", u"Temp"};
    return CString(kind >= 0 && kind < 12 ? folders[kind] : u"Textures");
}

CString CVistrelApp::GetLibraryFilePath(int kind, const CString& fileName, bool existing) const
{
    const CString folder = GetLibraryFolderName(kind);
    const CString user = VsJoinPath(VsJoinPath(VsJoinPath(VsUserDocumentsFolder(), u"Vistrel5"), folder), fileName);
    if (!existing) return user;
    if (VsFileExists(user)) return user;
    return VsFindFileNoCase(VsJoinPath(VsProgramFolder(), folder), fileName);
}

void CVistrelApp::ClearMissingTextures()
{
    m_MissingTextures.RemoveAll();
    m_MissingTranspTextures.RemoveAll();
}
