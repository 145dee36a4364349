// The view's Shape Torvane and Manage Pages commands reach the program's own
// dialogs once the start-up hooks are in.

#include "app/StartupHooks.h"
#include "document/VistrelDoc.h"
#include "effects/TorvaneDlg.h"
#include "exchange/PDFeditDlg.h"
#include "raster/DIBSection.h"
#include "tests/view/ViewServicesDouble.h"
#include "view/PdfPagesServices.h"
#include "view/ShapeTorvaneServices.h"

#include "platform/windowing/Windowing.h"
#include "view/ViewServices.h"

#include <gtest/gtest.h>

// Installs the program's services and start-up hooks, then runs the two view services they provide
// under a dialog hook that notes the template id and cancels. The id shows which dialog each
// service opened, and the returned IDCANCEL shows that its result comes back to the caller.
TEST(StartupRunners, ShapeTorvaneAndManagePagesOpenTheirDialogs)
{
    InstallProgramServices();
    InstallStartupHooks();
    UINT opened = 0;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        opened = d.m_nIDTemplate;
        d.EndDialog(IDCANCEL);
    });

    IShapeTorvaneServices* shape = GetViewServices().shapeTorvane;
    ASSERT_NE(shape, nullptr);
    CDIBSection image;
    image.Create(8, 6);
    CDIBSection output;
    EXPECT_EQ(shape->Run(u"TorvaneShape", image, output, nullptr), IDCANCEL);
    EXPECT_EQ(opened, UINT(CTorvaneDlg::IDD));
    EXPECT_TRUE(output.IsEmpty());

    // Cleared so that the first dialog's id cannot stand in for the second's.
    opened = 0;
    IPdfPagesServices* pages = GetViewServices().pdfPages;
    ASSERT_NE(pages, nullptr);
    CVistrelDoc doc;
    EXPECT_EQ(pages->Run(doc, nullptr), IDCANCEL);
    EXPECT_EQ(opened, UINT(CPDFeditDlg::IDD));

    // The hook refers to locals of this test, so it must go before they do.
    VsSetDialogHook(saved);
    SwapViewService(&ViewServices::shapeTorvane, nullptr);
    SwapViewService(&ViewServices::pdfPages, nullptr);
}
