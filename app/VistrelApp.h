#pragma once
// The application object: the program's CWinApp and its store of shared
// state. VistrelApp.cpp holds construction and the library lookups,
// VistrelAppStartup.cpp the command line, the single instance, InitInstance,
// the exit and the failure policy, VistrelAppSettings.cpp the settings table,
// the saved-captures list, the drag-out clean-up, the missing-texture report
// and the print and tablet settings. The image and drawing classes reach it
// as the image store's host, the drawing objects' texture source, the
// controls' resources, the PDF page store, the library section holder, the
// document's application, the document's program state and the view's
// application.

#include "animation/FBFCache.h"
#include "app/Resource.h"
#include "controls/ControlResourceServices.h"
#include "controls/FontObj.h"
#include "document/DocumentApplicationServices.h"
#include "document/ProgramStateServices.h"
#include "exchange/PdfPageServices.h"
#include "library/LibrarySectionServices.h"
#include "library/TextureBank.h"
#include "objects/TextureServices.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/framework/Collections.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/windowing/WinApp.h"
#include "raster/DIBSection.h"
#include "raster/ImageStoreServices.h"
#include "raster/ProductTable.h"
#include "view/ViewApplicationServices.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class CAEPlugin;
class CDrawObject;
class CException;
class CView;

// The name the running instance is known by.
inline constexpr const char16_t* kSingleInstanceName = u"VHYKDNIxmu";
// The start of the main window's title, which the window manager shows.
inline constexpr const char16_t* kMainWindowTitle = u"Vistrel ZEN";

// The command line cut into its parts: a path, optionally "|" the caller's
// window and "@" the package id.
struct CommandLineParts {
    CString path;
    int64_t callerWnd = 0;
    int32_t packageId = 0;
};
CommandLineParts SplitCommandLine(const CString& line);

// What a second start hands to the running instance: the command (0 only
// raises it) and the mailbox; ok is false when the request cannot be
// handed over whole (a path longer than the mailbox holds), error then says why.
struct SecondStartRequest {
    bool ok = true;
    UINT command = 0;
    CSingleInstance::Mailbox mailbox{};
    CString error;
};
// A relative path is taken from currentFolder, so the running instance,
// which has its own current folder, opens the same file.
SecondStartRequest MakeSecondStartRequest(const CommandLineParts& parts, const CString& currentFolder);

// Where Color Pick hands its colour besides the status bar: the Options pane.
class IPickedColorServices {
public:
    virtual ~IPickedColorServices() = default;
    virtual void ApplyPickedColor(COLORREF colour) = 0;
};

