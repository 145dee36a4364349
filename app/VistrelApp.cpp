#include "app/VistrelApp.h"

#include "app/AboutDlg.h"
#include "app/AEPlugin.h"
#include "app/Resource.h"
#include "library/UserDiffData.h"
#include "platform/desktop/Clipboard.h"
#include "platform/windowing/FrameWnd.h"

CVistrelApp* GetVistrelApp()
{
    static CVistrelApp app;
    return &app;
}

BEGIN_MESSAGE_MAP(CVistrelApp, CWinApp)
    ON_COMMAND(ID_SECOND_START_NEW, &CVistrelApp::OnNewFromShare)
    ON_COMMAND(ID_SECOND_START_OPEN, &CVistrelApp::OnOpenFromShare)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CVistrelApp::OnOpenProject)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CVistrelApp::OnOpenRecentProject)
    ON_COMMAND(ID_HELP_PDF, &CVistrelApp::OnHelp)
    ON_COMMAND(ID_COLOR_PICK, &CVistrelApp::OnColorPick)
    ON_UPDATE_COMMAND_UI(ID_COLOR_PICK, &CVistrelApp::OnUpdateColorPick)
    ON_COMMAND(ID_RELOAD_FONT_LIST, &CVistrelApp::ClearFontCache)
    ON_COMMAND(ID_AUTO_RESIZE_BITMAP_LAYER, &CVistrelApp::OnAutoResizeBitmapLayer)
    ON_UPDATE_COMMAND_UI(ID_AUTO_RESIZE_BITMAP_LAYER, &CVistrelApp::OnUpdateAutoResizeBitmapLayer)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
    ON_COMMAND(ID_APP_ABOUT, &CVistrelApp::OnAppAbout)
    ON_COMMAND(ID_FILE_CLOSE_ALL, &CVistrelApp::OnCloseAll)
END_MESSAGE_MAP()

CVistrelApp::CVistrelApp() : CWinApp(u"Vistrel")
{
    // The blend table (ProductTable) is a constant table built with the program.
    SetImageStoreHost(this);
    m_ObjectClipboardFormat = RegisterClipboardFormat(u"KORVELLINE");
    m_PngClipboardFormat = RegisterClipboardFormat(u"PNG");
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
    CUserDiffData store(u"Vistrel5", GetLibraryFolderName(kind));
    return existing ? store.FindFile(fileName) : store.GetUserFilePath(fileName);
}

void CVistrelApp::ListLibraryFiles(const CString& section, const CString& extension, CStringArray& files) const
{
    CUserDiffData(u"Vistrel5", section).ListItems(extension, files, CString(), TRUE, TRUE);
}

int CVistrelApp::ReinstallFactoryItems(const CString& section, const CString& extension) const
{
    return CUserDiffData(u"Vistrel5", section).ReinstallFactoryItems(extension, u"tmb");
}

void CVistrelApp::OnAppAbout()
{
    CAboutDlg dialog(m_pMainWnd);
    dialog.DoModal();
}
