#pragma once
// The vertical ruler at the left of a document window's canvas view: the
// horizontal ruler's partner, fed by it and drawn as it is with the roles of
// x and y exchanged (controls/RulerBar.h).

#include "controls/RulerBar.h"

class CRulerBarV : public CRulerBase {
    DECLARE_DYNAMIC(CRulerBarV)
public:
    CRulerBarV();
    // The horizontal ruler polls the view for both.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};
