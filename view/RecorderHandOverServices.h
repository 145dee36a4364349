#pragma once
// What the canvas view asks of the screen recorder it owns and of the
// "Create FBF Animation File" dialog that turns the recorder's frames into
// one frame file. The program installs the recorder's answers at start
// (view/ViewServices.h); without them
// no command reaches a recorder and a recording holds no frames.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "platform/windowing/WindowTypes.h"

#include <vector>

class CScreenRecorderDlg;
class CVistrelView;
template <class T>
class OwnedWindow;

class IRecorderHandOverServices {
public:
    virtual ~IRecorderHandOverServices() = default;
    // Makes the recorder window over the desktop for the view at a frame
    // rate and hands it to holder; its window, or null when none was made.
    virtual HWND CreateRecorder(CVistrelView& view, int frameRate, OwnedWindow<CScreenRecorderDlg>& holder) = 0;
    virtual void ShowRecorder(CScreenRecorderDlg& recorder) = 0;
    // Hands the open recorder window one of its commands (33380 start or
    // pause, 33381 stop).
    virtual void SendCommand(CScreenRecorderDlg& recorder, UINT command) = 0;
    // The frame files the recorder wrote, in order, and its frame rate.
    virtual std::vector<CString> FrameFiles(CScreenRecorderDlg& recorder) = 0;
    virtual int FrameRate(CScreenRecorderDlg& recorder) = 0;
    // The modal dialog over the frame files: the frame file it wrote, empty
    // when cancelled.
    virtual CString CreateFrameFile(const std::vector<CString>& frameFiles, int documentRate, int recorderRate) = 0;
};

// The hand-over used while none is installed (and the base of doubles that
// answer only some calls): no recorder is made and a recording holds no frames.
class CNoRecorderHandOver : public IRecorderHandOverServices {
public:
    HWND CreateRecorder(CVistrelView&, int, OwnedWindow<CScreenRecorderDlg>&) override { return nullptr; }
    void ShowRecorder(CScreenRecorderDlg&) override {}
    void SendCommand(CScreenRecorderDlg&, UINT) override {}
    std::vector<CString> FrameFiles(CScreenRecorderDlg&) override { return {}; }
    int FrameRate(CScreenRecorderDlg&) override { return 0; }
    CString CreateFrameFile(const std::vector<CString>&, int, int) override { return CString(); }
};
