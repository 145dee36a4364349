// Document windows made by a template with the child frame, in the program's
// main window: the rulers around the view, the first window opened as
// Window/Maximize says, and the setting written only by the user's changes.

#include "MainFrameFixture.h"

#include "app/ChildFrame.h"
#include "document/VistrelDoc.h"

namespace child_frame_test {

class CPlainTestView : public CView {
    DECLARE_DYNCREATE(CPlainTestView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CPlainTestView, CView)

class ChildFrameTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        documents = new CMultiDocTemplate(IDR_VISTRELTYPE, RUNTIME_CLASS(CVistrelDoc), RUNTIME_CLASS(CChildFrame),
                                          RUNTIME_CLASS(CPlainTestView));
        app.AddDocTemplate(documents);
    }
    // Opens an untitled document and climbs from its first view to the frame around it. Null comes
    // back when the document or its view could not be made, or when the frame is of another class,
    // so callers assert on it.
    CChildFrame* NewWindow()
    {
        CDocument* document = documents->OpenDocumentFile(nullptr);
        if (!document)
            return nullptr;
        POSITION pos = document->GetFirstViewPosition();
        CView* view = document->GetNextView(pos);
        return view ? dynamic_cast<CChildFrame*>(view->GetParentFrame()) : nullptr;
    }
    // Reads -1 when no value is stored, which keeps an absent setting apart from a stored 0.
    int Maximize() { return static_cast<int>(app.GetProfileInt(u"Window", u"Maximize", -1)); }
    bool Maximized(CChildFrame* frame) { return (frame->GetStyle() & WS_MAXIMIZE) != 0; }

    CMultiDocTemplate* documents = nullptr;
};

TEST_F(ChildFrameTest, TheRulersStandAboveAndLeftOfTheViewAndAreCoupled)
{
    CChildFrame* frame = NewWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_nIDHelp, IDR_DOCUMENT_FRAME);
    EXPECT_EQ(frame->GetDlgItem(ID_RULER_HORIZONTAL), &frame->m_wndRulerH);
    EXPECT_EQ(frame->GetDlgItem(ID_RULER_VERTICAL), &frame->m_wndRulerV);
    EXPECT_EQ(frame->m_wndRulerH.m_pPartner, &frame->m_wndRulerV);
    EXPECT_FALSE(frame->m_wndRulerH.m_bShowButtons);
    EXPECT_EQ(frame->m_wndRulerH.GetBarStyle(), 0x2808u);
    EXPECT_EQ(frame->m_wndRulerV.GetBarStyle(), 0x1408u);
    CRect h, v, view;
    frame->m_wndRulerH.GetWindowRect(&h);
    frame->m_wndRulerV.GetWindowRect(&v);
    frame->GetActiveView()->GetWindowRect(&view);
    EXPECT_EQ(h.Height(), 20);
    EXPECT_EQ(v.Width(), 20);
    // The view fills the corner the rulers leave: its top meets the horizontal one's lower edge
    // and its left side the vertical one's right edge. The vertical ruler starts below the
    // horizontal, so the two do not overlap at the top-left.
    EXPECT_EQ(view.top, h.bottom);
    EXPECT_EQ(view.left, v.right);
    EXPECT_EQ(v.top, h.bottom);
}

TEST_F(ChildFrameTest, TheFirstWindowOpensAsTheSettingSaysAndLoadingWritesNothing)
{
    struct Row {
        int stored;  // -1: no value
        bool maximized;
    };
    // No value and 1 open maximised, 0 and 7 do not: the setting is not read as merely non-zero.
    for (const Row& row : {Row{-1, true}, Row{1, true}, Row{0, false}, Row{7, false}}) {
        if (row.stored >= 0)
            app.WriteProfileInt(u"Window", u"Maximize", row.stored);
        CChildFrame* frame = NewWindow();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(Maximized(frame), row.maximized) << row.stored;
        EXPECT_EQ(Maximize(), row.stored) << row.stored;
        EXPECT_EQ(g_bChildFrameReady, 1);
        // Closed before the next row, so that row's window is again the first one; a second window
        // follows other rules, as the next test shows.
        frame->SendMessage(WM_CLOSE);
        // A null string removes the entry, so no row leaves its number behind.
        app.profile.WriteProfileString(u"Window", u"Maximize", nullptr);
    }
}

TEST_F(ChildFrameTest, TheUsersMaximiseAndRestoreAreRememberedButNotASecondWindowsLoading)
{
    app.WriteProfileInt(u"Window", u"Maximize", 0);
    CChildFrame* first = NewWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(Maximized(first));
    first->MDIMaximize();
    EXPECT_EQ(Maximize(), 1);
    first->MDIRestore();
    EXPECT_EQ(Maximize(), 0);
    first->MDIMaximize();
    EXPECT_EQ(Maximize(), 1);

    // A window that loads beside a restored one is sized while it loads:
    // that is the framework's doing, which the setting does not record.
    first->MDIRestore();
    // The setting says 1 while the first window is restored. If loading the second were recorded,
    // its restored size would turn this into 0, so the 1 read below shows that nothing was
    // written.
    app.WriteProfileInt(u"Window", u"Maximize", 1);
    CChildFrame* second = NewWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(Maximized(second));
    EXPECT_EQ(Maximize(), 1);
    // Minimising writes nothing either.
    second->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(Maximize(), 1);
}

}  // namespace child_frame_test
