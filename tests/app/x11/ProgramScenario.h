#pragma once
// The whole program started inside the test's process under Xvfb, in a home
// of the test's own, and closed again after the test. The user's actions run
// on a thread of their own while the test's thread keeps the program's
// messages (and its modal loops) going.

#include "ProgramHome.h"
#include "app/MainFrame.h"
#include "app/VistrelApp.h"
#include "common/ScratchFolder.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "raster/ISImageEx.h"
#include "tests/app/ApplicationServices.h"
#include "view/VistrelView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

class ProgramScenario : public ::testing::Test {
protected:
    // Settings the home holds before the program starts.
    virtual void PrepareSettings(CProfile&) {}
    // True once the program is far enough up for the test to begin.
    virtual bool Ready() { return View() != nullptr; }
    // Called while waiting, for what else the test must keep going.
    virtual void Serve() {}

    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        UseProgramHome(home);
        {
            CProfile settings(home.ChildC("config/Orvanta/VstrelZEN5.conf"));
            PrepareSettings(settings);
        }
        VsSetMessageBoxHandler(&AnswerOk);
        app = TestVistrelApp();
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(VsXTestWaitPlaced(frame->m_hWnd, 10000));
        ASSERT_TRUE(Settled([&] { return Ready(); }));
    }
    void TearDown() override
    {
        EndProgram(app);
        VsSetMessageBoxHandler(nullptr);
    }

    CVistrelView* View() { return dynamic_cast<CVistrelView*>(frame->GetActiveEditView()); }
    CVistrelDoc* Doc() { return View() ? View()->GetDocument() : nullptr; }
    void EnterEditMode()
    {
        if (!Doc()->EditMode)
            Doc()->ToggleEditMode();
    }
    // A canvas point where the real pointer reaches it on the screen.
    POINT Screen(CPoint canvas)
    {
        CPoint p = View()->CanvasToDevicePoint(canvas);
        View()->ClientToScreen(&p);
        return p;
    }
    bool Settled(const std::function<bool()>& condition, DWORD ms = 10000)
    {
        return VsXTestWaitUntil(
            [&] {
                Serve();
                return condition();
            },
            ms);
    }
    // Writes the picture (top-down R, G, B) as a PNG file in the home and
    // opens it as a person does with File > Open; its path, empty on failure.
    CString OpenPicture(const char* name, const std::vector<BYTE>& rgb, int width, int height)
    {
        CISImageEx image;
        const CString path = home.ChildC(name);
        if (image.FromRGBBuffer(rgb.data(), UINT(width), UINT(height)) != IS_ERR_OK ||
            image.SaveFile(path, IS_TYPE_PNG) != IS_ERR_OK || !app->OpenDocumentFile(path) ||
            !Settled([&] { return Doc() && Doc()->GetPathName() == path; }))
            return CString();
        return path;
    }
    void Act(const std::function<void()>& actions, const std::function<bool()>& done, DWORD ms = 20000)
    {
        std::atomic<bool> finished{false};
        std::thread user([&] {
            actions();
            finished = true;
        });
        const bool settled = Settled([&] { return finished.load() && done(); }, ms);
        user.join();
        EXPECT_TRUE(settled);
        VsTestPumpMessages(50);
    }

    ScratchFolder home;
    CVistrelApp* app = nullptr;
    CMainFrame* frame = nullptr;

private:
    static int AnswerOk(const CString&, const CString&, UINT) { return IDOK; }
};
