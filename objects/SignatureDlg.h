#pragma once
// "Hand Draw Signature or Shapes": the signature canvas with its buttons,
// the smoothing slider, and the importer that traces a line drawing from a
// picture or reads it from an SVG file. After OK the caller reads the
// canvas's strokes and turns them into one node path.

#include "objects/SignatureDraw.h"
#include "platform/uikit/HeadStatic.h"
#include "platform/windowing/SliderCtrl.h"
#include "platform/windowing/Windowing.h"

struct SvgImage;

class CSignatureDlg : public CDialogEx {
public:
    enum : UINT {
        IDD = 737,
        IDC_SMOOTHING = 1011,
        IDC_ANIMATION = 1013,
        IDC_SMOOTHING_SHOWN = 1028,
        IDC_ORPHAN_SIZE = 1030,
        IDC_BLUEPRINT = 1048,
        IDC_SMOOTHING_HEAD = 1239,
        IDC_STROKES_HEAD = 1240,
        IDC_TRACER_HEAD = 1246,
        IDC_ANIMATION_HEAD = 1247,
        IDC_CANVAS = 1258,
        IDC_ERASE_ALL = 1259,
        IDC_UNDO_STROKE = 1260,
        IDC_REMOVE_ORPHANS = 1261,
        IDC_IMPORT = 1262,
        IDC_RELAX_CURVES = 1263,
    };

    explicit CSignatureDlg(CWnd* parent = nullptr);

    CSignatureDraw Canvas;
    CSliderCtrl SmoothingSlider;
    CStatic CanvasPlaceholder;
    int OrphanSize = 40;
    int SmoothingShown = 0;
    CHeadStatic SmoothingHeader;
    CHeadStatic TracerHeader;
    CHeadStatic StrokesHeader;
    CHeadStatic AnimationHeader;
    CButton AnimationCheck;
    int AddAnimation = 0;

    // The traced points (fractions of the picture) placed on a canvas of
    // cw x ch pixels for a picture of that width over height.
    static void PlaceTracedPoints(CStrokeList& strokes, const std::vector<StrokePoint>& points, double aspect, int cw,
                                  int ch);
    // Every path of at least two points: its start (kind 6), then each
    // cubic's three points (kind 4); false for a drawing without a size.
    static bool PlaceSvgPaths(CStrokeList& strokes, const SvgImage& image, int cw, int ch);

    void ImportFile(const CString& path);
    void ApplySmoothing();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnEraseAll();
    afx_msg void OnUndoStroke();
    afx_msg void OnRemoveOrphans();
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnImport();
    afx_msg void OnRelaxCurves();
    afx_msg void OnBlueprint();
    DECLARE_MESSAGE_MAP()

private:
    // The open-file dialog in the remembered folder; empty on Cancel.
    CString AskForPicture(LPCTSTR filter, LPCTSTR defaultText);
    void TraceBitmap(const CString& path);
    void ReadSvg(const CString& path);
    void RepaintCanvas();
};
