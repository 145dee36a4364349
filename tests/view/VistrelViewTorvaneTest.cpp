// "Torvane..." from the user's click on a bitmap object to its new pixels: the
// object clicked, the command sent through the frame, an effect chosen in
// the list and Process pressed; the object then holds exactly what a bare
// host's run of the same file makes of the same rendered pixels, with the
// object's own alpha, and Undo gives the old pixels back.

#include "MouseFixture.h"

#include "common/ScratchFolder.h"
#include "animation/UserDiffData.h"
#include "controls/CommandIds.h"
#include "controls/DialogDriving.h"
#include "document/VistrelDoc.h"
#include "effects/TorvaneDlg.h"
#include "engine/TorvaneApi.h"
#include "objects/DrawObject.h"
#include "platform/framework/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vistrel_view_torvane_test {

// Runs one effect file twice, once through the application's dialog and once through the engine's
// plain functions, and compares the resulting pixels byte by byte. The fixture puts the effect
// below a scratch documents folder before a dialog opens, and clears the folder override and the
// dialog hook afterwards. In the test a hook acts as the user: it copies the dialog's source
// pixels, picks the effect and presses OK. Those copied pixels feed the second run, so both runs
// start from the same input. Undo comes last, because it replaces the pixels under test.
class TorvaneCommandTest : public viewtest::MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
        std::filesystem::create_directories(scratch.Child("docs/Vistrel5/Torvane"));
        std::filesystem::copy_file(std::string(TORVANE_TEST_EFFECTS) + "/blur_curves_blend.nodfx",
                                   scratch.Child("docs/Vistrel5/Torvane/blur_curves_blend.nodfx"));
    }
    void TearDown() override
    {
        // A hook installed by a test may refer to locals of the test body, so none may stay behind
        // when that body has ended.
        VsSetDialogHook(nullptr);
        CUserDiffData::SetDocumentsFolderOverride(CString());
        MouseFixture::TearDown();
    }
    static std::vector<BYTE> Bytes(const CDrawObject* o)
    {
        // Four bytes per pixel are copied with no gap between rows. The copy stays usable after
        // the object's bitmap has been replaced.
        const BYTE* p = const_cast<CDrawObject*>(o)->GetBitmapBits();
        return std::vector<BYTE>(p, p + size_t(o->Bitmap.GetWidth()) * o->Bitmap.GetHeight() * 4);
    }
    ScratchFolder scratch;
};

TEST_F(TorvaneCommandTest, AnEffectRunOnAClickedBitmapMatchesABareHostAndUndoes)
{
    const int w = 64, h = 48;
    std::vector<BYTE> pixels(size_t(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        // Blue, green and red stay below 256 (at most 252, 235 and 180), so nothing wraps. Alpha
        // runs from 120 to 219, which makes a lost or overwritten alpha visible.
        pixels[size_t(i) * 4 + 0] = BYTE(i % w * 4);
        pixels[size_t(i) * 4 + 1] = BYTE((i / w) * 5);
        pixels[size_t(i) * 4 + 2] = BYTE((i % 7) * 30);
        pixels[size_t(i) * 4 + 3] = BYTE(120 + i % 100);
    }
    auto made = std::make_unique<CDrawObject>();
    made->SetBitmap(pixels.data(), w, h, 0);
    made->ConvertToBitmapObject(CPoint(40, 40));
    made->Render();
    CDrawObject* object = Add(std::move(made));
    // The object is already in the document here, so there is a saved state that holds it with its
    // old pixels.
    view->SaveUndo();
    Paint();
    const CRect box = object->GetBoxRect();
    Press(box.CenterPoint());
    Release(box.CenterPoint());
    ASSERT_EQ(view->CurrentObject(), object);
    const std::vector<BYTE> before = Bytes(object);

    std::vector<BYTE> rendered;
    int rw = 0, rh = 0;
    CString chosen;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        auto& dialog = static_cast<CTorvaneDlg&>(d);
        VsTestPumpMessages();
        rw = dialog.m_sourceWidth;
        rh = dialog.m_sourceHeight;
        // The pixels are copied because the comparison runs after the dialog has closed.
        rendered.assign(dialog.m_sourceBits, dialog.m_sourceBits + size_t(rw) * rh * 4);
        // The user's effect among the factory's, found by its path.
        const CString wanted = scratch.ChildC("docs/Vistrel5/Torvane/blur_curves_blend.nodfx");
        int row = 0;
        while (row < dialog.m_effects.GetCount() && dialog.m_effects.GetItemPath(row) != wanted)
            ++row;
        const CMultipleSelector::Layout layout = dialog.m_effects.ComputeLayout();
        VsTestClick(dialog.m_effects.m_hWnd, dialog.m_effects.CellRect(layout, row).CenterPoint());
        VsTestPumpMessages(20);
        // The loaded path is read after the click's messages have been handled and before OK
        // closes the dialog that owns the engine.
        chosen = dialog.m_engine.GetLoadedPath();
        ClickItem(dialog, IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33226);
    VsSetDialogHook(saved);
    ASSERT_EQ(chosen, scratch.ChildC("docs/Vistrel5/Torvane/blur_curves_blend.nodfx"));
    ASSERT_GT(rw, 0);

    // The bare host: the same file on the same rendered pixels.
    torvane_ReInitGraph();
    const std::wstring path(chosen.Str().begin(), chosen.Str().end());
    ASSERT_EQ(torvane_LoadNodfx(path.c_str()), 1);
    // The engine gets a copy, since the alpha bytes of the rendered pixels are needed again below.
    std::vector<BYTE> input = rendered;
    ASSERT_EQ(torvane_ProcessFullImageNoMT(input.data(), rw, rh, nullptr), 1);
    int ow = 0, oh = 0;
    torvane_GetOutputSize(ow, oh);
    ASSERT_EQ(ow, rw);
    ASSERT_EQ(oh, rh);
    std::vector<BYTE> expected(size_t(ow) * oh * 4);
    ASSERT_EQ(torvane_GetOutputBuffer(expected.data(), ow, oh), 1);
    torvane_CleanMemory();
    // Alpha is the fourth byte of a pixel (3, 7, 11 and so on). The engine's alpha is replaced by
    // that of the input, because the object is to keep its own.
    for (size_t i = 3; i < expected.size(); i += 4)
        expected[i] = rendered[i];

    EXPECT_EQ(object->Bitmap.GetWidth(), rw);
    EXPECT_EQ(object->Bitmap.GetHeight(), rh);
    EXPECT_EQ(object->BitmapWidth, rw);
    EXPECT_TRUE(Bytes(object) == expected);
    // Without this check an effect that changed nothing in either run would pass.
    EXPECT_NE(Bytes(object), before);
    EXPECT_EQ(view->CurrentObject(), object);
    EXPECT_TRUE(doc->IsModified());

    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    // The object is fetched from the document again, so the check does not rely on the old pointer
    // surviving the undo.
    ASSERT_EQ(doc->Objects.size(), 1u);
    EXPECT_TRUE(Bytes(doc->Objects.front().get()) == before);
}

}  // namespace vistrel_view_torvane_test
