#pragma once
// What the canvas view asks of the screen recorder it owns and of the
// "Create FBF Animation File" dialog that turns the recorder's frames into
// one frame file. The recorder's own code installs the answers; without it
// no command reaches a recorder and a recording holds no frames.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "platform/windowing/WindowTypes.h"

#include <vector>

class CScreenRecorderDlg;
class CVistrelView;
template <class T>
class OwnedWindow;

class IRecorderHandOver {
public:
    virtual ~IRecorderHandOver() = default;
    // Makes the recorder window over the desktop for the view at a frame
    // rate and hands it to holder; its window, or null when none was made.
    virtual HWND CreateRecorder(CVistrelView& view, int frameRate, OwnedWindow<CScreenRecorderDlg>& holder)
    {
        (void)view, (void)frameRate, (void)holder;
        return nullptr;
    }
    virtual void ShowRecorder(CScreenRecorderDlg& recorder) { (void)recorder; }
    // Hands the open recorder window one of its commands (33380 start or
    // pause, 33381 stop).
    virtual void SendCommand(CScreenRecorderDlg& recorder, UINT command) { (void)recorder, (void)command; }
    // The frame files the recorder wrote, in order, and its frame rate.
    virtual std::vector<CString> FrameFiles(CScreenRecorderDlg& recorder)
    {
        (void)recorder;
        return {};
    }
    virtual int FrameRate(CScreenRecorderDlg& recorder)
    {
        (void)recorder;
        return 0;
    }
    // The modal dialog over the frame files: the frame file it wrote, empty
    // when cancelled.
    virtual CString CreateFrameFile(const std::vector<CString>& frameFiles, int documentRate, int recorderRate)
    {
        (void)frameFiles, (void)documentRate, (void)recorderRate;
        return CString();
    }
};

// The installed hand-over, or the one that does nothing; null restores it.
IRecorderHandOver& GetRecorderHandOver();
void SetRecorderHandOver(IRecorderHandOver* handOver);
