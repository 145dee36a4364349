// A drawing session in the whole program with every command chosen from the
// menu bar by the real pointer: a signature drawn with two strokes, relaxed
// and accepted; three shapes packed, cloned and unpacked; an effect set in
// Advanced Properties; then Undo from the Edit menu back through every step.

#include "app/x11/MenuScenario.h"

#include "document/DrawingFixture.h"
#include "document/ObjectLinks.h"
#include "objects/AdvancedProperties.h"
#include "objects/SignatureDlg.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace signature_and_packages_scenario_test {

constexpr UINT kDrawSignature = 33225;
constexpr UINT kCreatePackage = 32940;
constexpr UINT kClonePackage = 32974;
constexpr UINT kUnpack = 32941;
constexpr UINT kAdvancedProperties = 33317;
constexpr UINT kUndo = 57643;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

POINT Offset(const RECT& r, int x, int y) { return POINT{r.left + x, r.top + y}; }
POINT Centre(const RECT& r) { return CRect(r).CenterPoint(); }

class SignatureAndPackagesScenario : public EditingMenuScenario {
protected:
    void SetUp() override
    {
        EditingMenuScenario::SetUp();
        CVistrelDoc* doc = Doc();
        doc->CanvasSize = CSize(640, 480);
        View()->Invalidate();
        VsTestPumpMessages(200);
    }
    // Where a dialog of type D shows the controls, found on the program's
    // thread once it is on the screen; the user's thread only clicks there.
    struct Places {
        std::atomic<bool> placed{false};
        std::vector<RECT> rects;
    };
    template <class D>
    static VsDialogHook Watch(Places& places, std::vector<std::function<HWND(D&)>> controls,
                       std::function<void(D&)> prepare = {})
    {
        return VsSetDialogHook([&places, controls, prepare](CDialog& d) {
            auto* dialog = dynamic_cast<D*>(&d);
            if (!dialog || !VsXTestWaitPlaced(d.m_hWnd, 5000))
                return;
            VsTestPumpMessages(100);
            if (prepare)
                prepare(*dialog);
            places.rects.assign(controls.size(), RECT{});
            bool all = true;
            for (size_t i = 0; i < controls.size(); ++i)
                all = VsXTestScreenRect(controls[i](*dialog), places.rects[i]) && all;
            places.placed = all;
        });
    }
    static bool WaitPlaced(Places& places)
    {
        return VsXTestWaitUntil([&] { return places.placed.load(); }, 10000);
    }
    static HWND Item(CDialog& d, int id)
    {
        CWnd* item = d.GetDlgItem(id);
        return item ? item->m_hWnd : nullptr;
    }
};

