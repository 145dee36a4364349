#pragma once
// The view's side of the rulers (controls/RulerBar.h), apart from the rulers
// themselves so that a view can answer them without their window classes.

#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"

class CRulerBar;

// What a ruler asks of the view it stands beside (the canvas view answers).
class CRulerClient {
public:
    virtual ~CRulerClient() = default;
    // canvas: left and top the screen position of the drawing's origin, width
    // and height the canvas size in canvas units; marked: the range to band
    // in canvas units (empty for none); zoom: pixels per canvas unit; kind:
    // 0 normal, 2 caller-edit mode, 3 a sub-editor open. The ruler passed in
    // is the one that gets the view's cursor marks.
    virtual void GetRulerMarkers(CRect& canvas, CRect& marked, double& zoom, COLORREF& colour, CRulerBar* ruler,
                                 int& kind) = 0;
    // The rulers' OK and X buttons: accept or discard the caller-edit.
    virtual void OnRulerOk() = 0;
    virtual void OnRulerCancel() = 0;
    // A right click on a ruler: the guideline settings.
    virtual void EditGuidelines() = 0;
    // A drag from a ruler left it into the view: a new guideline follows the
    // mouse, vertical (from the left ruler) or horizontal (from the top one).
    virtual void StartGuideDrag(int vertical) { (void)vertical; }
};
