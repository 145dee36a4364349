#pragma once
// The editors that drag the edges of a rectangle kept as fractions (left,
// top, right, bottom) of the current object's outer box: handles 1 to 4 move
// the left, top, right and bottom edges, a release puts the edges in order
// and takes the undo snapshot. The squeeze and the crop are its two kinds;
// the squeeze adds a centre handle and an amount slider.

#include "view/tools/ObjectEditor.h"

#include "platform/framework/Rect.h"

class RectHandleEditor : public ObjectEditor {
public:
    using ObjectEditor::ObjectEditor;
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;

protected:
    // The rectangle of fractions the editor moves on an object.
    virtual double* Quad(CDrawObject& object) const = 0;
    // The handle a press at the point takes, after the layout of the handles; 0 for none.
    virtual int HandleAt(CPoint p) const = 0;
    virtual void LayOutHandles(CDrawObject&) {}
    // A press and a move of a handle past the four edges.
    virtual void PressOther(CDrawObject&, int, CPoint) {}
    virtual void MoveOther(CDrawObject&, int, double, double, CPoint) {}
    // After a move changed the rectangle, before it is kept within 0 to 1.
    virtual void Settle(double* quad) = 0;
    // What a move repaints; outer is the box as the move found it.
    virtual CRect MoveArea(CDrawObject& object, const CRect& outer) const = 0;
    // After the drag ended; after an edit was kept.
    virtual void DragEnded() {}
    virtual void Edited() {}

private:
    // The handle being dragged; 0 for none.
    int handle = 0;
};

class SqueezeEditor final : public RectHandleEditor {
public:
    using RectHandleEditor::RectHandleEditor;
    // The squeeze amount of the slider for a pointer x: never 0 (nothing
    // squeezed) nor 0.5 (the middle squeezed away).
    static double AmountAt(int x, int sliderLeft);
    void DrawOverlay(CDC* dc, CDrawObject* object) override;

private:
    double* Quad(CDrawObject& object) const override;
    int HandleAt(CPoint p) const override;
    void LayOutHandles(CDrawObject& object) override { DrawOverlay(nullptr, &object); }
    void PressOther(CDrawObject& object, int handle, CPoint p) override;
    void MoveOther(CDrawObject& object, int handle, double fx, double fy, CPoint p) override;
    void Settle(double* quad) override;
    CRect MoveArea(CDrawObject& object, const CRect& outer) const override;
    void Edited() override;

    // The left end of the amount slider, as the last layout placed it.
    int sliderLeft = 0;
};

class CropEditor final : public RectHandleEditor {
public:
    using RectHandleEditor::RectHandleEditor;
    void DrawOverlay(CDC* dc, CDrawObject* object) override;

private:
    double* Quad(CDrawObject& object) const override;
    int HandleAt(CPoint p) const override;
    void Settle(double* quad) override;
    CRect MoveArea(CDrawObject& object, const CRect& outer) const override;
    void DragEnded() override;
};
