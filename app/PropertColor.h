#pragma once
// CPropertColor: the "Options" pane's after-capture settings (dialog 134).
// It is bound to one document and one view at a time: its controls write
// into that document's capture settings and into the application's capture
// flags, most of them rerun the document's after-capture chain at once, and
// it keeps named presets of its choices in "presets.lib". In edit mode it
// shows only the mode button and "Show GUI After Capture".
//
// Sources by concern: PropertColor.cpp (template, binding, loading from and
// applying to the document, the mode, the picked colour, the pane's window),
// PropertColorEvents.cpp (what each control does), PropertColorPresets.cpp
// (the preset list and its file).

#include "app/CapturePreset.h"
#include "app/VistrelApp.h"
#include "controls/SliderControl.h"
#include "controls/SliderEx.h"
#include "platform/uikit/HeadStatic.h"
#include "platform/windowing/Windowing.h"
#include "view/OptionsPaneServices.h"

#include <memory>
#include <vector>

class CDrawObject;
class CVistrelDoc;

class CPropertColor : public CDialog, public IPickedColorServices, public IOptionsPaneServices {
public:
    enum : UINT {
        IDD = 134,
        IDC_RESTORE = 1000,
        IDC_SEND_CLIPBOARD = 1001,
        IDC_SEND_DISK = 1002,
        IDC_EDIT_MODE = 1003,
        IDC_BROWSE_FILE = 1004,
        IDC_FILENAME = 1005,
        IDC_SHADOW = 1006,
        IDC_BORDER = 1007,
        IDC_BUTTONIZE = 1008,
        IDC_FEATHER = 1009,
        IDC_SHARPEN_SLIDER = 1011,
        IDC_CRISP_SLIDER = 1012,
        IDC_SAVE_NOW = 1013,
        IDC_PHOTO_FILTERS = 1015,
        IDC_AUTOCROP = 1016,
        IDC_RESIZE_A = 1017,
        IDC_RESIZE_B = 1018,
        IDC_RESIZE_C = 1019,
        IDC_PRESETS = 1020,
        IDC_ADD_PRESET = 1021,
        IDC_REMOVE_PRESET = 1022,
        IDC_PHOTO_FILTERS_EDIT = 1023,
        IDC_RESIZE_A_EDIT = 1060,
        IDC_RESIZE_B_EDIT = 1061,
        IDC_RESIZE_C_EDIT = 1062,
        IDC_DRAG = 21807,
        IDC_SHARPEN = 21815,
        IDC_CRISP = 21816,
        // The six group headers, "Vistrel" to "Misc".
        IDC_HEAD_FIRST = 21820,
        // The pictures beside border, shadow, buttonize, feather and auto-crop.
        IDC_PICTURE_FIRST = 21830,
        // The slider buttons of variants A, B and C.
        IDC_PERCENT_A = 21840,
        IDC_PERCENT_B = 21841,
        IDC_PERCENT_C = 21842,
    };
    static constexpr int kHeads = 6;
    static constexpr int kPictures = 5;

    CPropertColor();
    ~CPropertColor() override;

    // Makes the pane's dialog as a child of parent.
    BOOL Create(CWnd* parent);

    // ---- what the view, the document and the application call ----
    // Remembers the view; a document other than the attached one is attached
    // and the controls are reloaded from it. Null lets go of both.
    void SetDocument(CView* view, CVistrelDoc* document) override;
    void SetCurrentObject(CDrawObject* object) override;
    // Shows or hides the after-capture controls after the document's mode.
    void SyncEditMode() override;
    // In the edit look the pane takes no more of its column than its
    // content, the pane under it the rest.
    void FitPaneToContent();
    void LoadFromDocument();
    void ApplyToDocument(BOOL reprocess);
    void UpdateResizeLabels();
    void SyncResizePercents() override;
    // The screen colour picker's colour: the canvas colour behind the capture
    // in capture mode, the fill of the current or selected objects in edit mode.
    void ApplyPickedColor(COLORREF colour) override;
    // Reads "presets.lib" into the list (load) or writes the list; 1 when the file was processed.
    int LoadSavePresets(BOOL load);
    // The view or document goes away: the pane lets it go when it is the attached one.
    void ForgetView(CView* view) override;
    void ForgetDocument(CVistrelDoc* document);

