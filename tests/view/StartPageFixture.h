#pragma once
// The canvas view in capture mode on a 600 x 400 canvas, where it draws the
// start page; the help, hot-key texts and recent captures a test sets are
// put back afterwards.

#include "ViewFixture.h"
#include "tests/app/ApplicationServices.h"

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
        TestVistrelApp()->m_bShowHelp = 1;
        for (CString& text : TestVistrelApp()->m_strHotKeyText) text.Empty();
        TestVistrelApp()->m_RecentCaptures.RemoveAll();
        ViewFixture::TearDown();
    }
};

}  // namespace viewtest
