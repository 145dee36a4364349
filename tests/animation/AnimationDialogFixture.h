#pragma once
// What the animation dialogs' tests share: a user store and a program folder
// of their own, message boxes answered from a queue, a dialog hook for the
// scope of a test, and clicks on a dialog's controls.

#include "animation/UserDiffData.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace animtest {

struct AnsweredBoxes {
    static std::vector<CString>& Asked()
    {
        static std::vector<CString> asked;
        return asked;
    }
    static std::deque<int>& Answers()
    {
        static std::deque<int> answers;
        return answers;
    }
    static int Answer(const CString& text, const CString&, UINT)
    {
        Asked().push_back(text);
        if (Answers().empty())
            return IDYES;
        const int a = Answers().front();
        Answers().pop_front();
        return a;
    }
    AnsweredBoxes()
    {
        Asked().clear();
        Answers().clear();
        saved = VsSetMessageBoxHandler(&Answer);
    }
    ~AnsweredBoxes() { VsSetMessageBoxHandler(saved); }
    VsMessageBoxHandler saved;
};

struct DialogHookScope {
    explicit DialogHookScope(VsDialogHook hook) : saved(VsSetDialogHook(std::move(hook))) {}
    ~DialogHookScope() { VsSetDialogHook(saved); }
    VsDialogHook saved;
};

// A user store under "docs" and a program folder "program" with the factory
// "Animation" folder, both in a scratch folder.
class AnimationStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
        VsCreateFolders(scratch.ChildC("program/Animation"));
        VsSetProgramFolder(scratch.ChildC("program"));
    }
    void TearDown() override
    {
        CUserDiffData::SetDocumentsFolderOverride(CString());
        VsSetProgramFolder(CString());
    }
    CString UserFile(const char* name) const { return scratch.ChildC(std::string("docs/Vistrel5/Animation/") + name); }
    CString FactoryFile(const char* name) const { return scratch.ChildC(std::string("program/Animation/") + name); }
    ScratchFolder scratch;
    AnsweredBoxes boxes;
};

// A left click in the middle of the dialog's control.
inline void ClickControl(CWnd& dialog, int id)
{
    CWnd* control = dialog.GetDlgItem(id);
    ASSERT_NE(control, nullptr) << id;
    CRect r;
    control->GetClientRect(&r);
    VsTestClick(control->m_hWnd, r.CenterPoint());
    VsTestPumpMessages();
}

// One arrow of a stop chooser clicked (part 1 left, 2 right), then its
// countdown run out by hand, which confirms the stop.
template <class Slider>
void StepStops(Slider& slider, int part)
{
    VsTestClick(slider.m_hWnd, slider.PartRect(part).CenterPoint());
    slider.KillTimer(Slider::kCountdownTimer);
    for (int tick = 0; tick <= Slider::kCountdownTicks; ++tick)
        slider.SendMessage(WM_TIMER, Slider::kCountdownTimer);
    VsTestPumpMessages();
}

inline CString ControlText(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
}

}  // namespace animtest