TEST_F(SignatureAndPackagesScenario, SignaturePackagesAndPropertiesFromTheMenusThenUndoBackToTheStart)
{
    CVistrelDoc* doc = Doc();

    // 1. Draw Signature from the Tools menu: two strokes on the canvas,
    //    Relax Curves, OK.
    Places signatureDialog;
    VsDialogHook saved = Watch<CSignatureDlg>(signatureDialog, {[](CSignatureDlg& d) { return d.Canvas.m_hWnd; },
                                                                [](CSignatureDlg& d) {
                                                                    return Item(d, CSignatureDlg::IDC_RELAX_CURVES);
                                                                },
                                                                [](CSignatureDlg& d) { return Item(d, IDOK); }});
    ASSERT_TRUE(Choose(
        {'T', {}, kDrawSignature},
        [&] {
            if (!WaitPlaced(signatureDialog))
                return;
            const RECT canvas = signatureDialog.rects[0];
            VsXTestDrag(Offset(canvas, 40, 40), Offset(canvas, 300, 120), 20);
            Pause(150);
            VsXTestDrag(Offset(canvas, 60, 160), Offset(canvas, 400, 60), 20);
            Pause(150);
            VsXTestClick(Centre(signatureDialog.rects[1]));
            Pause(150);
            VsXTestClick(Centre(signatureDialog.rects[2]));
        },
        [&] { return doc->Objects.size() == 1; }));
    VsSetDialogHook(saved);
    ASSERT_TRUE(signatureDialog.placed.load());
    ASSERT_EQ(doc->Objects.size(), 1u);
    CDrawObject* signature = View()->CurrentObject();
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(signature->ObjectName, CString(u"Signature"));
    EXPECT_EQ(signature->Type, OBJ_POLYNOME);
    int starts = 0;
    for (int i = 0; i < signature->Polynome.GetCount(); ++i)
        starts += signature->Polynome.GetNode(i)->type == NODE_START;
    EXPECT_EQ(starts, 2) << "one start per stroke";

    // 2. Three shapes packed, the package cloned, then unpacked, each from
    //    the Object menu.
    const size_t afterSignature = doc->UndoList.size();
    doc->Objects.push_back(drawingtest::Shape(450, 40, 60, 40, RGB(255, 0, 0)));
    doc->Objects.push_back(drawingtest::Shape(480, 90, 40, 40, RGB(0, 255, 0)));
    doc->Objects.push_back(drawingtest::Shape(440, 140, 80, 30, RGB(0, 0, 255)));
    const std::vector<CDrawObject*> shapes = {doc->Objects[1].get(), doc->Objects[2].get(), doc->Objects[3].get()};
    View()->SelectObjects(shapes);
    ASSERT_TRUE(Choose({'O', {u"&Package"}, kCreatePackage}));
    CDrawObject* package = View()->CurrentObject();
    ASSERT_TRUE(package && package->IsPackage());
    EXPECT_EQ(doc->Objects.size(), 2u);
    ASSERT_TRUE(Choose({'O', {u"&Package"}, kClonePackage}));
    CDrawObject* clone = View()->CurrentObject();
    ASSERT_NE(clone, package);
    EXPECT_EQ(CloneOfNumber(*clone), CloneNumber(*package));
    View()->SetCurrentObject(package);
    ASSERT_TRUE(Choose({'O', {u"&Package"}, kUnpack}));
    EXPECT_EQ(doc->Objects.size(), 5u);
    EXPECT_EQ(View()->GetSelectedCount(), 3);

    // 3. Advanced Properties from the Object menu gives the signature a
    //    glow, and it renders with it.
    View()->SetCurrentObject(signature);
    int renders = 0;
    CDrawObject::SetRenderObserver([&](const CDrawObject& rendered, int) { renders += &rendered == signature; });
    Places propertiesDialog;
    saved = Watch<CAdvancedProperties>(propertiesDialog, {[](CAdvancedProperties& d) { return Item(d, IDOK); }},
                                       [](CAdvancedProperties& d) {
                                           if (CKitPropertyGridItem* drop = d.GetGrid().FindItem(u"Shadow or Lens"))
                                               drop->SetEnum(EFF_GLOW);
                                       });
    ASSERT_TRUE(Choose(
        {'O', {}, kAdvancedProperties},
        [&] {
            if (WaitPlaced(propertiesDialog))
                VsXTestClick(Centre(propertiesDialog.rects[0]));
        },
        [&] { return signature->DropType == EFF_GLOW; }));
    VsSetDialogHook(saved);
    CDrawObject::SetRenderObserver(nullptr);
    EXPECT_EQ(signature->DropType, EFF_GLOW);
    EXPECT_GE(renders, 1);

    // 4. Undo from the Edit menu walks back: properties, unpack, clone,
    //    package, then the signature stays as drawn.
    const std::vector<size_t> counts = {5, 3, 2, 1};
    for (size_t step = 0; step < counts.size(); ++step) {
        ASSERT_TRUE(Choose({'E', {}, kUndo})) << step;
        EXPECT_EQ(doc->Objects.size(), counts[step]) << step;
    }
    EXPECT_EQ(doc->UndoList.size(), afterSignature);
    ASSERT_FALSE(doc->Objects.empty());
    EXPECT_NE(doc->Objects.front()->DropType, EFF_GLOW);
}

}  // namespace signature_and_packages_scenario_test
