// Texts as a user meets them in the running program: Ctrl+T on a text opens
// "Text Object", where a face is chosen from the dropped font list and Bold
// pressed; OK rebuilds the text in that face, which heads the list's recent
// block the next time. "Fit Text to Path..." with the text and a curve
// selected, a drag of the start slider and OK bend the text along the
// curve. "Import Font (Glyphs)" on a Liberation font file opens the
// character map, where two glyphs are inserted with "Multiple" ticked.
// The user's hand runs on a thread of its own; the dialogs run as they are,
// a hook only telling the test where each one is.

#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "controls/FontCombo.h"
#include "controls/FontMap.h"
#include "controls/TextDlg.h"
#include "controls/TextToPath.h"
#include "platform/gdi/FontResources.h"
#include "platform/windowing/ComboBoxDropped.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace text_dialogs_scenario_test {

constexpr UINT kTextFollowPath = 33044;
constexpr UINT kImportFont = 33032;

class TextDialogsScenario : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        if (HasFatalFailure()) return;
        Doc()->EditMode = 1;
        mainX = VsXTestWindowOf(frame->m_hWnd);
        // The dialogs run as they are; the hook only tells where they are.
        previousHook = VsSetDialogHook([this](CDialog& d) {
            shownWindow = d.m_hWnd;
            shown = &d;
        });
    }
    void TearDown() override
    {
        VsSetDialogHook(previousHook);
        ProgramScenario::TearDown();
    }
    template <class Dialog>
    Dialog* Shown()
    {
        return dynamic_cast<Dialog*>(shown.load());
    }
    // From the user's thread: the dialog of that kind once it is up.
    template <class Dialog>
    Dialog* WaitFor(const std::string& title)
    {
        if (!WaitForWindow(title)) return nullptr;
        Dialog* d = nullptr;
        VsXTestWaitUntil([&] { return (d = Shown<Dialog>()) != nullptr; });
        return d;
    }
    static POINT Centre(CWnd& dialog, int id)
    {
        CRect r;
        dialog.GetDlgItem(id)->GetWindowRect(&r);
        return r.CenterPoint();
    }
    // Opens the dropped list, finds the face by typing its name, and clicks its row.
    static bool ChooseFace(CTextDlg& dialog, const CString& face)
    {
        CFontCombo& combo = dialog.m_comboFont;
        if (!VsXTestClick(Centre(dialog, CTextDlg::IDC_FONT)) ||
            !VsXTestWaitUntil([&] { return combo.GetDroppedState() != FALSE; }))
            return false;
        const int wanted = combo.FindStringExact(combo.RecentCount() - 1, face);
        if (!Type(face.ToUtf8()) || !VsXTestWaitUntil([&] { return combo.GetCurSel() == wanted; })) return false;
        // The row under the pointer is the highlighted one: down the list until it is the face's.
        const CRect r = VsComboDroppedRect(combo);
        for (int y = r.bottom - 2; y > r.top; y -= 3) {
            VsXTestMovePointer(POINT{(r.left + r.right) / 2, y});
            if (VsXTestWaitUntil([&] { return combo.GetCurSel() == wanted; }, 60))
                return VsXTestClick(POINT{(r.left + r.right) / 2, y}) &&
                       VsXTestWaitUntil([&] { return !combo.GetDroppedState(); });
        }
        return false;
    }
    CDrawObject* AddText(const char16_t* text)
    {
        CDrawObject* o = Doc()->InsertNewObject();
        o->TextSize = 40;
        std::copy_n(u"Liberation Sans", 16, o->Font.lfFaceName);
        EXPECT_TRUE(o->MakeText(CPoint(200, 150), text, 0));
        return o;
    }

    VsXWindow mainX = 0;
    // The dialog last shown while it runs, and its window (which tells when it has gone).
    std::atomic<CDialog*> shown{nullptr};
    std::atomic<HWND> shownWindow{nullptr};
    bool Gone() { return !::IsWindow(shownWindow.load()); }
    VsDialogHook previousHook;
};

