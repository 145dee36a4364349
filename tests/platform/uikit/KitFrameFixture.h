#pragma once
// Tests that start the application with the main window of KitTestFrame.h.

#include "KitTestFrame.h"
#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

// Tests that start the application with its main window.
class KitFrameTestBase : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.Start()); }
    void TearDown() override { VsSetPopupMenuHook(nullptr); }
    CKitTestFrame* Frame() { return app.Main(); }
    CKitCommandBars* Bars() { return app.Main()->GetCommandBars(); }
    CKitTestApp app;
};
