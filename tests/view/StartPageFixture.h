#pragma once
// The canvas view in capture mode on a 600 x 400 canvas, where it draws the
// start page; the help, hot-key texts and recent captures a test sets are
// put back afterwards.

#include "ViewFixture.h"

namespace viewtest {

class StartPageFixture : public ViewFixture {
protected:
    void PrepareDocument(CVistrelDoc& document) override
    {
        document.EditMode = 0;
        document.CanvasSize = CSize(600, 400);
    }
    void TearDown() override
    {
        GetVistrelApp()->m_bShowHelp = 1;
        for (CString& text : GetVistrelApp()->m_strHotKeyText) text.Empty();
        GetVistrelApp()->m_RecentCaptures.RemoveAll();
        ViewFixture::TearDown();
    }
};

}  // namespace viewtest
