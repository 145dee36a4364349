// The whole program on a real display: the effect-graph dialog and tracing
// are reached as a person reaches them. Image > "Torvane..." on a clicked
// bitmap opens the effect dialog; a factory effect picked there, one of its
// sliders moved and Process give the bitmap the pixels the engine gives the
// same effect with the same value; Abort during the run on a large picture
// leaves it as it was; the bitmap's context menu traces it by colour into a
// group; "Shape Torvane..." from a shape's context menu, a shape effect
// picked, its slider moved and Process give the shape the outline of the
// engine's picture made from its own, and Abort leaves it as it was.

#include "MenuScenario.h"

#include "document/DrawingFixture.h"
#include "effects/NumColorsDlg.h"
#include "effects/TorvaneDlg.h"
#include "engine/TorvaneApi.h"
#include "objects/Group.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <string>

namespace effect_menus_scenario_test {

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
    void Click(CDrawObject* object, CPoint at)
    {
        Act([&] { VsXTestClick(Screen(at)); }, [&] { return View()->CurrentObject() == object; });
        ASSERT_EQ(View()->CurrentObject(), object);
    }
    // The dialogs the program opens from now on: their templates, each closed with answer.
    void CloseDialogsWith(INT_PTR answer)
    {
        VsSetDialogHook([this, answer](CDialog& d) {
            opened.push_back(d.m_nIDTemplate);
            d.EndDialog(static_cast<int>(answer));
        });
    }

    // What the open effect dialog shows, read on the program's thread while
    // its modal loop runs; the user's thread waits on it.
    struct DialogState {
        bool open = false;
        int fullRun = 0;
        bool running = false;
        int previewRuns = 0;
        CString loaded;
        double value = 0;
        std::vector<BYTE> display;
        CString button;
        // Where a person finds things: the effect's cell (once shown), the
        // panel's first row, Process and Cancel.
        CPoint effectCell{0, 0}, process{0, 0}, cancel{0, 0};
        CRect firstRow;
    };
    // From now on the effect dialog is watched: where its controls are once
    // it opens, and its state while it runs; `parameter` is the published
    // parameter read.
    void WatchEffectDialog(int parameter)
    {
        VsSetDialogHook([this](CDialog& d) {
            if (d.m_nIDTemplate != CTorvaneDlg::IDD)
                return;
            auto& dialog = static_cast<CTorvaneDlg&>(d);
            effectDialogObject = &dialog;
            effectDialog = d.m_hWnd;
            given.assign(dialog.m_sourceBits,
                         dialog.m_sourceBits + size_t(dialog.m_sourceWidth) * dialog.m_sourceHeight * 4);
            givenWidth = dialog.m_sourceWidth;
            givenHeight = dialog.m_sourceHeight;
        });
        watch = [this, parameter] {
            // The dialog object lives as long as its window.
            CTorvaneDlg* dialog = effectDialog && ::IsWindow(effectDialog) ? effectDialogObject : nullptr;
            std::lock_guard<std::mutex> lock(seen);
            state.open = dialog != nullptr;
            if (!dialog)
                return;
            state.fullRun = dialog->m_fullRun;
            state.running = dialog->m_engine.IsRunning() != 0;
            state.previewRuns = dialog->m_previewRuns;
            state.loaded = dialog->m_engine.GetLoadedPath();
            if (!dialog->m_fullRun)
                state.value = torvane_GetParams(parameter);
            // A shape's preview shows its picture as a mask over the checker.
            const CPreviewWndSimple& preview = dialog->m_preview;
            const CQuickBitmap& shown = preview.m_maskView.IsValid() ? preview.m_maskView : preview.m_display;
            state.display.assign(shown.GetBits(),
                                 shown.GetBits() ? shown.GetBits() + size_t(shown.GetWidth()) * shown.GetHeight() * 4
                                                 : shown.GetBits());
            dialog->GetDlgItemText(IDCANCEL, state.button);
            for (int i = 0; i < dialog->m_effects.GetCount(); ++i)
                if (dialog->m_effects.GetItemPath(i).Right(effectFile.GetLength()) == effectFile) {
                    CRect cell = dialog->m_effects.CellRect(dialog->m_effects.ComputeLayout(), i);
                    CRect client;
                    dialog->m_effects.GetClientRect(&client);
                    if (!CRect().IntersectRect(cell, client))
                        continue;
                    dialog->m_effects.ClientToScreen(&cell);
                    state.effectCell = cell.CenterPoint();
                }
            // The engine's panel is its own class: the first slider's track
            // lies 14 to 29 pixels below its top, 15 short of its right edge.
            if (CWnd* panel = CWnd::FromHandlePermanent(torvane_GetMultiControlHWND())) {
                CRect r;
                panel->GetWindowRect(&r);
                state.firstRow = CRect(r.left, r.top + 14, r.right - 15, r.top + 29);
            }
            CRect button;
            dialog->GetDlgItem(IDOK)->GetWindowRect(&button);
            state.process = button.CenterPoint();
            dialog->GetDlgItem(IDCANCEL)->GetWindowRect(&button);
            state.cancel = button.CenterPoint();
        };
    }
    DialogState Seen()
    {
        std::lock_guard<std::mutex> lock(seen);
        return state;
    }
    bool WaitFor(const std::function<bool(const DialogState&)>& condition, DWORD ms = 20000)
    {
        return VsXTestWaitUntil([&] { return condition(Seen()); }, ms);
    }
    // On the user's thread: the effect's cell clicked once the dialog shows
    // it, and the effect's preview waited for.
    bool PickEffect()
    {
        if (!WaitFor([&](const DialogState& s) { return s.open; })) return false;
        VsXTestWaitActive(VsXTestWindowOf(effectDialog));
        // An effect further down than the list shows is found as a person
        // finds it: by typing the first word of its name, which the list
        // searches for.
        if (!WaitFor([&](const DialogState& s) { return s.effectCell.x > 0; }, 1500)) {
            const std::string file = effectFile.ToUtf8();
            for (const char c : file.substr(0, file.find_first_of("_.")))
                VsXTestKey(UINT(std::toupper(static_cast<unsigned char>(c))));
        }
        if (!WaitFor([&](const DialogState& s) { return s.effectCell.x > 0; })) {
            VsXTestKey(VK_ESCAPE);
            return false;
        }
        const CPoint cell = Seen().effectCell;
        VsXTestMovePointer(cell);
        VsXTestClick(cell);
        const bool loaded = WaitFor([&](const DialogState& s) {
            return s.loaded.Right(effectFile.GetLength()) == effectFile && s.previewRuns >= 1 && !s.display.empty();
        });
        if (!loaded)
            VsXTestKey(VK_ESCAPE);
        return loaded;
    }
    // On the user's thread once the command is chosen: the effect picked, its
    // first slider dragged from one share of its width to another (a drag
    // moves the value by the range's same share) until the value and the
    // preview change, then Process.
    void PickMoveAndProcess(DialogState& picked, DialogState& moved, double from, double to)
    {
        if (!PickEffect())
            return;
        picked = Seen();
        const CRect row = picked.firstRow;
        VsXTestDrag(CPoint(row.left + int(row.Width() * from), row.CenterPoint().y),
                    CPoint(row.left + int(row.Width() * to), row.CenterPoint().y));
        WaitFor([&](const DialogState& s) {
            return s.value != picked.value && s.previewRuns > picked.previewRuns && s.display != picked.display;
        });
        moved = Seen();
        VsXTestClick(moved.process);
    }
    // On the user's thread once the command is chosen: the effect picked,
    // Process, and Abort while the run is on; what the dialog showed then.
    DialogState PickProcessAndAbort()
    {
        if (!PickEffect())
            return {};
        VsXTestClick(Seen().process);
        WaitFor([](const DialogState& s) { return s.fullRun && s.running && s.button == CString(u"Abort"); });
        const DialogState running = Seen();
        VsXTestClick(running.cancel);
        return running;
    }

