#pragma once
// CExportDlg: the "Export" dialog (template 160) that writes the current
// drawing, or the output image of a capture, as a raster file (JPEG, BMP, PNG,
// PNG with transparency, GIF) with a live preview of the encoded result, and
// the holder of the format writers and the e-JPG reader that the document's
// commands use without showing anything. The export routine works from a
// plain settings record; the dialog's controls fill it.
//
// Sources by concern: ExportDlg.cpp (settings, source, sharpening),
// ExportDlgImage.cpp (the export routine), ExportDlgWriters.cpp,
// ExportDlgEJpg.cpp, ExportDlgDialog.cpp (template, initialisation, format
// change, visibility), ExportDlgSize.cpp (the size boxes and their timer),
// ExportDlgBackground.cpp (background colour, sliders, colour correction),
// ExportDlgCombo.cpp (the format list).
//
// Buffers handed to the writers are top-down; RGB pixels are R, G, B bytes,
// palettes 256 entries of blue, green, red and an unread fourth byte.

#include "controls/ColorSelect.h"
#include "controls/EditTip.h"
#include "controls/SliderControl.h"
#include "controls/SliderEx.h"
#include "exchange/DisplayDlg.h"
#include "exchange/ExportColourMemory.h"
#include "exchange/ExportSettings.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "raster/ISImageEx.h"
#include "raster/LUTfunc.h"

#include <vector>

class IExchangeDocumentServices;

// The format list: rows drawn by the list itself in the desktop's colours,
// the selected one in its selection colours. The closed box shows its
// format like any drop list: its focus is the box's frame, not a filled row.
class CExportDlgCombo : public CComboBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
};

class CExportDlg : public CDialog {
public:
    enum : UINT {
        IDD = 160,
        IDC_FORMAT = 1023,
        IDC_LOCK_ASPECT = 1040,
        IDC_WIDTH = 1041,
        IDC_HEIGHT = 1042,
        IDC_WIDTH_PERCENT = 1035,
        IDC_HEIGHT_PERCENT = 1036,
        IDC_WIDTH_PERCENT_BUTTON = 1222,
        IDC_HEIGHT_PERCENT_BUTTON = 1223,
        IDC_RESIZE_FILTER = 1079,
        IDC_24_BIT = 1056,
        IDC_256_COLOR = 1057,
        IDC_COLOUR_COUNT = 1044,
        IDC_NUMBER_OF_COLOURS = 1031,
        IDC_COLORS_LABEL = 1049,
        IDC_DITHER_LABEL = 1053,
        IDC_DITHER_NONE = 1045,
        IDC_DITHER_DIFFUSION = 1046,
        IDC_DITHER_FLOYD = 1047,
        IDC_GIF_TRANSPARENT = 1010,
        IDC_PROGRESSIVE = 1050,
        IDC_GRAYSCALE = 1051,
        IDC_QUALITY_LABEL = 1052,
        IDC_QUALITY = 1011,
        IDC_SUBSAMPLING = 1100,
        IDC_SET_DPI = 1179,
        IDC_DPI = 1180,
        IDC_SHARPEN = 1012,
        IDC_ALPHA_MASK_ONLY = 1084,
        IDC_NEGATIVE_MASK = 1085,
        IDC_BACKGROUND = 1004,
        IDC_BACKGROUND_TEXT = 1086,
        IDC_APPLY_BACKGROUND = 1087,
        IDC_USE_COLOR_CORRECTION = 1138,
        IDC_DEFINE_COLOR_CORRECTION = 1060,
        IDC_COLOR_GROUP = 1137,
        IDC_PREVIEW = 1048,
        IDC_FILE_SIZE = 1058,
        IDC_PREVIEW_FRAME = 1039,
    };
    // Timer 1: one measurement 800 ms after the last change of a size box.
    static constexpr UINT_PTR kMeasureTimer = 1;
    static constexpr UINT kMeasureDelay = 800;
    // Backgrounds of the percent boxes: at 100 % and otherwise.
    static constexpr COLORREF kPercentAt100 = 0xC0D0D0;
    static constexpr COLORREF kPercentChanged = 0xC0C0D0;

    explicit CExportDlg(CWnd* parent = nullptr);
    ~CExportDlg() override = default;
    CExportDlg(const CExportDlg&) = delete;
    CExportDlg& operator=(const CExportDlg&) = delete;

    // ---- the export routine (ExportDlgImage.cpp) ----
    // Measure mode (0) writes the chosen format to the size-preview file,
    // shows its size in InfoText and its decoded pixels in the preview;
    // export mode (1) asks for a file name and writes there.
    void ExportImage(int write);
    // Rebuilds the source buffers from the document.
    void PrepareSource();
    // Sharpens a top-down RGB buffer in place by the sharpen slider.
    void SharpenOutput(BYTE* rgb, int width, int height) const;
    // The size-preview file every measurement writes.
    static CString MeasureFilePath();

