/*
 * Holds the steps the writers share: asking for the output path, making sure there are preview
 * frames, and turning frame files into finished pictures. PrepareFrames decodes and processes a
 * batch on the worker pool from a copy of the time base; WalkFrames then hands the pictures over
 * in order on the calling thread and moves the real time base. The output size links the two: a
 * writer resets or sets it before it starts, the first loaded frame fills it if it is unset, and
 * later batches are resized to it by the workers.
 */
#include "animation/AnimExportWriter.h"

#include "animation/AnimExportServices.h"
#include "animation/AnimFrameRenderer.h"
#include "animation/LibraryPaths.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/framework/WorkerPool.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/RememberedFolder.h"
#include "raster/ISImageEx.h"

#include <algorithm>

namespace {

// Resampling modes of the imaging kit.
constexpr int kResizeBicubic = 17;
constexpr int kResizeSmooth = 20;
// "Sharper": an unsharp mask after the resize.
constexpr double kSharperRadius = 0.8;
constexpr double kSharperAmount = 1.0;
constexpr double kSharpenRadius = 1.0;

} // namespace

// On any error the picture is freed, so callers may test either the code or IsEmpty. A load that
// succeeds without giving pixels is turned into an error as well.
UINT LoadExportFrame(const CString& path, CISImageEx& picture)
{
    UINT code = picture.LoadFile(path, IS_TYPE_JPEG);
    if (code == IS_ERR_OK && picture.bitCount != 24) code = picture.ConvertTo24();
    if (code == IS_ERR_OK && picture.IsEmpty()) code = IS_ERR_BADPARAM;
    if (code != IS_ERR_OK) picture.FreeImage();
    return code;
}

void ApplyExportSettings(CISImageEx& picture, const CAnimExportSettings& settings)
{
    if (settings.resize && settings.newWidth >= 1 && settings.newHeight >= 1) {
        const CSize size(settings.newWidth, settings.newHeight);
        // A picture already at the new size is not resampled, which would cost time and sharpness
        // for nothing.
        if (picture.GetSize() != size)
            picture.Resize(size, settings.resizeMethod == ANIM_RESIZE_BICUBIC ? kResizeBicubic : kResizeSmooth, false);
        // Sharper sharpens even when no resize was needed.
        if (settings.resizeMethod == ANIM_RESIZE_SHARPER) picture.UnsharpMask(0, kSharperRadius, kSharperAmount);
    }
    // Comes after the resize, so it works on the final pixels, and adds to the "Sharper" mask when
    // both are chosen. An amount of 50 gives a strength of 0.5.
    if (settings.sharpen && settings.sharpenAmount > 0)
        picture.UnsharpMask(0, kSharpenRadius, settings.sharpenAmount / 100.0);
}

CAnimExportWriter::CAnimExportWriter(CAnimFrameRenderer& renderer, CAnimExportSettings& settings,
                                     CAnimExportFrames& frames, IAnimExportServices& host)
    : m_renderer(renderer), m_settings(settings), m_frames(frames), m_host(host)
{
}

bool CAnimExportWriter::AskOutputFile(const char16_t* filter, const char16_t* extension, const char16_t* title,
                                      CString& path)
{
    CFileDialog dialog(FALSE, extension, u"", 0, filter);
    dialog.m_ofn.Flags |= OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    dialog.m_ofn.lpstrTitle = title;
    if (CRememberedFolder(AfxGetAppProfile(), u"Export", u"Path").Ask(dialog) != IDOK) return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}

bool CAnimExportWriter::TakePreviewFrames()
{
    // A list that already holds frames is used as it stands, without rendering.
    if (m_frames.previewJpegs.GetSize() == 0 && m_renderer.RenderPreviewFrames() != CAnimFrameRenderer::Done)
        return false;
    return m_frames.previewJpegs.GetSize() > 0;
}