    CDrawObject* bitmap = nullptr;
    CDrawObject* shape = nullptr;
    std::vector<UINT> opened;

    CString effectFile;
    std::atomic<HWND> effectDialog{nullptr};
    CTorvaneDlg* effectDialogObject = nullptr;
    std::vector<BYTE> given;
    int givenWidth = 0, givenHeight = 0;
    std::mutex seen;
    DialogState state;
};

// The engine's own run of an effect file with one published value on 32-bit
// pixels: its output at their size.
std::vector<BYTE> EngineOutput(const CString& path, int parameter, double value, std::vector<BYTE> pixels, int w,
                               int h)
{
    torvane_ReInitGraph();
    const std::wstring wide(path.Str().begin(), path.Str().end());
    std::vector<BYTE> out(pixels.size());
    if (torvane_LoadNodfx(wide.c_str()) == 1) {
        torvane_SetParams(parameter, value);
        if (torvane_ProcessFullImageNoMT(pixels.data(), w, h, nullptr) == 1)
            torvane_GetOutputBuffer(out.data(), w, h);
    }
    torvane_CleanMemory();
    return out;
}

// The engine's run on a bitmap, the source's alpha kept as the dialog keeps it.
std::vector<BYTE> EngineRun(const CString& path, int parameter, double value, const std::vector<BYTE>& pixels, int w,
                            int h)
{
    std::vector<BYTE> out = EngineOutput(path, parameter, value, pixels, w, h);
    for (size_t i = 3; i < out.size(); i += 4)
        out[i] = pixels[i];
    return out;
}

