#pragma once
// The freehand canvas of the signature dialog: strokes drawn with the left
// button go into a stroke list of fractions of the canvas size; a finished
// stroke is simplified and, with smoothing on, fitted with cubic curves. An
// imported picture can lie underneath as a pale blue template. Painting goes
// through a twice-size buffer reduced with averaging.

#include "objects/StrokeList.h"
#include "raster/ISImageEx.h"
#include "platform/windowing/Windowing.h"

class CSignatureDraw : public CWnd {
public:
    static constexpr UINT kControlId = 123456;
    static constexpr double kZoom = 2.0;
    static constexpr double kSimplifyTolerance = 0.9;
    static constexpr int kPenWidth = 4;

    CSignatureDraw() = default;
    ~CSignatureDraw() override;

    // Made over the placeholder's rectangle in the dialog, which is hidden.
    BOOL CreateOver(CWnd* dialog, CWnd* placeholder);
    // Empties the strokes; the list's aspect follows the client size.
    void EraseAll();
    void GetCanvasSize(int& width, int& height) const;
    // The client point as fractions of the client size; the new index.
    int AddPoint(CPoint point, BYTE type);
    // The picture, resized to twice the canvas and tinted, shown under the strokes.
    void SetBlueprint(const CISImageEx& picture);
    // Every stroke fitted again with the present tolerance.
    void RelaxCurves();
    // Draws the whole canvas as a paint does, into any context.
    void PaintTo(CDC* dc, const CRect& client);
    // Draws the part of the canvas inside part (client coordinates) just as
    // the whole paint draws it there; what lies wholly outside is skipped.
    void PaintTo(CDC* dc, const CRect& client, const CRect& part);

    CStrokeList Strokes;
    CISImageEx Blueprint;
    int Drawing = 0;
    int Smoothing = 60;       // the fit tolerance, canvas pixels
    bool DrawingEnabled = true;
    bool AutoSmooth = false;
    int StrokeStart = 0;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void Repaint();
    // Repaints only the box of the segment that ends at the point.
    void RepaintSegment(int index);
};
