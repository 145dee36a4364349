#pragma once
// What the document's commands ask of its canvas views: stop playing before
// an export, let go of the current object after one, and follow a canvas
// that a dialog changed. The canvas view implements it.

class IDocumentViewServices {
public:
    virtual ~IDocumentViewServices() = default;
    virtual void StopPlayback() = 0;
    // No current object, then a repaint; the back buffer is built again when
    // rebuildBackBuffer. Nothing while the view has no window.
    virtual void ClearCurrentObjectAndRedraw(bool rebuildBackBuffer) = 0;
    // The panes follow this view, its document and its current object again.
    virtual void UpdatePanes() = 0;
    // Fits the canvas to the objects and follows the new size.
    virtual void RefitCanvas() = 0;
};
