#include "app/VistrelApp.h"

#include "platform/framework/Paths.h"

namespace {

struct ProductTableData {
    BYTE v[256][256];
};

constexpr ProductTableData MakeProductTable()
{
    ProductTableData t{};
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const double p = a * (b / 255.0);
            t.v[a][b] = static_cast<BYTE>(p > 255 ? 255 : static_cast<int>(p));
        }
    return t;
}

// Built by the compiler, so it is ready before any other static initialiser runs.
constexpr ProductTableData kProductTable = MakeProductTable();

} // namespace

const BYTE (&ProductTable)[256][256] = kProductTable.v;

CVistrelApp* GetVistrelApp()
{
    static CVistrelApp app;
    return &app;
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