    // ---- writers (ExportDlgWriters.cpp): 1 on success, 0 on failure with LastWriteError set ----
    int SaveJPG(const CString& path, const BYTE* rgb, int width, int height, int quality, int grey, int progressive);
    int SaveBMP(const CString& path, const BYTE* pixels, int width, int height, int trueColour, int bits,
                int colours, const BYTE* palette);
    int SavePNG(const CString& path, const BYTE* rgb, int width, int height);
    int SavePNG8(const CString& path, const BYTE* indices, int width, int height, int colours, const BYTE* palette);
    int SavePNG32(const CString& path, const BYTE* rgba, int width, int height);
    int SaveGIF(const CString& path, const BYTE* indices, int width, int height, COLORREF background,
                int transparent, const BYTE* palette);
    static int FileExists(const CString& path);

    // ---- e-JPG reading (ExportDlgEJpg.cpp) ----
    // 1 when the file is an e-JPG whose project block was accepted (and its
    // project loaded into Document), else 0.
    int ReadEJpg(const CString& path);
    // Decodes a project block held in memory; 1 on acceptance.
    int CompressedBlock(const BYTE* block, size_t length);
    // Whether the open command tries a file as e-JPG first: names ending in
    // ".jpg" or "jpeg", in any case.
    static bool IsEJpgCandidate(const CString& path);

    // ---- the dialog (ExportDlgDialog.cpp, ExportDlgSize.cpp, ExportDlgBackground.cpp) ----
    // The export routine in measure mode on the controls' values, its file-size
    // line in 1058 and its decoded result in the preview panel.
    virtual void Remeasure();
    // The source rebuilt from the controls' values, then measured.
    void Reprepare();
    void EnableDitherButtons();

    // ---- state ----
    CExportSettings Settings;
    CString LastExportPath;
    double RedGamma = 1.0, GreenGamma = 1.0, BlueGamma = 1.0;
    CLUTfunc ColourTables;
    IExchangeDocumentServices* Document = nullptr;
    int JpegQuality = 75;

    // The source: RGB top-down and an alpha plane (255 opaque), both SourceWidth × SourceHeight.
    VsPixelBuffer SourceRGB;
    VsPixelBuffer SourceMask;
    int SourceWidth = 0;
    int SourceHeight = 0;

    // What the dialog shows after a measurement: the file-size line and the
    // decoded result (32-bit R, G, B, A with its alpha for transparent PNG and GIF).
    CString InfoText;
    CISImageEx Preview;
    // The kit's (or the GIF writer's) error of the last writer that failed.
    UINT LastWriteError = 0;

    // Set on OK: 1 when the output size differs from the source size.
    int Resized = 0;
    // 1 only while the initialisation runs the format change.
    int Initialising = 0;
    double WidthPercent = 100.0;
    double HeightPercent = 100.0;
    CString BackgroundText;
    // The background kept while "PNG transparent" is chosen.
    COLORREF SavedBackground = 0xFFFFFF;
    bool BackgroundSaved = false;

    CDisplayDlg Panel;
    CExportDlgCombo FormatList;
    CSliderEx QualitySlider;
    CSliderEx SharpenSlider;
    CColorSelect BackgroundStrip;
    CEditTip WidthPercentBox;
    CEditTip HeightPercentBox;
    CSliderControl WidthPercentButton;
    CSliderControl HeightPercentButton;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnExport();
    afx_msg void OnFormatChange();
    afx_msg void OnLockAspect();
    afx_msg void OnWidthChange();
    afx_msg void OnHeightChange();
    afx_msg void OnWidthPercentChange();
    afx_msg void OnHeightPercentChange();
    afx_msg void OnBackgroundTextChange();
    afx_msg void OnApplyBackground();
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnColorsChoice();
    afx_msg void OnSettingChange();
    afx_msg void OnAlphaMaskOnly();
    afx_msg void OnMaskOption();
    afx_msg void OnSetDpi();
    afx_msg void OnUseColorCorrection();
    afx_msg void OnDefineColorCorrection();
    DECLARE_MESSAGE_MAP()

private:
    // Writes the fields into the controls; the size and text handlers ignore
    // the change notifications this raises.
    void Refill();
    // The size boxes: a percent's box colour, and the text of a box selected.
    void ColourPercentBox(CEditTip& box, double percent);
    void SelectAllOf(int id);
    void PercentChanged(bool width);
    void BackgroundFollows();
    void SaveSliderSettings();
    void ShowItem(int id, bool shown);
    void EnableItem(int id, bool enabled);
    bool m_refilling = false;
    bool m_partialRefill = false;
    // Each format's own colour reduction, and the format whose values the controls show.
    CExportColourMemory m_colourMemory;
    int m_coloursFormat = -1;
    void SwitchColoursTo(int format);

    struct Output;
    bool ChooseFile(const CString& filter, const CString& extension, const CString& title, CString& path);
    void Measure(const CString& path, int fileType, bool withQuality);
    void MeasureGif(const CString& path);
    bool WriteJpeg(Output& out, int write);
    bool WriteBmp(Output& out, int write);
    bool WritePng(Output& out, int write);
    bool WriteGifBranch(Output& out, int write);
    bool WriteTransparentPng(Output& out, int write);
    bool Quantize(Output& out, int colours, const CString& failureText);
    void ReportWriteFailure(int write, const CString& text);
    int FinishWrite(HISDEST dest);
    int WritePngFile(const CString& path, const BYTE* pixels, int width, int height, UINT bits, UINT colours,
                     const RGBQUAD* palette, UINT colourType);
    void LoadProject(const BYTE* bytes, size_t length);
};
