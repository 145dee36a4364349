// The application's lookups over the main window: the command of a key in
// the accelerator table and the zoom text of the command bars' zoom combo.

#include "MainFrameFixture.h"

#include "app/VistrelApp.h"
#include "platform/uikit/KitCommandBar.h"

namespace {

class VistrelAppCommandsTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        vistrel = GetVistrelApp();
        vistrel->m_pMainWnd = Frame();
    }
    void TearDown() override { vistrel->m_pMainWnd = nullptr; }
    CKitControl* ZoomCombo()
    {
        return Bars()->FindControl(kitControlComboBox, ID_ZOOM_COMBO);
    }
    CVistrelApp* vistrel = nullptr;
};

TEST_F(VistrelAppCommandsTest, KeysFindTheirCommands)
{
    struct Case {
        BOOL alt, ctrl, shift;
        UINT key;
        int command;
    } cases[] = {
        {FALSE, TRUE, FALSE, 'S', 57603},
        {FALSE, FALSE, FALSE, VK_F1, 32865},
        {TRUE, TRUE, TRUE, 0x07, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vistrel->FindAcceleratorCommand(c.alt, c.ctrl, c.shift, c.key), c.command) << c.key;
    vistrel->m_pMainWnd = nullptr;
    EXPECT_EQ(vistrel->FindAcceleratorCommand(FALSE, TRUE, FALSE, 'S'), -1);
}

TEST_F(VistrelAppCommandsTest, TheZoomComboShowsTheZoom)
{
    CKitControl* combo = ZoomCombo();
    ASSERT_NE(combo, nullptr);
    struct Case {
        double zoom;
        const char16_t* text;
        bool listed;
    } cases[] = {{0.5, u"50%", true}, {2.5, u"250%", false}, {2.0, u"200%", true}, {0.125, u"13%", false}};
    for (const Case& c : cases) {
        vistrel->SetZoomComboText(c.zoom);
        EXPECT_EQ(combo->GetEditText(), CString(c.text)) << c.zoom;
        if (c.listed) {
            EXPECT_EQ(combo->GetListText(combo->GetCurSel()), CString(c.text));
        }
    }
}

} // namespace
