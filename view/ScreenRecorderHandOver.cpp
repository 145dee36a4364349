/*
 * Connects the canvas view's recorder requests to the recorder window and the dialog that finishes
 * a recording. CreateRecorder sets up a recorder and leaves its ownership with the caller's
 * holder; the other recorder calls work on the one passed in. The frame files and rate read from
 * it are what CreateFrameFile takes. The object keeps no state of its own.
 */
#include "view/ScreenRecorderHandOver.h"

#include "animation/RecordDlg.h"
#include "animation/RecordFinishDlg.h"
#include "view/OwnedWindow.h"
#include "view/RecorderHandOverServices.h"
#include "view/VistrelView.h"

namespace {

class CScreenRecorderHandOver : public IRecorderHandOverServices {
public:
    HWND CreateRecorder(CVistrelView& view, int frameRate, OwnedWindow<CScreenRecorderDlg>& holder) override
    {
        auto* recorder = new CScreenRecorderDlg();
        // A rate of zero or less becomes 30.
        recorder->m_projectRate = frameRate > 0 ? frameRate : 30;
        recorder->m_keysOnMainWindow = true;
        CVistrelView* owner = &view;
        // Holds a bare pointer to the view, so the recorder must end before the view does.
        recorder->m_finished = [owner](CRecordDlg&) { owner->FinishRecording(); };
        OwnedWindow<CScreenRecorderDlg>::Release release;
        // A closing view ends the worker and the windows before the object goes.
        release.stop = [](CScreenRecorderDlg* r) {
            // Marked stopped first, so a worker that reads the state while Stop runs finds the
            // capture ended.
            r->Capture().state = CRecordCapture::stateStopped;
            r->CWorkerThread::Stop();
        };
        release.destroy = [](CScreenRecorderDlg* r) {
            // The handle is null when Create failed.
            if (r->m_hWnd)
                r->DestroyWindow();
        };
        release.remove = [](CScreenRecorderDlg* r) { delete r; };
        // Adopted before Create, so a failed creation is cleaned up by the same Reset; a recorder
        // held earlier is ended here.
        holder.Adopt(recorder, release);
        // Owned by no window of ours: it stays on the screen while the main window is minimised.
        if (!recorder->Create(CWnd::GetDesktopWindow())) {
            holder.Reset();
            return nullptr;
        }
        return recorder->m_hWnd;
    }

    void ShowRecorder(CScreenRecorderDlg& recorder) override
    {
        if (recorder.m_hWnd)
            recorder.ShowWindow(SW_SHOW);
    }

    void SendCommand(CScreenRecorderDlg& recorder, UINT command) override { recorder.OnRecorderCommand(command); }

    std::vector<CString> FrameFiles(CScreenRecorderDlg& recorder) override { return recorder.GetRecordedFiles(); }

    int FrameRate(CScreenRecorderDlg& recorder) override { return recorder.GetCaptureRate(); }

    CString CreateFrameFile(const std::vector<CString>& frameFiles, int documentRate, int recorderRate) override
    {
        CRecordFinishDlg dlg(AfxGetMainWnd());
        for (const CString& file : frameFiles) dlg.m_recordedFiles.Add(file);
        dlg.m_projectRate = documentRate;
        dlg.m_captureRate = recorderRate;
        if (dlg.DoModal() != IDOK)
            return CString();
        return dlg.m_outputPath;
    }
};

} // namespace

IRecorderHandOverServices& ScreenRecorderHandOver()
{
    // Built on the first call and shared by all later ones; callers must not delete it.
    static CScreenRecorderHandOver handOver;
    return handOver;
}