// The engine's run on a shape's picture: it sees the picture's alpha as an
// opaque grey picture, and its output's brightness is the result's alpha.
std::vector<BYTE> EngineShapeRun(const CString& path, int parameter, double value, const std::vector<BYTE>& pixels,
                                 int w, int h)
{
    std::vector<BYTE> grey(pixels.size());
    for (size_t i = 0; i < grey.size(); i += 4) {
        grey[i] = grey[i + 1] = grey[i + 2] = pixels[i + 3];
        grey[i + 3] = 255;
    }
    std::vector<BYTE> out = EngineOutput(path, parameter, value, grey, w, h);
    for (size_t i = 0; i < out.size(); i += 4)
        out[i + 3] = BYTE((out[i] + out[i + 1] + out[i + 2]) / 3);
    return out;
}

// The box of the pixels at least half opaque, rows counted from the top of
// the bottom-up picture.
CRect HalfOpaqueBounds(const std::vector<BYTE>& bgra, int w, int h)
{
    CRect bounds(w, h, 0, 0);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            if (bgra[(size_t(row) * w + x) * 4 + 3] >= 128) {
                const int y = h - 1 - row;
                bounds = CRect(std::min<int>(bounds.left, x), std::min<int>(bounds.top, y),
                               std::max<int>(bounds.right, x + 1), std::max<int>(bounds.bottom, y + 1));
            }
    return bounds;
}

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

TEST_F(EffectMenusScenario, AFactoryEffectWithAMovedSliderGivesTheBitmapTheEnginesPixels)
{
    // "Colour Shift": its first slider is the hue, 120 in the file.
    effectFile = u"colour_shift.nodfx";
    constexpr int kHue = 0;
    Click(bitmap, CPoint(80, 80));
    WatchEffectDialog(kHue);
    DialogState picked, moved;
    bool chosen = false;
    Act(
        [&] {
            // Along the hue's slider towards its left end.
            chosen = ClickThrough({'I', {}, kTorvane});
            if (chosen)
                PickMoveAndProcess(picked, moved, 0.6, 0.25);
        },
        [&] { return !Seen().open; }, 60000);
    ASSERT_TRUE(chosen);
    ASSERT_FALSE(picked.display.empty()) << "the effect was never picked";
    EXPECT_EQ(picked.value, 120);
    EXPECT_NE(moved.value, picked.value) << "the slider did not move";
    EXPECT_NE(moved.display, picked.display) << "the preview did not change";

    int w = 0, h = 0;
    const BYTE* now = bitmap->GetBitmapPixels(&w, &h);
    ASSERT_EQ(w, givenWidth);
    ASSERT_EQ(h, givenHeight);
    ASSERT_NE(now, nullptr);
    const std::vector<BYTE> result(now, now + size_t(w) * h * 4);
    EXPECT_NE(result, given);
    EXPECT_EQ(result, EngineRun(moved.loaded, kHue, moved.value, given, w, h));
}

TEST_F(EffectMenusScenario, AbortDuringTheRunOnALargePictureLeavesItAsItWas)
{
    effectFile = u"dramatic_tone.nodfx";
    Doc()->CanvasSize = CSize(3000, 2400);
    Doc()->Objects.push_back(drawingtest::HalfTransparentBitmap(0, 0, 3000, 2400));
    CDrawObject* large = Doc()->Objects.back().get();
    View()->SetCurrentObject(large);
    VsTestPumpMessages(100);
    int w = 0, h = 0;
    const BYTE* bits = large->GetBitmapPixels(&w, &h);
    const std::vector<BYTE> before(bits, bits + size_t(w) * h * 4);
    WatchEffectDialog(0);
    DialogState running;
    bool chosen = false;
    Act(
        [&] {
            chosen = ClickThrough({'I', {}, kTorvane});
            if (chosen)
                running = PickProcessAndAbort();
        },
        [&] { return !Seen().open; }, 60000);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(running.fullRun && running.running) << "Abort came after the run";
    EXPECT_FALSE(torvane_IsRunning());
    bits = large->GetBitmapPixels(&w, &h);
    EXPECT_EQ(w, 3000);
    EXPECT_EQ(h, 2400);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), bits));
}

