// CExportAnimationDlg's player: plays the rendered preview frames on its own
// thread at the document's rate, or in preview-export mode at the export's
// rate and size. It works on its own copy of the frame list and settings,
// loads and processes each picture itself, and hands the newest one over to
// the UI thread under a lock with a posted message; only the UI thread
// touches the dialog's windows.

#include "animation/ExportAnimationDlg.h"

#include "raster/ISImageEx.h"

#include <algorithm>
#include <thread>

namespace {

constexpr float kMinPlaybackSpeed = 0.1f;

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int CExportAnimationDlg::SampledFrame(int i, const CAnimExportSettings& s)
{
    if (s.documentFps < 1) return i;
    const int e = std::min(std::max(s.exportFps, 1), s.documentFps);
    const double step = double(s.documentFps) / double(e);
    return int(double(int(double(i) / step)) * step + 0.5);
}

void CExportAnimationDlg::StartPlayer(bool previewExportMode)
{
    // A player that would not end still reads its job: it is left alone.
    if (IsRunning() && !Stop()) return;
    auto job = std::make_unique<PlayerJob>();
    job->previewJpegs.Copy(frames.previewJpegs);
    job->settings = settings;
    job->previewExportMode = previewExportMode;
    m_previewExportMode = previewExportMode;
    m_job = std::move(job);
    {
        std::lock_guard<std::mutex> lock(m_handOverLock);
        m_handedOver.reset();
        m_played.clear();
    }
    m_playerWindow = GetSafeHwnd();
    Start();
}

void CExportAnimationDlg::StopPlayer()
{
    if (IsRunning()) Stop();
}

std::vector<CExportAnimationDlg::PlayedFrame> CExportAnimationDlg::PlayedFrames() const
{
    std::lock_guard<std::mutex> lock(m_handOverLock);
    return m_played;
}

void CExportAnimationDlg::Run()
{
    if (!m_job || !m_playerWindow) return;
    const PlayerJob& job = *m_job;
    const CAnimExportSettings& s = job.settings;
    double d = 1000.0 / double(std::max(s.documentFps, 1));
    if (job.previewExportMode && s.change) d /= double(std::max(s.playbackSpeed, kMinPlaybackSpeed));
    const int n = int(job.previewJpegs.GetSize());
    const double start = NowMs();

    // The index last handed over; -1 before the first.
    int shown = -1;
    if (n >= 1) {
        double position = 0.0;
        do {
            int i = int(position);
            if (job.previewExportMode && s.change) i = SampledFrame(i, s);
            if (i != shown) shown = ShowPlayerFrame(job, int(position), true);
            position = (NowMs() - start) / d;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (StopRequested()) return;
        } while (int(position) < n);
    }
    if (n >= 1 && shown != n - 1) {
        // The last frame shows for one frame duration after the sampled ones.
        const double until = NowMs() + d;
        while (NowMs() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (StopRequested()) return;
        }
        ShowPlayerFrame(job, n - 1, false);
    }
}

int CExportAnimationDlg::ShowPlayerFrame(const PlayerJob& job, int i, bool sample)
{
    const CAnimExportSettings& s = job.settings;
    if (job.previewExportMode && sample && s.change) i = SampledFrame(i, s);
    const int n = int(job.previewJpegs.GetSize());
    if (i < 0 || i >= n) return 0;
    const auto due = std::chrono::steady_clock::now();
    auto picture = std::make_unique<CISImageEx>();
    const bool loaded = LoadExportFrame(job.previewJpegs[i], *picture) == 0;
    if (loaded && job.previewExportMode) ApplyExportSettings(*picture, s);
    {
        std::lock_guard<std::mutex> lock(m_handOverLock);
        if (loaded) m_handedOver = std::move(picture);
        m_played.push_back({i, due});
    }
    ::PostMessage(m_playerWindow, WM_PLAYER_FRAME, WPARAM(i), 0);
    return i;
}

LRESULT CExportAnimationDlg::OnPlayerFrame(WPARAM index, LPARAM)
{
    std::unique_ptr<CISImageEx> picture;
    {
        std::lock_guard<std::mutex> lock(m_handOverLock);
        picture = std::move(m_handedOver);
    }
    m_playPosition = int(index);
    if (picture) ShowPicture(*picture);
    if (m_frameSlider.GetSafeHwnd()) {
        m_frameSlider.SetPos(int(index));
        m_frameSlider.Invalidate();
    }
    CString number;
    number.Format(u"%d", int(index) + 1);
    SetDlgItemText(IDC_FRAME_NUMBER, number);
    return 0;
}
