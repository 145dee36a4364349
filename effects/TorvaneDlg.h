#pragma once
// The effect-graph dialog: lists the effect files of its category with their
// thumbnails, loads the chosen one into the engine, shows the engine's
// parameter panel, previews the effect on a fitted copy of the picture after
// every choice and change, runs it on the full picture on the engine's
// worker with progress and abort, imports effect files into the user's
// library and hands an effect to the outside effect editor.
//
// The caller sets the source pixels (32-bit BGRA, bottom row first) and
// size, for shapes also shape mode and the category "TorvaneShape", and runs
// it modally. IDOK: m_output holds the result at the source's size. The
// dialog never writes into the caller's pixels.

#include "controls/PreviewWndSimple.h"
#include "effects/NodfxProcess.h"
#include "library/MultipleSelector.h"
#include "raster/QuickBitmap.h"
#include "raster/QuickBitmap8.h"

#include "platform/windowing/Windowing.h"

#include <map>
#include <string>

class CISImageEx;

class CTorvaneDlg : public CDialogEx {
    DECLARE_DYNAMIC(CTorvaneDlg)
public:
    enum : UINT {
        IDD = 738,
        IDB_PLACEHOLDER = 739,
        IDC_PREVIEW = 1264,
        IDC_EFFECTS = 1265,
        IDC_PANEL = 1266,
        IDC_VERSION = 1267,
        IDC_IMPORT = 1269,
        IDC_STATUS = 1015,
        IDC_EDIT = 1048,
    };
    // The numbers the engine's runs report with.
    enum : UINT { kMsgProgress = 2054, kCmdDone = 2055, kCmdAborted = 2056 };
    // A node asks its run's notify window for an editor or a new run: wParam
    // the node, lParam what (0 edit mask, 3 edit crop, 4 its file changed).
    enum : UINT { kMsgNodeRequest = 2039, kRequestFileChanged = 4 };
    enum : UINT_PTR { kPreviewTimer = 1 };

    explicit CTorvaneDlg(CWnd* parent = nullptr);
    ~CTorvaneDlg() override;

    // The callers' road: the dialog run modally on pixels (shape mode with
    // the category "TorvaneShape"); on IDOK output holds the result at the
    // source's size, else output is untouched.
    static INT_PTR Run(BYTE* pixels, int width, int height, int shapeMode, CQuickBitmap& output, CWnd* parent);

    BOOL SetupImages();
    void FillEffectList();
    // The head of one effect file: its thumbnail and stored name. A file that
    // cannot be opened, has another magic or ends early gives neither, and
    // the answer says why in words for a person; empty when the head reads.
    static CString ReadNodfxHeader(const CString& path, CISImageEx& image, CString& name);
    static CString ReadNodfxHeader(CFile& file, CISImageEx& image, CString& name);
    // Why the effect at a list position cannot be used; empty when it can.
    CString UnreadableReason(int position) const;
    static CString MakeDisplayName(const CString& path);
    CString FindEffectFile(const CString& name);
    void RunPreview();
    void FetchFullResult();

    // ---- set by the caller ----
    BYTE* m_sourceBits = nullptr;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    CString m_category{u"Torvane"};
    int m_shapeMode = 0;

    // ---- state ----
    CQuickBitmap m_source;
    CQuickBitmap8 m_alphaMask;
    CPreviewWndSimple m_preview;
    CMultipleSelector m_effects;
    CNodfxProcess m_engine;
    int m_fullRun = 0;
    int m_showProgress = 0;
    int m_mainWidth = 200;
    int m_mainHeight = 200;
    CQuickBitmap m_output;
    // Previews run so far, and those shown with progress (read by tests and the benchmark).
    int m_previewRuns = 0;
    int m_progressPreviews = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnEngineProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNodeRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void OnProcess();
    void OnEngineDone();
    void OnImport();
    void OnEditEffect();

private:
    // Loads path and, when it loads, redraws the preview with "Calculating".
    BOOL LoadEffect(const CString& path);
    // The list rebuilt after Import or Edit with path's effect selected;
    // TRUE when that effect loaded.
    BOOL RefillAndSelect(const CString& name);
    // A run the engine refused to start (its 300 ms rule): once more after
    // the rest of the pause, else back to idle.
    void RetryRefusedStart();
    void EndFullRunState();
    // A file that did not load: marked in the list (with its factory
    // namesake listed beside it), the panel and preview emptied, the reason shown.
    void ShowUnreadable(const CString& path, const CString& reason);
    // Adds path to the list, marked when it cannot be read; false when marked.
    bool AddEffectItem(const CString& path, const CISImageEx& placeholder);
    BOOL m_effectLoaded = FALSE;
    // Files found unreadable while the dialog is open, with the reason.
    std::map<std::u16string, CString> m_unreadable;
    BOOL m_aborting = FALSE;
};

// The placeholder thumbnail of the effect list (bitmap 739), our own picture.
void RegisterTorvanePlaceholderBitmap();