TEST_F(EffectMenusScenario, AShapeEffectFromTheShapesContextMenuGivesTheShapeTheOutlineOfTheEnginesPicture)
{
    // "Bolder": its one slider is the thickness, 8 in the file.
    effectFile = u"bolder.nodfx";
    constexpr int kThickness = 0;
    const CRect box = shape->GetOuterRect();
    // The shape's rendering with 0.3 of its width around it.
    CRect area = shape->GetFullBoundRectFrom(shape->GetRedrawRect());
    area.InflateRect(box.Width() * 3 / 10, box.Width() * 3 / 10);
    Click(shape, CPoint(380, 100));
    WatchEffectDialog(kThickness);
    DialogState picked, moved;
    bool chosen = false;
    Act(
        [&] {
            // A tenth of the thickness's range thicker.
            chosen = RightClickThrough(Screen(CPoint(380, 100)), {}, kShapeTorvane);
            if (chosen)
                PickMoveAndProcess(picked, moved, 0.4, 0.5);
        },
        [&] { return !Seen().open; }, 60000);
    ASSERT_TRUE(chosen);
    ASSERT_FALSE(picked.display.empty()) << "the effect was never picked";
    EXPECT_EQ(picked.value, 8);
    EXPECT_NE(moved.value, picked.value) << "the slider did not move";
    EXPECT_NE(moved.display, picked.display) << "the preview did not change";

    // The dialog was given that area of the shape's rendering: its opaque part is the shape.
    ASSERT_EQ(CSize(givenWidth, givenHeight), area.Size());
    const CRect shown = HalfOpaqueBounds(given, givenWidth, givenHeight);
    EXPECT_NEAR(shown.Width(), box.Width(), 4);
    EXPECT_NEAR(shown.Height(), box.Height(), 4);
    const std::vector<BYTE> expected =
        EngineShapeRun(moved.loaded, kThickness, moved.value, given, givenWidth, givenHeight);
    ASSERT_EQ(shape->Type, OBJ_POLYNOME);
    // The outline is that picture's, placed where the shape's picture was.
    CRect outline = HalfOpaqueBounds(expected, givenWidth, givenHeight);
    EXPECT_GT(outline.Width(), shown.Width()) << "the shape grew bolder";
    outline.OffsetRect(area.TopLeft());
    const CRect now(CPoint(shape->Box.Left, shape->Box.Top), CSize(shape->Box.Width, shape->Box.Height));
    EXPECT_NEAR(now.left, outline.left, 2);
    EXPECT_NEAR(now.top, outline.top, 2);
    EXPECT_NEAR(now.right, outline.right, 2);
    EXPECT_NEAR(now.bottom, outline.bottom, 2);
    // Pixel by pixel the shape covers what the engine's picture covers, but
    // for the traced curve's smoothing, and shows its own colour there.
    const CDIBSection& look = shape->RenderedImage;
    const CRect outer = shape->GetOuterRect();
    ASSERT_EQ(CSize(look.GetWidth(), look.GetHeight()), outer.Size());
    int covered = 0, differing = 0, otherColour = 0;
    for (int y = 0; y < outer.Height(); ++y)
        for (int x = 0; x < outer.Width(); ++x) {
            const BYTE* drawn = look.GetBits() + (size_t(outer.Height() - 1 - y) * outer.Width() + x) * 4;
            const int ix = outer.left + x - area.left, iy = outer.top + y - area.top;
            const bool inside = ix >= 0 && iy >= 0 && ix < givenWidth && iy < givenHeight &&
                                expected[(size_t(givenHeight - 1 - iy) * givenWidth + ix) * 4 + 3] >= 128;
            covered += inside;
            differing += inside != (drawn[3] >= 128);
            otherColour += inside && drawn[3] == 255 && RGB(drawn[2], drawn[1], drawn[0]) != shape->FillColor;
        }
    EXPECT_LT(differing, covered / 100);
    EXPECT_EQ(otherColour, 0);
    EXPECT_TRUE(shape->Bitmap.IsEmpty()) << "the engine's picture is not laid over the shape";
}

TEST_F(EffectMenusScenario, AbortDuringAShapeEffectsRunLeavesTheShapeAsItWas)
{
    effectFile = u"smooth_outline.nodfx";
    Doc()->CanvasSize = CSize(3000, 2400);
    Doc()->Objects.push_back(drawingtest::Shape(100, 100, 1800, 1400, RGB(200, 40, 40), true));
    CDrawObject* large = Doc()->Objects.back().get();
    View()->SetCurrentObject(large);
    VsTestPumpMessages(100);
    const CRect box = large->GetOuterRect();
    WatchEffectDialog(0);
    DialogState running;
    bool chosen = false;
    Act(
        [&] {
            chosen = ClickThrough({'I', {}, kShapeTorvane});
            if (chosen)
                running = PickProcessAndAbort();
        },
        [&] { return !Seen().open; }, 60000);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(running.fullRun && running.running) << "Abort came after the run";
    EXPECT_FALSE(torvane_IsRunning());
    EXPECT_EQ(large->Type, OBJ_BEZIER);
    EXPECT_EQ(large->GetOuterRect(), box);
    EXPECT_TRUE(large->Bitmap.IsEmpty());
}

}  // namespace effect_menus_scenario_test
