// The whole program on a real display: the effect-graph dialog and tracing
// are reached as a person reaches them. Image > "Torvane..." on a clicked
// bitmap opens the effect dialog; the bitmap's context menu traces it by
// colour into a group; "Shape Torvane..." from a shape's context menu opens
// the dialog in its shape category.

#include "MenuScenario.h"

#include "document/DrawingFixture.h"
#include "effects/NumColorsDlg.h"
#include "effects/TorvaneDlg.h"
#include "objects/Group.h"

#include <atomic>

namespace {

constexpr UINT kTorvane = 33226;
constexpr UINT kShapeTorvane = 33229;
constexpr UINT kColorTrace = 33204;

std::vector<CString> messages;
int RecordMessage(const CString& text, const CString&, UINT)
{
    messages.push_back(text);
    return IDOK;
}

class EffectMenusScenario : public EditingMenuScenario {
protected:
    void SetUp() override
    {
        EditingMenuScenario::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ServeInMenuLoops();
        Doc()->CanvasSize = CSize(640, 480);
        Doc()->Objects.push_back(drawingtest::HalfTransparentBitmap(60, 50, 120, 90));
        Doc()->Objects.push_back(drawingtest::Shape(320, 60, 120, 90, RGB(0, 120, 200)));
        bitmap = Doc()->Objects[0].get();
        shape = Doc()->Objects[1].get();
        Doc()->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
        View()->Invalidate();
        VsTestPumpMessages(200);
        messages.clear();
        VsSetMessageBoxHandler(&RecordMessage);
    }
    void TearDown() override
    {
        VsSetDialogHook(nullptr);
        EditingMenuScenario::TearDown();
    }
    POINT Screen(CPoint canvas)
    {
        CPoint p = View()->CanvasToDevicePoint(canvas);
        View()->ClientToScreen(&p);
        return p;
    }
    void Click(CDrawObject* object, CPoint at)
    {
        Act([&] { VsXTestClick(Screen(at)); }, [&] { return View()->currentObject == object; });
        ASSERT_EQ(View()->currentObject, object);
    }
    // The dialogs the program opens from now on: their templates, each closed with answer.
    void CloseDialogsWith(INT_PTR answer)
    {
        VsSetDialogHook([this, answer](CDialog& d) {
            opened.push_back(d.m_nIDTemplate);
            d.EndDialog(static_cast<int>(answer));
        });
    }

    CDrawObject* bitmap = nullptr;
    CDrawObject* shape = nullptr;
    std::vector<UINT> opened;
};

TEST_F(EffectMenusScenario, TorvaneFromTheImageMenuAndColorTraceFromTheBitmapsContextMenu)
{
    // Opaque left half of the bitmap: a click there picks it.
    Click(bitmap, CPoint(80, 80));
    CloseDialogsWith(IDCANCEL);
    ASSERT_TRUE(Choose({'I', {}, kTorvane}, {}, [&] { return !opened.empty(); }));
    ASSERT_EQ(opened, std::vector<UINT>{UINT(CTorvaneDlg::IDD)});

    opened.clear();
    CloseDialogsWith(IDOK);
    bool chosen = false;
    Act([&] { chosen = RightClickThrough(Screen(CPoint(80, 80)), {u"Trac&e"}, kColorTrace); },
        [&] { return !messages.empty(); }, 60000);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(opened, std::vector<UINT>{UINT(CNumColorsDlg::IDD)});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CString(u"A new vector group was created on top of the original image."));
    EXPECT_EQ(Doc()->Groups.size(), 1u);
    EXPECT_GT(Doc()->Objects.size(), 2u);
}

TEST_F(EffectMenusScenario, ShapeTorvaneFromTheShapesContextMenu)
{
    Click(shape, CPoint(380, 100));
    CloseDialogsWith(IDCANCEL);
    bool chosen = false;
    Act([&] { chosen = RightClickThrough(Screen(CPoint(380, 100)), {}, kShapeTorvane); },
        [&] { return !opened.empty(); });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(opened, std::vector<UINT>{UINT(CTorvaneDlg::IDD)});
}

}  // namespace