    // The attached document and view while both still exist; null otherwise.
    CVistrelDoc* GetAttachedDocument() const;
    CView* GetAttachedView() const;
    CDrawObject* GetCurrentObject() const;
    // The presets of the list after "--Select Preset--", in its order.
    const std::vector<std::unique_ptr<CapturePreset>>& Presets() const { return m_presets; }

    // The path an automatic save takes from the name chosen in the file dialog.
    static CString AutoSavePathFor(const CString& chosen);
    // The caption of a resize variant's check box.
    static CString ResizeCaption(int type, int percent, int width, int height);

    // The check boxes and the file name, as the controls show them.
    int m_bRestore = 1;
    int m_bSendClipboard = 1;
    int m_bSendDisk = 0;
    int m_bDrag = 1;
    int m_bBorder = 0;
    int m_bShadow = 0;
    int m_bButtonize = 0;
    int m_bFeather = 0;
    int m_bAutoCrop = 0;
    int m_bSharpen = 0;
    int m_bCrisp = 0;
    int m_bResizeA = 0;
    int m_bResizeB = 0;
    int m_bResizeC = 0;
    int m_bPhotoFilters = 0;
    CString m_strFileName;

    CHeadStatic m_heads[kHeads];
    CSliderEx m_sliderSharpen;
    CSliderEx m_sliderCrisp;
    CSliderControl m_percentA;
    CSliderControl m_percentB;
    CSliderControl m_percentC;
    COXBitmapButton m_btnSaveNow;
    COXBitmapButton m_btnAddPreset;
    COXBitmapButton m_btnRemovePreset;
    COXBitmapButton m_pictures[kPictures];

    // Shortcut keys go on to the active canvas view; the fields keep the others.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // A pane's dialog stays: Enter and Escape close nothing.
    void OnOK() override {}
    void OnCancel() override {}

    // ---- PropertColorEvents.cpp ----
    afx_msg void OnEffect();
    afx_msg void OnPicture(UINT id);
    afx_msg void OnApplicationFlag();
    afx_msg void OnSendDisk();
    afx_msg void OnResize(UINT id);
    afx_msg void OnResizeSettings(UINT id);
    afx_msg LRESULT OnSliderPopupEnd(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnPhotoFilterSettings();
    afx_msg void OnBrowseFile();
    afx_msg void OnSaveNow();
    afx_msg void OnEditMode();
    // ---- PropertColorPresets.cpp ----
    afx_msg void OnAddPreset();
    afx_msg void OnRemovePreset();
    afx_msg void OnPresetChosen();
    DECLARE_MESSAGE_MAP()

private:
    // Document and application values into the members, and back.
    void TakeFromDocument(const CVistrelDoc& doc);
    void GiveToDocument(CVistrelDoc& doc) const;
    // Shows and enables the slider buttons, sliders and "..." buttons after the check boxes.
    void UpdateEnabling(const CVistrelDoc& doc);
    void ShowAutoSaveControls();
    // The application's automatic-save path from the settings, its name into the box's member.
    void ReadAutoSaveName();
    // What follows the last separator ('\\' or '/').
    static CString FileNamePart(const CString& path);
    void ShowAfterCaptureControls(bool show);
    // The dialog as tall as what it shows, so the pane scrolls no further than that.
    void FitHeightToShownControls(bool afterCaptureShown);
    // Reruns the chain for the attached view and refreshes the view's scroll sizes.
    void Reprocess(CVistrelDoc& doc);
    CSliderControl* PercentButton(int variant);
    void FillPresetList();
    CapturePreset CurrentPreset(const CVistrelDoc& doc, const CString& name) const;
    void TakePreset(const CapturePreset& preset, CVistrelDoc& doc) const;

    // The document by its number, so a closed document is simply not found.
    int m_nDocumentId = 0;
    CView* m_pView = nullptr;
    CDrawObject* m_pObject = nullptr;
    std::vector<std::unique_ptr<CapturePreset>> m_presets;
    // The template's height, from before edit mode first shortened the dialog.
    int m_nFullHeight = 0;
};

// The Options pane of the program's main window once it was made; null otherwise.
CPropertColor* GetOptionsPane();