void CAnimExportWriter::ReportWriteError(const CString& path, UINT code)
{
    CString text;
    text.Format(u"Can't write the file %s", static_cast<LPCTSTR>(path));
    // Code 0 means that no imaging error is known, so the message names just the file.
    if (code != 0) text += CString(u"\n") + CISImageEx::GetErrorText(code);
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

size_t CAnimExportWriter::FramesAhead()
{
    // Two frames a thread: 8 threads give batches of 16 decoded pictures, all held in memory at
    // once.
    return size_t(2 * CWorkerPool::Shared().ThreadCount());
}

void CAnimExportWriter::FitToOutput(CISImageEx& picture)
{
    // An unset size is taken from this picture, so frames must come here in output order and from
    // one thread.
    if (m_outputSize.cx < 1 || m_outputSize.cy < 1)
        m_outputSize = picture.GetSize();
    else if (picture.GetSize() != m_outputSize)
        picture.Resize(m_outputSize, kResizeBicubic, false);
}

std::vector<CAnimExportWriter::Prepared> CAnimExportWriter::PrepareFrames(const CStringArray& list,
                                                                          const CAnimTimeBase& timeBase,
                                                                          size_t count) const
{
    std::vector<Prepared> batch;
    // Walks a copy, so the caller decides how far its own time base moves, for example when a stop
    // discards part of the batch.
    CAnimTimeBase walk = timeBase;
    while (batch.size() < count && !walk.AtEnd()) {
        Prepared frame;
        frame.before = walk;
        frame.picture = std::make_unique<CISImageEx>();
        batch.push_back(std::move(frame));
        walk.Advance();
    }
    // A rendered frame the time base repeats (a step below 1) is prepared once.
    auto repeatsPrevious = [&](size_t i) { return i > 0 && batch[i].before.Index() == batch[i - 1].before.Index(); };
    // Each frame is decoded and processed on its own thread; the output size
    // is only read here (the first frame of an export sets it afterwards).
    const CSize output = m_outputSize;
    // Each band writes just its own batch entries and reads the settings and the time base states,
    // which nothing changes meanwhile, so no lock is needed.
    CWorkerPool::Shared().ForBands(batch.size(), 1, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            Prepared& frame = batch[i];
            const int index = frame.before.Index();
            // An index outside the list leaves the entry unloaded rather than ending the batch.
            if (repeatsPrevious(i) || index < 0 || index >= list.GetSize()) continue;
            CISImageEx& picture = *frame.picture;
            if (LoadExportFrame(list[index], picture) != IS_ERR_OK) continue;
            frame.loaded = true;
            // Taken before the settings are applied: the size of the rendered frame is wanted, not
            // that of the resized one.
            frame.loadedWidth = int(picture.width);
            frame.loadedHeight = int(picture.height);
            ApplyExportSettings(picture, m_settings);
            if (output.cx >= 1 && output.cy >= 1 && picture.GetSize() != output)
                picture.Resize(output, kResizeBicubic, false);
        }
    });
    // Runs after the workers and in ascending order, because a repeat may copy a repeat: for the
    // indices 4, 4, 4, 5 the first and last are decoded, the second copies the first and the third
    // copies the second.
    for (size_t i = 1; i < batch.size(); ++i) {
        if (!repeatsPrevious(i) || !batch[i - 1].loaded) continue;
        batch[i].loaded = batch[i].picture->CopyFrom(*batch[i - 1].picture) == IS_ERR_OK;
        batch[i].loadedWidth = batch[i - 1].loadedWidth;
        batch[i].loadedHeight = batch[i - 1].loadedHeight;
    }
    return batch;
}

void CAnimExportWriter::WalkFrames(const CStringArray& list, CAnimTimeBase& timeBase,
                                   const std::function<bool(Prepared&)>& take)
{
    while (!timeBase.AtEnd()) {
        std::vector<Prepared> batch = PrepareFrames(list, timeBase, FramesAhead());
        for (Prepared& frame : batch) {
            if (frame.loaded) {
                // Changed here between batches and not in the workers, which read the same
                // settings.
                m_settings.frameWidth = frame.loadedWidth;
                m_settings.frameHeight = frame.loadedHeight;
                FitToOutput(*frame.picture);
            }
            // Called for frames that did not load too, so that the caller can count them.
            const bool goOn = take(frame);
            // Set from the frame's own state, so after a stop the time base stands just behind the
            // last frame taken, not at the end of the batch.
            timeBase = frame.before;
            timeBase.Advance();
            if (!goOn) return;
        }
    }
}
