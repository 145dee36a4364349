/*
 * Checks the two canvas accelerator tables, first by counting their entries and then by sending
 * keys to a window that uses one of them. Both tests register the tables before loading them by
 * id. In the second test a key passes through the message pump to PreTranslateMessage, and a match
 * comes back to the window as a command that OnCommand records.
 */
#include "app/AcceleratorTables.h"

#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace accelerator_tables_test {

// A window that translates keys with one accelerator table and records the commands.
class CAcceleratedWnd : public CWnd {
public:
    explicit CAcceleratedWnd(UINT table) : m_table(LoadAccelerators(nullptr, MAKEINTRESOURCE(table))) {}
    std::vector<UINT> commands;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // A key found in the table ends here as handled. Other messages go on to the base class.
        return TranslateAccelerator(m_hWnd, m_table, msg) || CWnd::PreTranslateMessage(msg);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // The command's id is in the low word; the high word only tells where the command came
        // from.
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }

private:
    HACCEL m_table;
};

TEST(AcceleratorTables, TheCanvasTableHasFiftyEntriesTheOtherFortyTwo)
{
    RegisterAcceleratorTables();
    HACCEL canvas = LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_CANVAS_ACCELERATORS));
    HACCEL noResize = LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_CANVAS_ACCELERATORS_NO_RESIZE));
    // Without a buffer the call copies nothing and returns the number of entries.
    EXPECT_EQ(CopyAcceleratorTable(canvas, nullptr, 0), 50);
    EXPECT_EQ(CopyAcceleratorTable(noResize, nullptr, 0), 42);
    std::vector<ACCEL> entries(50);
    CopyAcceleratorTable(canvas, entries.data(), 50);
    int resize = 0;
    for (const ACCEL& entry : entries) {
        EXPECT_TRUE(entry.fVirt & FVIRTKEY);
        if (entry.cmd >= 33112 && entry.cmd <= 33115)
            ++resize;
    }
    // Four resize commands with eight entries between them, which equals the difference between
    // the tables: 50 - 42 = 8.
    EXPECT_EQ(resize, 8);
}

TEST(AcceleratorTables, KeysBecomeTheirCommands)
{
    RegisterAcceleratorTables();
    CAcceleratedWnd wnd(IDR_CANVAS_ACCELERATORS);
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"keys", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    wnd.SetFocus();
    const struct {
        UINT key;
        bool shift;
        bool control;
        UINT command;
    } keys[] = {
        {'Z', false, true, 57643},        // Undo
        {VK_INSERT, true, false, 57637},  // Paste
        {VK_ADD, false, false, 33098},    // Zoom In (numeric keypad)
        {VK_LEFT, true, false, 33112},    // resize by one step
        {VK_LEFT, false, false, 32818},   // Nudge Left
        {'S', false, true, 57603},        // save
    };
    for (const auto& k : keys) {
        // Emptied for each key, so that a size of 1 below proves that this key gave exactly one
        // command.
        wnd.commands.clear();
        VsTestKey(wnd.m_hWnd, k.key, k.shift, k.control);
        VsTestPumpMessages();
        ASSERT_EQ(wnd.commands.size(), 1u) << k.command;
        EXPECT_EQ(wnd.commands[0], k.command);
    }
    // A letter without Ctrl is typed, not translated.
    wnd.commands.clear();
    VsTestKey(wnd.m_hWnd, 'Z');
    VsTestPumpMessages();
    EXPECT_TRUE(wnd.commands.empty());
    wnd.DestroyWindow();
}

}  // namespace accelerator_tables_test
