#pragma once
// What the Quick Palette, the object library and the Properties pane ask of
// the canvas view they serve: apply a style or an appearance, insert a
// library object, and take the keys the view answers while a pane has the
// focus. The canvas view implements it.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "platform/windowing/WindowTypes.h"

class CDrawObject;

class ILibraryViewServices {
public:
    virtual ~ILibraryViewServices() = default;
    // A style file of the palette's tab on the selection, or for new objects;
    // index: the item's position in the pane's list, counted from 0.
    virtual void ApplyStyle(const CString& path, int tab, int index) = 0;
    // A library object file where it was stored.
    virtual void InsertLibraryObjectFile(const CString& path) = 0;
    // The Properties pane's change reaches the current object, or else the
    // selection, as one undoable edit.
    virtual void ApplyAppearanceToSelection(CDrawObject* object) = 0;
    // A key of a pane that is a dialog: TRUE when it was handed to the view
    // as an accelerator, result then being the pane's answer; FALSE leaves
    // the key to the pane.
    virtual BOOL TranslatePaneKey(BOOL& result, MSG* msg) = 0;
};

// The canvas view that was activated last, whose keys the panes pass on;
// null when none. The canvas view installs where it is kept; the call
// answers the source it replaced.
using PaneKeyViewSource = ILibraryViewServices* (*)();
PaneKeyViewSource SetPaneKeyViewSource(PaneKeyViewSource source);
ILibraryViewServices* GetPaneKeyView();
