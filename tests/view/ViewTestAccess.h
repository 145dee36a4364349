#pragma once
// What the view's tests set at once that a person reaches only by a longer
// way (a tool mode without its command, a current object beside a
// selection), so that a case shows one fault. The view names this class
// its friend: the tests need no public field to do it.

#include "view/VistrelView.h"

class ViewTestAccess {
public:
    explicit ViewTestAccess(CVistrelView& view) : view(view) {}
    // The tool mode alone, without what choosing its command does.
    void SetToolMode(int mode) { view.toolMode = mode; }
    // The current object alone: the selection, the panes and the repaint
    // areas stay as they are.
    void SetCurrentObjectOnly(CDrawObject* object) { view.currentObject = object; }

private:
    CVistrelView& view;
};
