// A drawing session under the real pointer: a signature drawn with two
// strokes, relaxed and accepted; three shapes packed, cloned and unpacked;
// an effect set in Advanced Properties; then Undo back through every step.

#include "../ViewFixture.h"

#include "document/ObjectLinks.h"
#include "document/VistrelDoc.h"
#include "objects/AdvancedProperties.h"
#include "objects/SignatureDlg.h"
#include "platform/testsupport/XTestInput.h"

#include <cstring>
#include <functional>

namespace {

class SignatureAndPackagesScenario : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ViewFixture::SetUp();
        frame->MoveWindow(40, 40, 800, 600);
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(VsXTestWaitPlaced(frame->m_hWnd));
        VsTestPumpMessages(150);
    }
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    void Settle() { VsTestPumpMessages(120); }
    static POINT OnScreen(CWnd& window, CPoint point)
    {
        window.ClientToScreen(&point);
        return point;
    }
    // Clicks a dialog's button with the real pointer.
    static bool ClickButton(CDialog& dialog, int id)
    {
        CWnd* button = dialog.GetDlgItem(id);
        if (!button)
            return false;
        CRect r;
        button->GetClientRect(&r);
        return VsXTestClick(OnScreen(*button, r.CenterPoint()));
    }
    // Runs the command; the hands act in its dialog once it is up.
    void WithDialog(UINT id, const std::function<void(CDialog&)>& hands)
    {
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            ASSERT_TRUE(VsXTestWaitPlaced(d.m_hWnd));
            Settle();
            hands(d);
        });
        Command(id);
        VsSetDialogHook(saved);
    }
};

TEST_F(SignatureAndPackagesScenario, SignaturePackagesAndPropertiesThenUndoBackToTheStart)
{
    // 1. Two strokes on the canvas, Relax Curves, OK.
    WithDialog(33225, [&](CDialog& d) {
        auto& signature = dynamic_cast<CSignatureDlg&>(d);
        CSignatureDraw& canvas = signature.Canvas;
        ASSERT_TRUE(VsXTestDrag(OnScreen(canvas, {40, 40}), OnScreen(canvas, {300, 120}), 20));
        Settle();
        ASSERT_TRUE(VsXTestDrag(OnScreen(canvas, {60, 160}), OnScreen(canvas, {400, 60}), 20));
        Settle();
        int starts = 0;
        for (int i = 0; i < canvas.Strokes.GetCount(); ++i)
            starts += canvas.Strokes.GetType(i) == STROKE_START;
        EXPECT_EQ(starts, 2);
        ASSERT_TRUE(ClickButton(d, CSignatureDlg::IDC_RELAX_CURVES));
        Settle();
        ASSERT_TRUE(ClickButton(d, IDOK));
        Settle();
    });
    ASSERT_EQ(doc->Objects.size(), 1u);
    CDrawObject* signature = view->currentObject;
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(signature->ObjectName, CString(u"Signature"));
    EXPECT_EQ(signature->Type, OBJ_POLYNOME);
    const size_t afterSignature = doc->UndoList.size();

    // 2. Three shapes packed, the package cloned, then unpacked.
    std::vector<CDrawObject*> shapes = {Add(doctest::Shape(450, 40, 60, 40, RGB(255, 0, 0))),
                                        Add(doctest::Shape(480, 90, 40, 40, RGB(0, 255, 0))),
                                        Add(doctest::Shape(440, 140, 80, 30, RGB(0, 0, 255)))};
    view->SelectObjects(shapes);
    Command(32940);
    CDrawObject* package = view->currentObject;
    ASSERT_TRUE(package && package->IsPackage());
    EXPECT_EQ(doc->Objects.size(), 2u);
    Command(32974);
    CDrawObject* clone = view->currentObject;
    ASSERT_NE(clone, package);
    EXPECT_EQ(CloneOfNumber(*clone), CloneNumber(*package));
    view->SetCurrentObject(package);
    Command(32941);
    EXPECT_EQ(doc->Objects.size(), 5u);
    EXPECT_EQ(view->GetSelectedCount(), 3);

    // 3. Advanced Properties gives the signature a glow, and it renders with it.
    view->SetCurrentObject(signature);
    int renders = 0;
    CDrawObject::SetRenderObserver([&](const CDrawObject& rendered, int) { renders += &rendered == signature; });
    WithDialog(33317, [&](CDialog& d) {
        CKitPropertyGridItem* drop = static_cast<CAdvancedProperties&>(d).GetGrid().FindItem(u"DropType");
        ASSERT_NE(drop, nullptr);
        drop->SetEnum(EFF_GLOW);
        ASSERT_TRUE(ClickButton(d, IDOK));
        Settle();
    });
    CDrawObject::SetRenderObserver(nullptr);
    EXPECT_EQ(signature->DropType, EFF_GLOW);
    EXPECT_GE(renders, 1);

    // 4. Undo walks back: properties, unpack, clone, package, then the signature.
    const std::vector<size_t> counts = {5, 3, 2, 1};
    for (size_t step = 0; step < counts.size(); ++step) {
        view->OnEditUndo();
        Settle();
        EXPECT_EQ(doc->Objects.size(), counts[step]) << step;
    }
    EXPECT_EQ(doc->UndoList.size(), afterSignature);
    EXPECT_NE(doc->Objects.front()->DropType, EFF_GLOW);
}

}  // namespace
