/*
 * Exercises the main image node, both alone and as the node a new CGraphMaster already holds,
 * which MainOf looks up. The tests pin down its parameter table, the size text that a view context
 * writes, what ResetParams leaves alone, and the request sent by the crop button. That request
 * travels as a window message to the window given to the run, so CRequestWnd stands in for the
 * editor's window and keeps what arrives.
 */
#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/TorvaneApi.h"
#include "engine/nodes/GraphMainImage.h"
#include "engine/GraphTestNodes.h"

#include <gtest/gtest.h>

namespace graph_main_image_test {

using namespace torvane;
using namespace graphtest;

// Records the nodes' requests besides the run messages.
class CRequestWnd : public CRecordingWnd {
public:
    // Pairs of the asking node's address and the request code, in order of arrival.
    std::vector<std::pair<WPARAM, LPARAM>> requests;

protected:
    afx_msg LRESULT OnNodeRequest(WPARAM node, LPARAM what)
    {
        requests.emplace_back(node, what);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Messages without an entry here go on to CRecordingWnd's map, so the run messages are still
// recorded.
BEGIN_MESSAGE_MAP(CRequestWnd, CRecordingWnd)
    ON_MESSAGE(kTorvaneNodeRequestMessage, &CRequestWnd::OnNodeRequest)
END_MESSAGE_MAP()

CGraphMainImage* MainOf(CGraphMaster& master)
{
    // Gives null both when no node has that id and when the node is of another type.
    return dynamic_cast<CGraphMainImage*>(master.FindNode(master.m_mainImageId));
}


TEST(GraphMainImage, ItsElevenParametersAndTheirKinds)
{
    CGraphMainImage node;
    EXPECT_EQ(node.m_name, CString(u"Main Image"));
    EXPECT_EQ(node.m_icon, CString(u"input"));
    EXPECT_EQ(node.GetNumInputs(), 0);
    ASSERT_EQ(node.GetParamCount(), 11);
    // Rows follow the parameter index, and texts must match to the trailing blank. The last row is
    // the crop button in its greyed state, before a view context frees it.
    const struct {
        const char16_t* text;
        int kind;
        double value, min, max, extra;
    } expected[] = {
        {u"Resize Input:", 1, 0, 0, 1, 2},
        {u"Resize Input %", 0, 100, 10, 100, 0},
        {u"-no image- ", 10, 0, 0, 1, 0},
        {u"Create Empty Image", 18, 0, 0, 1, 8},
        {u"Width ", 16, 1500, 10, 6000, 0},
        {u"Height ", 16, 1200, 10, 4000, 0},
        {u"Background", 4, 0, 0, 16777215, 9868167},
        {u"Transparent", 1, 0, 0, 1, 0},
        {u"Quick Rotation ", 2, 0, 0, 1, 0},
        {u"None|Clockwise|Counter Clockwise", 3, 0, 0, 2, 0},
        {u"Edit Crop and Rotation", 162, 0, 0, 0, 0},
    };
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const CGraphParamItem* p = node.GetParamEntry(i);
        EXPECT_EQ(p->text, CString(expected[i].text));
        EXPECT_EQ(p->kind, expected[i].kind);
        EXPECT_EQ(p->value, expected[i].value);
        EXPECT_EQ(p->min, expected[i].min);
        EXPECT_EQ(p->max, expected[i].max);
        EXPECT_EQ(p->extra, expected[i].extra);
    }
}

TEST(GraphMainImage, TheViewContextShowsSizeAndZoomAndFreesTheCropButtonOnce)
{
    CGraphMaster master;
    CGraphMainImage* main = MainOf(master);
    ASSERT_NE(main, nullptr);
    SetMain(master, 800, 600);
    master.SetViewContext(1600, 1200, 0, 0, 1, 1, 0.5);
    // The text takes the full size from the view context, not the 800 × 600 of the main image.
    EXPECT_EQ(main->GetParamText(CGraphMainImage::kSizeText), CString(u"Input Size 1600 x 1200, Zoom: 0.50"));
    EXPECT_EQ(main->GetParamKind(CGraphMainImage::kEditCrop), kParamButton);
    // Greyed again by someone else, it stays so: the node frees it only once.
    main->GetParams().ShowEntry(CGraphMainImage::kEditCrop, 0);
    SetMain(master, 1024, 768);
    // A view context with size 0 makes the text fall back to the main image's own size, 1024 ×
    // 768.
    master.SetViewContext(0, 0, 0, 0, 1, 1, 1.0);
    EXPECT_EQ(main->GetParamText(CGraphMainImage::kSizeText), CString(u"Input Size 1024 x 768, Zoom: 1.00"));
    EXPECT_EQ(main->GetParamKind(CGraphMainImage::kEditCrop), kParamButton + kParamHiddenOffset);
}

TEST(GraphMainImage, ResetClearsResizeCanvasAndRotationOnly)
{
    CGraphMainImage node;
    for (int i : {0, 1, 3, 4, 9})
        node.SetParamValue(i, node.GetParamEntry(i)->max);
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(0), 0);
    EXPECT_EQ(node.GetParamValue(3), 0);
    EXPECT_EQ(node.GetParamValue(9), 0);
    EXPECT_EQ(node.GetParamValue(1), 100);
    // The canvas width keeps 6000 instead of returning to its initial 1500, although the switch
    // for the empty canvas is cleared.
    EXPECT_EQ(node.GetParamValue(4), 6000);
}

TEST(GraphMainImage, TheCropButtonAsksTheRunsWindowNeverAnother)
{
    CGraphMaster master;
    CGraphMainImage* main = MainOf(master);
    // Before any run there is no window to ask.
    EXPECT_EQ(main->OnButton(CGraphMainImage::kEditCrop, 1), 1);
    CRequestWnd window;
    SetMain(master, 8, 8);
    // The run is what tells the node which window to ask.
    master.RunQuickNow(&window);
    EXPECT_EQ(main->OnButton(CGraphMainImage::kEditCrop, 1), 1);
    // This press is handled too but sends no request, so the count below stays at one.
    EXPECT_EQ(main->OnButton(CGraphMainImage::kResizeInput, 1), 1);
    ASSERT_EQ(window.requests.size(), 1u);
    // The node passes its own address, which tells the receiver which node is asking.
    EXPECT_EQ(window.requests[0].first, reinterpret_cast<WPARAM>(main));
    EXPECT_EQ(window.requests[0].second, kTorvaneRequestEditCrop);
}

}  // namespace graph_main_image_test