class CVistrelApp : public CWinApp,
                    public IImageStoreServices,
                    public IImageCompressionServices,
                    public ITextureServices,
                    public IControlResourceServices,
                    public IPdfPageServices,
                    public ILibrarySectionServices,
                    public IDocumentApplicationServices,
                    public IViewApplicationServices,
                    public IProgramStateServices {
public:
    CVistrelApp();
    ~CVistrelApp() override;
    CVistrelApp(const CVistrelApp&) = delete;
    CVistrelApp& operator=(const CVistrelApp&) = delete;

    bool CompressImages() const override;
    void SetCompressImages(bool compress) override { m_bCompressImages = compress ? 1 : 0; }

    // The texture source: m_TextureBank, the library folders, the missing
    // lists and m_FBFCache (VistrelApp.cpp).
    const BYTE* FindTexture(const CString& name, int* width, int* height, LPCTSTR kind) override;
    const BYTE* AddTexture(const CString& path, int* width, int* height, LPCTSTR kind, int keepFullPath) override;
    CString FindLibraryFile(int libraryKind, const CString& fileName) override;
    CStringList& MissingTextures() override { return m_MissingTextures; }
    CStringList& MissingTransparencyTextures() override { return m_MissingTranspTextures; }
    int AddFrameFile(const CString& path) override;
    bool GetFrameFileInfo(int id, int& width, int& height, int& frameCount, int& frameRate) override;
    const BYTE* GetFrameFilePicture(int id, int frame, int& width, int& height, int& bytesPerPixel, bool loop,
                                    bool reverse) override;
    // The controls' resources: m_mapFonts and LoadExternalBitmap.
    FontTable& SharedFontTable() override { return m_mapFonts; }
    // The PDF page store: m_PdfPages and m_PdfPageCounter.
    CStringArray& PdfPages() override { return m_PdfPages; }
    int& PdfPageCounter() override { return m_PdfPageCounter; }
    // The library section holder: m_strObjectLibrarySection.
    CString& ObjectLibrarySection() override { return m_strObjectLibrarySection; }
    // The document's application: m_bSendClipboard, m_RecentCaptures, the
    // texture bank's count, LoadImageFile and RunPrintOptions.
    bool SendsCapturesToClipboard() override { return m_bSendClipboard != 0; }
    CStringList& RecentCaptures() override { return m_RecentCaptures; }
    int TextureCount() override { return m_TextureBank.GetCount(); }
    bool AskAndLoadImage(CDIBSection& target) override { return LoadImageFile(&target, 0, CString()) == 1; }
    void AskPrintOptions(int width, int height, CDIBSection& drawing) override
    {
        RunPrintOptions(width, height, &drawing);
    }
    // The view's application: the capture flags, the start page's texts, the
    // print settings, the picked colour, m_TextureBank, m_FBFCache, the
    // picture and package of the next new document (VistrelAppSettings.cpp);
    // the picker, the zoom boxes, the keys and the missing-texture report
    // are the members of those names below.
    bool RestoresWindowAfterCapture() override { return m_bAutoRestore != 0; }
    bool TellsOfCapturedText() override { return m_bShowText != 0; }
    bool SavesCapturesToDisk() override { return m_bSendDisk != 0; }
    int StartPageHelp() override { return m_bShowHelp; }
    CString HotKeyText(int index) override;
    bool ReadPrintSize(PrintSizeChoice& choice) override;
    COLORREF LastPickedColor() override { return m_crLastPick; }
    CPoint LastPickedPoint() override { return m_ptLastPick; }
    CString AddPastedTexture(const BYTE* pixels, int width, int height) override;
    CFBFCache& FrameCache() override { return m_FBFCache; }
    CDIBSection* NextDocumentPicture() override { return &m_dibNewDocument; }
    void OpenNewDocument() override { OnFileNew(); }
    void EditPackageInNewDocument(CView& parent, CDrawObject& package) override;
    // The document's program state: m_TextureBank, m_strProjectHeader,
    // m_bProjectPreview, m_nFreeform, m_nTablet, m_bShowText and the next
    // document's hand-over (m_nCallerWnd ... m_dibNewDocument).
    CTextureBank& TextureBank() override { return m_TextureBank; }
    CString ProjectHeader() override { return m_strProjectHeader; }
    bool ProjectCarriesPreview() override { return m_bProjectPreview != 0; }
    int& FreeformInput() override { return m_nFreeform; }
    int& TabletPressure() override { return m_nTablet; }
    int& ShowsCapturedText() override { return m_bShowText; }
    DocumentHandOver NextDocument() override
    {
        return {m_nCallerWnd, m_nPackageId, m_pPackageParentView, m_pPackageObject, m_dibNewDocument};
    }

    // Start-up and exit (VistrelAppStartup.cpp) ------------------------------------
    BOOL InitInstance() override;
    int ExitInstance() override;
    // Reports a handler's failure: WM_CREATE and WM_PAINT go to the
    // framework's handling, every other message shows 61705 ("Command
    // failed.") for a command from a menu or key, 61704 otherwise.
    LRESULT ProcessWndProcException(CException* e, const MSG* msg) override;
    // The main window's show command from Settings/StartTray, CloseTray and
    // FirstTime; the first start always shows it and writes FirstTime 0, and
    // without a tray to come back from the window is shown too.
    static int StartShowCommand(CProfile& profile, bool trayAvailable);
    // The instance name; tests use one of their own.
    CString m_strInstanceName{kSingleInstanceName};

    // Settings (VistrelAppSettings.cpp) ---------------------------------------------
    // Reads the capture settings and flags of the settings table (step 6 of
    // the start) and the print settings; WriteSettings writes back what the exit writes.
    void ReadSettings();
    void ReadPrintSettings();
    void WriteSettings();
    // load: read "saved.lst" into m_RecentCaptures; else write it. FALSE when the file cannot be opened.
    BOOL LoadSaveCapturesList(BOOL load);
    BOOL IsInSavedList(const CString& path);
    static CString SavedCapturesListPath();
    // Deletes the drag-out pictures ("ddimage*") that the saved captures do not list.
    void CleanDropTemp();
    // The report of textures a loaded project missed; empty when none.
    CString MissingTexturesText() const;
    void ReportMissingTextures() override;
    void ClearMissingTextures() override;
    void SaveTabletSettings();
    // The print options dialog on the print settings (its opener fills it
    // through the runner); on OK the values are kept and written.
    struct PrintOptions {
        int dpi = 96;
        int mode = 0;
        double width = 6.0;
        double height = 4.0;
    };
    typedef std::function<bool(int a, int b, void* document, PrintOptions& options)> PrintOptionsRunner;
    void SetPrintOptionsRunner(PrintOptionsRunner runner) { m_printOptionsRunner = std::move(runner); }
    BOOL RunPrintOptions(int a, int b, void* document);
    // Shows the missing-texture text; the "Warning" dialog unless a runner is set.
    typedef std::function<void(const CString& text)> MissingTexturesRunner;
    void SetMissingTexturesRunner(MissingTexturesRunner runner) { m_missingTexturesRunner = std::move(runner); }
    void SetProjectVersionFromHeader(const CString& header);
    CString GetProjectHeader() const { return m_strProjectHeader; }

    // The colour-tweak dialog on a drawing object's bitmap (RunFilterFactoryDialog):
    // without bitmap pixels nothing opens; after "Apply" the object is rendered again.
    // Answers the dialog's end (0 when it did not open).
    // Kept though nothing calls it: opens the dialog for windows other than the canvas, which opens it itself.
    static int RunTweakDialog(CDrawObject* object);

    // Library lookups (VistrelApp.cpp) ---------------------------------------------
    // Folder name of a library kind inside the data folder "Vistrel5".
    static CString GetLibraryFolderName(int kind);
    // With `existing` set: the user copy of the file when it exists, else the
    // factory copy beside the program, else empty. Without: the user copy's path.
    CString GetLibraryFilePath(int kind, const CString& fileName, bool existing) const;
    // The merged, sorted items of a library section ("Styles\\Texture", ...)
    // with one extension: full paths, user copies overriding, hidden factory items left out.
    void ListLibraryFiles(const CString& section, const CString& extension, CStringArray& files) const;
    // Back to the factory state of a section (thumbnails "tmb" too); the number of files deleted.
    int ReinstallFactoryItems(const CString& section, const CString& extension) const;

    // Library items and image files (VistrelAppImages.cpp) -------------------------
    // The user's copy of a file of a library folder ("Textures", "Styles\\Texture", ...).
    CString GetUserFilePath(const CString& folder, const CString& fileName) const;
    // Asks as the item's origin says (user copy, factory copy) and removes it
    // with its thumbnail; 0 when declined.
    int RemoveLibraryItem(const CString& folder, const CString& itemName) const;
    // The temporary folder; its length.
    // Kept though nothing calls it: the temporary folder with our own fallback when the system names none.
    int GetTempFolder(CString& path) const;
    // The image-open dialog; empty on Cancel. The chosen folder goes to Document/PathImg.
    CString AskImageFile();
    // 1 loaded (alpha kept, cut to m_rcImportCrop), 0 failed or cancelled;
    // -2 SVG, -3 TrueType, -4 frame file: remembered in m_strLastImagePath for
    // the caller to import. An empty path asks for one.
    int LoadImageFile(CDIBSection* store, int unused, const CString& path);
    // A given picture file without dialog or special types.
    BOOL LoadImageIntoDib(const CString& path, CDIBSection* store, int option);
    // No external bitmaps exist: the callers use their own pictures.
    HBITMAP LoadExternalBitmap(const CString& name) const override;

    // Commands and bars (VistrelAppCommands.cpp) -------------------------------------
    // The command of the main window's first accelerator with exactly these
    // modifiers and key; -1 without a main window, table or match.
    int FindAcceleratorCommand(BOOL alt, BOOL ctrl, BOOL shift, UINT key) const override;
    // The zoom as "%d%%" (halves up) in every zoom combo of the command bars,
    // its list entry selected when one says exactly that.
    void SetZoomComboText(double zoom) override;
    // The screen colour picker titled "Add Swatch Object", from the start
    // colour; OK keeps the colour and the screen point (m_crLastPick,
    // m_ptLastPick) and shows the colour in status pane 1. TRUE on OK.
    BOOL PickScreenColor(COLORREF start) override;
    // Command "Reload Font List" too: every cached font goes.
    afx_msg void ClearFontCache();

    // Shared state ---------------------------------------------------------------
    // Image archives write their compressed form while this is 1 (project saves, packages).
    BYTE m_bCompressImages = 0;
    // The first text of every project file.
    CString m_strProjectHeader{u"VUREVOZ5"};
    // Version of the older project file being read.
    int m_nProjectVersion = 2;
    // Project files carry their preview; off while a picture file embeds the project.
    int m_bProjectPreview = 1;
    CStringList m_MissingTextures;
    CStringList m_MissingTranspTextures;
    // The PDF page list: page files in page order and the number of the next one.
    CStringArray m_PdfPages;
    int m_PdfPageCounter = 1;
    // Every texture picture the objects render with, loaded once; project files can carry it.
    CTextureBank m_TextureBank;
    // The saved captures, newest first (the start page lists them; "saved.lst" keeps them).
    CStringList m_RecentCaptures;
    // Frame files of animated textures, one open file and one decoded frame each.
    CFBFCache m_FBFCache;
    // Clipboard formats registered at start: the object transfer record ("KORVELLINE") and PNG bytes ("PNG").
    UINT m_ObjectClipboardFormat = 0;
    UINT m_PngClipboardFormat = 0;

    // The link of the next new document to the program that asked for it.
    int64_t m_nCallerWnd = 0;
    int32_t m_nPackageId = 0;
    // The path of the command line: kept, not opened.
    CString m_strShellPath;
    // A package object to edit in the next new document, with its view.
    CView* m_pPackageParentView = nullptr;
    CDrawObject* m_pPackageObject = nullptr;
    // The picture the next new document takes as its first bitmap object.
    CDIBSection m_dibNewDocument;

    // Capture settings and flags (the settings table).
    int m_bAutoRestore = 1;
    int m_bSendClipboard = 1;
    int m_bSendDisk = 0;
    int m_bDrag = 1;
    CString m_strDiskFilename;
    int m_bShowHelp = 1;
    int m_bShowText = 1;
    CString m_strHotKeyText[5];
    CRect m_rcLastCapture;
    int m_nFreeform = 0;
    int m_nTablet = 0;
    int m_nPrintDpi = 96;
    int m_nPrintMode = 0;
    double m_dPrintWidth = 6.0;
    double m_dPrintHeight = 4.0;
    CString m_strLibrarySelection;
    COLORREF m_crLastPick = 0;
    // The Options pane while it exists (it sets and clears this).
    IPickedColorServices* m_pPickedColorTarget = nullptr;
    CPoint m_ptLastPick;
    CString m_strLastImagePath;
    // The object library pane's section ("Objects\\Arrows", "Objects\\User", "Objects\\Misc"):
    // the folder the view's library commands write to.
    CString m_strObjectLibrarySection{u"Objects\\Arrows"};
    // Crop of an imported page in percent of width and height.
    CRect m_rcImportCrop{0, 0, 100, 100};
    BYTE m_bAutoResizeBitmapLayer = 1;
    // The font table the font lists share: face name to its kind, filled
    // once by the first list that needs it.
    FontTable m_mapFonts;
    // The main window's show command the start chose.
    int m_nStartShowCommand = 1;
    // The Extras tools, listed by InitInstance once the string table (which
    // may name them) exists; null before.
    std::unique_ptr<CAEPlugin> m_pExtras;

protected:
    afx_msg void OnNewFromShare();
    afx_msg void OnOpenFromShare();
    afx_msg void OnAppAbout();
    // Close All (VistrelAppCommands.cpp): the save question for each modified document first.
    afx_msg void OnCloseAll();
    // Open Project...: starts in Load/Path, else "Samples" beside the program, else the documents folder.
    afx_msg void OnOpenProject();
    afx_msg BOOL OnOpenRecentProject(UINT id);
    // Help: "VistrelZEN.pdf" beside the program.
    afx_msg void OnHelp();
    // Color Pick: the picked colour goes to the Options pane, the active
    // view's colour wheel (and its objects) and the status bar.
    afx_msg void OnColorPick();
    // Leaves the command as it stands: always available.
    afx_msg void OnUpdateColorPick(CCmdUI* cmdUI);
    afx_msg void OnAutoResizeBitmapLayer();
    afx_msg void OnUpdateAutoResizeBitmapLayer(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Runs the colour picker from start under a title (empty: its own); the
    // colour on OK, also in m_crLastPick and status pane 1.
    BOOL RunColorPicker(COLORREF start, const CString& title);

    // The second start's road: hands the request over; always FALSE.
    BOOL HandOverToRunningInstance(const CommandLineParts& parts);
    // Takes caller window and package id from the last request.
    void TakeLinkFromRequest();

    std::unique_ptr<CSingleInstance> m_singleInstance;
    PrintOptionsRunner m_printOptionsRunner;
    MissingTexturesRunner m_missingTexturesRunner;
};

// The one application object.
CVistrelApp* GetVistrelApp();
