// CVistrelView::AnimateTexture: the current object's Color keyframes take
// the engine and the FROM and TO textures of "Animated Texture" on OK, and an
// object without animation gets keyframes first when the user agrees.

#include "ViewFixture.h"

#include "animation/AnimateTextureDlg.h"
#include "objects/KeyFR.h"
#include "platform/framework/MessageBox.h"

#include <functional>
#include <vector>

namespace vistrel_view_texture_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Drives the animated texture command from end to end, with a message box handler and a dialog
// hook answering in place of a user. The handler captures nothing, so the questions it receives
// and the button it returns are kept in function-local statics, which SetUp resets for each test.
// RunCommand sends the command and lets a callback fill in and close the dialog. The tests then
// compare the object, its colour keyframes and the recorded questions with what was entered.
std::vector<CString>& Asked()
{
    static std::vector<CString> asked;
    return asked;
}
int& Answer()
{
    static int answer = IDYES;
    return answer;
}

class TextureAnimationTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        Asked().clear();
        Answer() = IDYES;
        // The previous handler is kept so that TearDown can put it back; otherwise this one would
        // go on answering after the test has ended.
        previousBox = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            Asked().push_back(text);
            return Answer();
        });
    }
    void TearDown() override
    {
        VsSetMessageBoxHandler(previousBox);
        ViewFixture::TearDown();
    }
    void PrepareDocument(CVistrelDoc& document) override
    {
        ViewFixture::PrepareDocument(document);
        document.AnimationMode = 1;
    }
    // Runs the command with the dialog answered by the hook; returns whether it opened.
    bool RunCommand(const std::function<void(CAnimateTextureDlg&)>& answer)
    {
        bool opened = false;
        // The hook refers to locals of this call, so the saved one must be restored before
        // returning. It casts whatever dialog opens to CAnimateTextureDlg, so only a command that
        // opens that dialog may be sent here.
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            opened = true;
            d.KillTimer(CAnimateTextureDlg::kTimer);
            answer(static_cast<CAnimateTextureDlg&>(d));
        });
        view->SendMessage(WM_COMMAND, 33299, 0);
        VsSetDialogHook(saved);
        return opened;
    }
    VsMessageBoxHandler previousBox = nullptr;
};

TEST_F(TextureAnimationTest, AnObjectWithoutAnimationGetsKeyframesThenTheChosenTextures)
{
    CDrawObject* object = Add(Shape(10, 10, 40, 40, RGB(0, 128, 255)));
    // Starts away from the 128 expected later on the object and its FROM keyframe, so that value
    // has to come from the command.
    object->ColorFill = 255;
    view->SetCurrentObject(object);

    Answer() = IDNO;
    EXPECT_FALSE(RunCommand([](CAnimateTextureDlg& d) { d.EndDialog(IDOK); }));
    EXPECT_EQ(Asked(), std::vector<CString>{u"This object has no animation, add keyframes?"});
    EXPECT_EQ(object->TimelineTrackId, 0);

    Answer() = IDYES;
    // All sixteen values differ, so swapped sides or misplaced slots cannot compare equal.
    const int paramsFrom[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int paramsTo[8] = {9, 10, 11, 12, 13, 14, 15, 16};
    int shownFrom = -1, shownTo = -1;
    EXPECT_TRUE(RunCommand([&](CAnimateTextureDlg& d) {
        shownFrom = d.m_fromFrame;
        shownTo = d.m_toFrame;
        EXPECT_EQ(d.m_params[CAnimateTextureDlg::FROM], CAnimateTextureDlg::kInitialParams);
        d.m_engine = 5;
        d.m_params[CAnimateTextureDlg::FROM] = PackTextureParams(paramsFrom);
        d.m_params[CAnimateTextureDlg::TO] = PackTextureParams(paramsTo);
        d.EndDialog(IDOK);
    }));
    const int id = object->TimelineTrackId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(shownFrom, 0);
    EXPECT_EQ(shownTo, 30);
    // The dialog's engine index is one below the stored number: 5 is stored as 6 and reads back as
    // 5 on reopening, while 0 is what an untouched object holds.
    EXPECT_EQ(object->GeneratedTexture, 6);
    EXPECT_EQ(object->ColorFill, 128);
    EXPECT_TRUE(doc->Timeline.IsLaneEnabled(id, LANE_COLOR));
    const CKeyFR* from = doc->Timeline.FindKeyframe(0, id, LANE_COLOR);
    const CKeyFR* to = doc->Timeline.FindKeyframe(30, id, LANE_COLOR);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->textureEngine, 6);
    EXPECT_EQ(to->textureEngine, 6);
    EXPECT_EQ((TextureParams{{from->textureP1, from->textureP2, from->textureP3}}), PackTextureParams(paramsFrom));
    EXPECT_EQ((TextureParams{{to->textureP1, to->textureP2, to->textureP3}}), PackTextureParams(paramsTo));
    EXPECT_EQ(from->colorFill, 128);

    // Opened again at the pane's frame 30, the dialog shows the keyframes
    // around it with their own textures; Cancel keeps them.
    panes.timelineFrame = 30;
    EXPECT_TRUE(RunCommand([&](CAnimateTextureDlg& d) {
        EXPECT_EQ(d.m_engine, 5);
        EXPECT_EQ(d.m_params[CAnimateTextureDlg::FROM], PackTextureParams(paramsFrom));
        EXPECT_EQ(d.m_params[CAnimateTextureDlg::TO], PackTextureParams(paramsTo));
        // Changed before cancelling so that a leaked edit would show: engine 1 would be stored as
        // 2 instead of the 6 checked below.
        d.m_engine = 1;
        d.EndDialog(IDCANCEL);
    }));
    EXPECT_EQ(object->GeneratedTexture, 6);
    EXPECT_EQ(to->textureEngine, 6);
}

TEST_F(TextureAnimationTest, WithoutAnimationModeAnUntrackedObjectOpensNothing)
{
    // Undoes the mode that PrepareDocument turns on for every test here; with it off, not even the
    // question is asked.
    doc->AnimationMode = 0;
    CDrawObject* object = Add(Shape(10, 10, 40, 40, RGB(0, 128, 255)));
    view->SetCurrentObject(object);
    EXPECT_FALSE(RunCommand([](CAnimateTextureDlg& d) { d.EndDialog(IDOK); }));
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(object->GeneratedTexture, 0);
}

}  // namespace vistrel_view_texture_test
