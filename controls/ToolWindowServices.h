#pragma once
// What the floating tool windows and the Properties pane ask of the canvas
// view they work on: the colour wheel's colour, a preview outline, a
// character to insert and the selector's page. The canvas view implements it.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

class CDrawObject;

class IToolWindowServices {
public:
    virtual ~IToolWindowServices() = default;
    // The wheel's colour as the fill of the current object or, without one,
    // of every selected object.
    virtual void ApplyColorWheelColor() = 0;
    // Repaints now, then draws the object's outline over the canvas.
    virtual void ShowObjectOutline(CDrawObject* object) = 0;
    // The character map's glyph as a node path centred on the canvas.
    virtual void InsertGlyph(const LOGFONT& font, const CString& text) = 0;
    // The Properties pane's page: the selector mode follows it and the
    // selection's properties show on it.
    virtual void SetSelectorMode(int page) = 0;
    virtual void ShowSelectionProperties() = 0;
};
