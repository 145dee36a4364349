#pragma once
// What the canvas view's copy and paste commands share: the objects a copy
// takes and their picture, objects and pictures pasted from the clipboard's
// blocks, and objects read from the clipboard for a moment without joining
// the drawing. Made on the spot for one view.

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Rect.h"

#include <memory>
#include <vector>

class CDIBSection;
class CDrawObject;
class CVistrelView;

class ClipboardObjects {
public:
    explicit ClipboardObjects(CVistrelView& view) : view(view) {}

    // The current object first, then the other selected objects in drawing order.
    std::vector<CDrawObject*> CopiedObjectList() const;
    // The copied objects cropped to their union, 32-bit; false with none.
    bool RenderCopiedObjects(CDIBSection& image);
    // Bottom-up B, G, R, A flattened on a colour into top-down R, G, B.
    static void FlattenOnColour(const CDIBSection& image, COLORREF colour, std::vector<BYTE>& rgb);
    // Object records pasted as the Paste command pastes them (the block stays its owner's).
    void PasteObjectRecords(HGLOBAL records);
    // A packed DIB as a new bitmap object centred on the canvas.
    void PasteDibObject(HGLOBAL dib);
    // The clipboard's object records as objects the drawing never holds.
    std::vector<std::unique_ptr<CDrawObject>> ClipboardTemporaries(int limit);
    // An object whose redraw rectangle starts beyond the canvas moves to the origin.
    void MoveIntoCanvas(CDrawObject* object);

private:
    CVistrelView& view;
};
