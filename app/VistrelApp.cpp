/*
 * Builds the single application object, routes its menu commands and answers the lower layers'
 * requests for textures, frame files and library files. The lookups hold no logic of their own:
 * they pass their arguments on to m_TextureBank, m_FBFCache or the free library functions. The
 * destructor withdraws the installed services before those members go.
 */
#include "app/VistrelApp.h"

#include "animation/LibraryFolders.h"
#include "app/AboutDlg.h"
#include "app/Resource.h"
#include "app/StartupHooks.h"
#include "effects/FilterFactoryDlg.h"
#include "platform/desktop/Clipboard.h"
#include "platform/windowing/FrameWnd.h"
#include "view/AEPlugin.h"

CVistrelApp* GetVistrelApp()
{
    // Built on the first call and destroyed at program exit; every call answers the same address.
    static CVistrelApp app;
    return &app;
}

// Entries that name CWinApp run the framework's handler directly. The recent-file entry covers a
// range of ids with one handler, which receives the id to tell which file was chosen.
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
    m_ObjectClipboardFormat = RegisterClipboardFormat(u"KORVELLINE");
    // Windows gives the same number to every program that registers the same name, so these
    // formats can be exchanged between processes.
    m_PngClipboardFormat = RegisterClipboardFormat(u"PNG");
}

// Members are destroyed after this body has run, so the texture bank and frame cache still exist
// while the services are being removed.
CVistrelApp::~CVistrelApp()
{
    // Nothing below may reach the application once it is gone.
    RemoveProgramServices();
}

bool CVistrelApp::CompressImages() const
{
    return m_bCompressImages != 0;
}

const BYTE* CVistrelApp::FindTexture(const CString& name, int* width, int* height, LPCTSTR kind)
{
    return m_TextureBank.FindTexture(name, width, height, kind);
}

const BYTE* CVistrelApp::AddTexture(const CString& path, int* width, int* height, LPCTSTR kind, int keepFullPath)
{
    return m_TextureBank.AddTexture(path, width, height, kind, keepFullPath);
}

CString CVistrelApp::FindLibraryFile(int libraryKind, const CString& fileName)
{
    // Passing true demands an existing file; with false the answer would be the user copy's path
    // even if nothing is there.
    return GetLibraryFilePath(libraryKind, fileName, true);
}

int CVistrelApp::AddFrameFile(const CString& path)
{
    return m_FBFCache.AddFile(path);
}

bool CVistrelApp::GetFrameFileInfo(int id, int& width, int& height, int& frameCount, int& frameRate)
{
    return m_FBFCache.GetInfo(id, width, height, frameCount, frameRate);
}

const BYTE* CVistrelApp::GetFrameFilePicture(int id, int frame, int& width, int& height, int& bytesPerPixel,
                                             bool loop, bool reverse)
{
    return m_FBFCache.GetFrame(id, frame, width, height, bytesPerPixel, loop, reverse);
}

int CVistrelApp::RunTweakDialog(CDrawObject* object)
{
    return RunFilterFactoryDialog(object);
}

CString CVistrelApp::GetLibraryFolderName(int kind)
{
    return LibraryFolderName(kind);
}

CString CVistrelApp::GetLibraryFilePath(int kind, const CString& fileName, bool existing) const
{
    return LibraryFilePath(kind, fileName, existing);
}

// The leading :: in the body selects the free function of the same name; without it this method
// would call itself without end.
void CVistrelApp::ListLibraryFiles(const CString& section, const CString& extension, CStringArray& files) const
{
    ::ListLibraryFiles(section, extension, files);
}

int CVistrelApp::ReinstallFactoryItems(const CString& section, const CString& extension) const
{
    return ReinstallLibraryFactoryItems(section, extension);
}

void CVistrelApp::OnAppAbout()
{
    // Owned by the main window, which stays disabled until the modal dialog ends.
    CAboutDlg dialog(m_pMainWnd);
    dialog.DoModal();
}