TEST_F(TextDialogsScenario, ATextTakesAFaceFollowsACurveAndGlyphsComeFromAFontFile)
{
    CFontCombo::Fonts().clear();
    AfxGetAppProfile().WriteProfileString(u"Font", u"MRU0", u"");
    CDrawObject* text = AddText(u"Round");
    View()->SetCurrentObject(text);
    View()->Invalidate();
    const CString face(u"Liberation Serif");
    const double widthBefore = text->Box.WidthD;

    // 1. Ctrl+T, a face from the list, Bold, OK.
    std::atomic<bool> chosen{false};
    Act(
        [&] {
            if (!VsXTestActivate(mainX) || !VsXTestWaitActive(mainX, 10000) || !VsXTestKey('T', kXTestControl, 100))
                return;
            CTextDlg* dialog = WaitFor<CTextDlg>("Text Object");
            if (!dialog || !ChooseFace(*dialog, face)) return;
            chosen = true;
            VsXTestClick(Centre(*dialog, CTextDlg::IDC_BOLD_BUTTON));
            Sleep(300);
            VsXTestClick(Centre(*dialog, IDOK));
        },
        [&] { return CString(text->Font.lfFaceName) == face; }, 30000);
    ASSERT_TRUE(chosen) << "the face was not chosen from the dropped list";
    EXPECT_EQ(text->TextBold, 1);
    EXPECT_NE(text->Box.WidthD, widthBefore) << "the outline is rebuilt in the new face";

    // The next time the face heads the recent block.
    CString first;
    DWORD_PTR firstData = 0;
    shown = nullptr;
    shownWindow = nullptr;
    Act(
        [&] {
            if (!VsXTestActivate(mainX) || !VsXTestWaitActive(mainX, 10000) || !VsXTestKey('T', kXTestControl, 100))
                return;
            CTextDlg* dialog = WaitFor<CTextDlg>("Text Object");
            if (!dialog) return;
            dialog->m_comboFont.GetLBText(0, first);
            firstData = dialog->m_comboFont.GetItemData(0);
            VsXTestClick(Centre(*dialog, IDCANCEL));
        },
        [&] { return !first.IsEmpty() && Gone(); }, 30000);
    EXPECT_EQ(first, face);
    EXPECT_EQ(firstData, CFontCombo::kRecentItem);

    // 2. The text and an ellipse selected, Fit Text to Path..., the start slider dragged, OK.
    CDrawObject* curve = Doc()->InsertNewObject();
    curve->Type = OBJ_BEZIER;
    curve->Bezier.MakeEllipse();
    curve->Box.Set(150, 100, 400, 300, 0);
    curve->SetSize(400, 300);
    curve->Render();
    View()->SelectObjects({text, curve});
    const CPoint centre(350, 250);
    shown = nullptr;
    shownWindow = nullptr;
    Act(
        [&] {
            frame->PostMessage(WM_COMMAND, kTextFollowPath);
            CTextToPath* dialog = WaitFor<CTextToPath>("Fit Object to Path");
            if (!dialog) return;
            CRect slider;
            dialog->GetDlgItem(CTextToPath::IDC_START_SLIDER)->GetWindowRect(&slider);
            VsXTestDrag(POINT{slider.left + 4, slider.CenterPoint().y},
                        POINT{slider.left + slider.Width() / 4, slider.CenterPoint().y});
            Sleep(300);
            VsXTestClick(Centre(*dialog, IDOK));
        },
        [&] { return text->IsPolynome() && Gone(); }, 30000);
    ASSERT_TRUE(text->IsPolynome());
    EXPECT_GT(AfxGetAppProfile().GetProfileInt(u"TxToPath", u"Start", 0), 0u) << "the slider moved the start";
    // Every node lies along the ellipse, and together they go a good way round it.
    double least = 1e9, most = 0, minAngle = 1e9, maxAngle = -1e9;
    for (int i = 0; i < text->Polynome.GetCount(); ++i) {
        const CPoint p = text->GetNodePoint(i);
        const double dx = (p.x - centre.x) / 200.0, dy = (p.y - centre.y) / 150.0;
        const double radius = std::sqrt(dx * dx + dy * dy);
        least = std::min(least, radius);
        most = std::max(most, radius);
        const double angle = std::atan2(dy, dx);
        minAngle = std::min(minAngle, angle);
        maxAngle = std::max(maxAngle, angle);
    }
    EXPECT_GT(least, 0.7);
    EXPECT_LT(most, 1.6);
    EXPECT_GT(maxAngle - minAngle, 0.4) << "the text bends round the curve";

    // 3. Import Font (Glyphs) on Liberation Sans, "Multiple", two glyphs inserted.
    const CString fontFile = VsFontFileOf(u"Liberation Sans");
    ASSERT_FALSE(fontFile.IsEmpty()) << "fontconfig knows no Liberation Sans";
    const size_t before = Doc()->Objects.size();
    shown = nullptr;
    shownWindow = nullptr;
    std::atomic<bool> inserted{false};
    std::atomic<bool> layoutSeen{false};
    Act(
        [&] {
            frame->PostMessage(WM_COMMAND, kImportFont);
            if (!AnswerFileDialog("Load TTF file", fontFile.ToUtf8())) return;
            // The map is titled with the face's full name.
            CFontMap* map = WaitFor<CFontMap>("Liberation Sans");
            if (!map) return;
            // On its box: the rest of the control's width takes no clicks.
            CRect multiple;
            map->GetDlgItem(CFontMap::IDC_MULTIPLE)->GetWindowRect(&multiple);
            VsXTestClick(POINT{multiple.left + 6, multiple.CenterPoint().y});
            if (!VsXTestWaitUntil([&] { return map->IsDlgButtonChecked(CFontMap::IDC_MULTIPLE) != 0; })) return;
            // The file's description opens between the grid and the buttons,
            // "Insert" in OK's place beside "Close": the box is ticked before
            // the map lays itself out again, so the new layout is waited for.
            CRect grid;
            layoutSeen = VsXTestWaitUntil([&] {
                CRect description, insert, close, window;
                map->GetDlgItem(CFontMap::IDC_GRID)->GetWindowRect(&grid);
                map->GetDlgItem(CFontMap::IDC_DESCRIPTION)->GetWindowRect(&description);
                map->GetDlgItem(CFontMap::IDC_INSERT)->GetWindowRect(&insert);
                map->GetDlgItem(IDCANCEL)->GetWindowRect(&close);
                map->GetWindowRect(&window);
                return map->m_editInfo.IsWindowVisible() && !map->GetDlgItem(IDOK)->IsWindowVisible() &&
                       description.top > grid.bottom && insert.top > description.bottom && close.top == insert.top &&
                       close.left > insert.right && close.left - insert.right < 16 && close.bottom < window.bottom;
            });
            const int cell = map->m_cell;
            // 'A' (code 65) and 'g' (code 103): rows 1 and 3 of the 23-cell rows from 32.
            for (int code : {65, 103}) {
                const int index = code - CFontMap::kFirstCode;
                VsXTestClick(POINT{grid.left + (index % 23) * cell + cell / 2, grid.top + (index / 23) * cell + cell / 2});
                if (!VsXTestWaitUntil([&] { return map->m_code == code; })) return;
                VsXTestClick(Centre(*map, CFontMap::IDC_INSERT));
                Sleep(300);
            }
            inserted = true;
            VsXTestClick(Centre(*map, IDCANCEL));
        },
        [&] { return inserted.load() && Gone(); }, 40000);
    ASSERT_TRUE(inserted);
    EXPECT_TRUE(layoutSeen);
    ASSERT_EQ(Doc()->Objects.size(), before + 2);
    for (size_t i = before; i < before + 2; ++i) {
        const CDrawObject& glyph = *Doc()->Objects[i];
        EXPECT_EQ(glyph.ObjectName, CString(u"Glyph"));
        EXPECT_TRUE(glyph.IsPolynome());
        EXPECT_EQ(CString(glyph.Font.lfFaceName), CString(u"Liberation Sans"));
    }
    // Two characters, two different outlines.
    EXPECT_NE(Doc()->Objects[before]->Polynome.GetCount(), Doc()->Objects[before + 1]->Polynome.GetCount());
}

}  // namespace text_dialogs_scenario_test
