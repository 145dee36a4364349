// The canvas view reaches the application object and the main window's
// Options pane only through the services of its own floor: stand-ins of
// both hear what the view asks and tells.

#include "ViewFixture.h"

#include "controls/CommandIds.h"
#include "raster/DIBSection.h"
#include "tests/view/ViewServicesDouble.h"
#include "view/OptionsPaneServices.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewFrameServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace view_application_link_test {

// The fixture opens a view first and then swaps two recorders into the view's services: one for
// the application and one for the main window, which hands out a recording Options pane. The cases
// drive the view by command, by direct calls and by closing its frame, then read what the
// recorders kept. Both services are put back before the base fixture closes what is left of the
// view.
class ApplicationStandIn : public CNoViewApplication {
public:
    CDIBSection* NextDocumentPicture() override { return &picture; }
    void OpenNewDocument() override { openedWith = CSize(picture.GetWidth(), picture.GetHeight()); }
    void EditPackageInNewDocument(CView& parent, CDrawObject& package) override
    {
        packageParent = &parent;
        packageObject = &package;
    }
    void SetZoomComboText(double zoom) override { zooms.push_back(zoom); }
    CDIBSection picture;
    CSize openedWith{-1, -1};
    CView* packageParent = nullptr;
    CDrawObject* packageObject = nullptr;
    std::vector<double> zooms;
};

class OptionsPaneStandIn : public IOptionsPaneServices {
public:
    void SetDocument(CView* view, CVistrelDoc* document) override
    {
        followedView = view;
        followedDocument = document;
    }
    void SetCurrentObject(CDrawObject* object) override { current = object; }
    void SyncEditMode() override {}
    void SyncResizePercents() override {}
    void ForgetView(CView* view) override { forgotten.push_back(view); }
    CView* followedView = nullptr;
    CVistrelDoc* followedDocument = nullptr;
    CDrawObject* current = nullptr;
    std::vector<CView*> forgotten;
};

// The view gets at the pane only through this link, so the frame recorder has to own the pane that
// the last case reads.
class OptionsPaneFrameStandIn : public CNoViewFrameLink {
public:
    IOptionsPaneServices* GetOptionsPane() override { return &pane; }
    OptionsPaneStandIn pane;
};

class ViewApplicationLinkTest : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // Swapped in after the base SetUp, so the calls made while the view opens are not in the
        // records.
        previousApplication = SwapViewService(&ViewServices::application, &application);
        previousFrame = SwapViewService(&ViewServices::frame, &frameLink);
    }
    void TearDown() override
    {
        // Done while the recorders are still alive, since they are members of the fixture and the
        // services hold only pointers to them.
        SwapViewService(&ViewServices::frame, previousFrame);
        SwapViewService(&ViewServices::application, previousApplication);
        ViewFixture::TearDown();
    }

    ApplicationStandIn application;
    OptionsPaneFrameStandIn frameLink;
    IViewApplicationServices* previousApplication = nullptr;
    IViewFrameServices* previousFrame = nullptr;
};

TEST_F(ViewApplicationLinkTest, ASnapshotDocumentOpensOnTheDrawingRenderedIntoTheApplicationsPicture)
{
    frame->SendMessage(WM_COMMAND, ID_NEW_DOCUMENT_SNAPSHOT, 0);
    // The size was copied at the moment of OpenNewDocument, so 640 x 480, the fixture's canvas,
    // shows that the drawing was rendered before the document was asked for. An unasked one would
    // leave -1 x -1.
    EXPECT_EQ(application.openedWith, CSize(640, 480));
}

TEST_F(ViewApplicationLinkTest, ActivationShowsTheZoomAndPackageEditingAsksTheApplication)
{
    // The view was already opened by the fixture; forgetting it lets the same view be activated
    // afresh, now with the recorder listening.
    CVistrelView::ForgetActiveView(view);
    view->OnActivateView(TRUE, view, nullptr);
    // Stops the case here when nothing was recorded, as back() on an empty vector is undefined.
    ASSERT_FALSE(application.zooms.empty());
    EXPECT_DOUBLE_EQ(application.zooms.back(), view->GetZoomScale());

    CDrawObject* package = Add(std::make_unique<CDrawObject>());
    const BYTE bytes[4] = {1, 2, 3, 4};
    package->SetPackageData(bytes, sizeof bytes);
    view->SetCurrentObject(package);
    view->OnEditInsidePackage();
    EXPECT_EQ(application.packageParent, view);
    EXPECT_EQ(application.packageObject, package);
}

TEST_F(ViewApplicationLinkTest, TheOptionsPaneFollowsTheViewAndLetsItGo)
{
    CDrawObject* object = Add(std::make_unique<CDrawObject>());
    view->SetCurrentObject(object);
    view->UpdatePanes();
    EXPECT_EQ(frameLink.pane.followedView, view);
    EXPECT_EQ(frameLink.pane.followedDocument, doc);
    EXPECT_EQ(frameLink.pane.current, object);

    // Kept only to compare addresses: the view is gone after the frame closes and must not be used
    // through this pointer.
    CView* closed = view;
    frame->DestroyWindow();
    // Keeps TearDown from touching the closed frame again.
    frame = nullptr;
    // Exactly one entry: the pane is told once, and about this view.
    EXPECT_EQ(frameLink.pane.forgotten, std::vector<CView*>{closed});
}

}  // namespace view_application_link_test
