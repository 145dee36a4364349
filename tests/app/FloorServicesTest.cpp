// Each floor's services: a floor's double stands in for all of them and puts
// back what was there, one service swapped in leaves the others alone, and a
// member installed as null takes the floor's own answer.

#include "app/StartupHooks.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "raster/DIBSection.h"
#include "tests/controls/MiddleServicesDouble.h"
#include "tests/document/DocumentServicesDouble.h"
#include "tests/objects/ObjectServicesDouble.h"
#include "tests/raster/RasterServicesDouble.h"
#include "tests/view/ViewServicesDouble.h"

#include <gtest/gtest.h>

namespace floor_services_test {

// Every member of the floor's services, as untyped addresses in order.
std::vector<const void*> Members(const RasterServices& s) { return {s.imageStore, s.imageCompression, s.workProgress}; }
std::vector<const void*> Members(const ObjectServices& s) { return {s.textures}; }
std::vector<const void*> Members(const MiddleServices& s)
{
    return {s.controlResources, s.mainFrame, s.pdfPages, s.librarySection};
}
std::vector<const void*> Members(const DocumentServices& s)
{
    return {s.shell,          s.application,   s.programState, s.canvasDialogs,
            s.captureOverlay, s.captureSwitch, s.clipboard,    s.exports};
}
std::vector<const void*> Members(const ViewServices& s)
{
    return {s.application,  s.frame,    s.commands,        s.placement,    s.recorderHandOver,
            s.shapeTorvane, s.pdfPages, s.colorCorrection, s.liquifyEditor};
}

// While the double lives every member of its floor is one of its bases (none
// is left at what was installed before, none is null); afterwards the floor
// is as it was.
template <class Double, class Services>
void ExpectStandsInForTheFloor(const Services& (*get)())
{
    const std::vector<const void*> before = Members(get());
    {
        Double stand;
        const std::vector<const void*> during = Members(get());
        ASSERT_EQ(during.size(), before.size());
        for (size_t i = 0; i < during.size(); ++i) {
            EXPECT_NE(during[i], nullptr) << i;
            EXPECT_NE(during[i], before[i]) << i;
        }
    }
    EXPECT_EQ(Members(get()), before);
}

TEST(FloorServices, EachFloorsDoubleStandsInForAllOfItsServicesAndPutsThemBack)
{
    ExpectStandsInForTheFloor<RasterServicesDouble>(GetRasterServices);
    ExpectStandsInForTheFloor<ObjectServicesDouble>(GetObjectServices);
    ExpectStandsInForTheFloor<MiddleServicesDouble>(GetMiddleServices);
    ExpectStandsInForTheFloor<DocumentServicesDouble>(GetDocumentServices);
    ExpectStandsInForTheFloor<ViewServicesDouble>(GetViewServices);
}

TEST(FloorServices, OneSwappedServiceLeavesTheOthersAndANullOneTakesTheFloorsOwnAnswer)
{
    DocumentServicesDouble floor;
    struct CountingOverlay : public ICaptureOverlayServices {
        INT_PTR Run(const CCaptureOverlaySetup&, CCaptureOverlayResult&) override { return ++runs, IDOK; }
        int runs = 0;
    } overlay;
    const std::vector<const void*> before = Members(GetDocumentServices());
    EXPECT_EQ(SwapDocumentService(&DocumentServices::captureOverlay, &overlay),
              static_cast<ICaptureOverlayServices*>(&floor));
    std::vector<const void*> expected = before;
    expected[4] = &overlay;
    EXPECT_EQ(Members(GetDocumentServices()), expected);

    // Without an overlay installed the floor's own cancels, and no run reaches the swapped-out one.
    SwapDocumentService(&DocumentServices::captureOverlay, nullptr);
    ASSERT_NE(GetDocumentServices().captureOverlay, nullptr);
    CCaptureOverlaySetup setup;
    CCaptureOverlayResult result;
    EXPECT_EQ(GetDocumentServices().captureOverlay->Run(setup, result), IDCANCEL);
    EXPECT_EQ(overlay.runs, 0);

    // The view's dialogs likewise end as Cancel does without their runners.
    const ViewServices saved = SetViewServices({});
    CDIBSection image, output;
    CVistrelDoc doc;
    double values[3] = {1, 1, 1};
    EXPECT_EQ(GetViewServices().shapeTorvane->Run(u"TorvaneShape", image, output, nullptr), IDCANCEL);
    EXPECT_EQ(GetViewServices().pdfPages->Run(doc, nullptr), IDCANCEL);
    EXPECT_EQ(GetViewServices().colorCorrection->Run(u"", values, nullptr, nullptr, 0, 0, nullptr), IDCANCEL);
    SetViewServices(saved);
}

}  // namespace floor_services_test
