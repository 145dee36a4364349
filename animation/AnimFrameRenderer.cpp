/*
 * Walks the document's scenes frame by frame and turns each frame into a numbered file in the work
 * folder. Preview and transparent frames go through a CFrameFileQueue, so a path is listed before
 * its file is known to be written, and FinishFrameFiles has to settle the queue before
 * MakeLoopable reads the files back. The Mega-Render instead has the document write the file
 * within the call, and keeps a finished list for reuse under a cache key. The lists and settings
 * belong to the caller and are changed in place.
 */
#include "animation/AnimFrameRenderer.h"

#include "animation/AnimExportServices.h"
#include "animation/AnimTimeline.h"
#include "animation/AnimationDocumentServices.h"
#include "animation/FrameFileQueue.h"
#include "animation/LibraryPaths.h"
#include "animation/SceneList.h"
#include "animation/UserDiffData.h"
#include "objects/DrawObject.h"
#include "objects/KeyFR.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

namespace {

// The loop blend saves its JPEGs at kLoopJpegQuality in AnimFrameLoop.cpp; change both together,
// or the blended frames will differ in quality from the rest.
constexpr int kPreviewJpegQuality = 98;
// Handed to the preview for frames with transparency; opaque frames pass 0 instead. The
// Mega-Render multiplies it by its factor, so a factor of 4 gives cells of 32.
constexpr int kCheckerCell = 8;

} // namespace

// Keeps references to settings, frames and host, which must outlive the renderer. The document may
// be null; the renderings then answer Failed.
CAnimFrameRenderer::CAnimFrameRenderer(IAnimationDocumentServices* document, CAnimExportSettings& settings,
                                       CAnimExportFrames& frames, IAnimExportServices& host)
    : m_document(document), m_settings(settings), m_frames(frames), m_host(host)
{
}

CString CAnimFrameRenderer::GetWorkFolder()
{
    // Resolved on first use and then kept. A folder given to SetWorkFolder beforehand wins, and
    // setting an empty one brings the default back.
    if (m_workFolder.IsEmpty()) m_workFolder = CUserDiffData(u"Vistrel5", u"AnimExport").CreateUserFolder();
    return m_workFolder;
}

CString CAnimFrameRenderer::FramePath(const char16_t* prefix, int n, bool png)
{
    CString name;
    // Six digits keep name order equal to playing order up to frame 999999: prefix "frame" and n =
    // 7 give "frame000007.jpg". DeleteWorkFiles finds the files again by the same prefix.
    name.Format(png ? u"%s%06d.png" : u"%s%06d.jpg", prefix, n);
    return VsJoinPath(GetWorkFolder(), name);
}

void CAnimFrameRenderer::ReportFileError(const CString& path, UINT code, bool writing)
{
    CString text;
    text.Format(writing ? u"Can't write the frame file %s" : u"Can't read the frame file %s",
                static_cast<LPCTSTR>(path));
    if (code != 0) text += CString(u"\n") + CISImageEx::GetErrorText(code);
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

void CAnimFrameRenderer::DeleteWorkFiles(const CString& extension, const CString& namePart)
{
    // Searches the folder rather than using the export's lists, so files left by an earlier run go
    // too.
    CStringArray files;
    FindFilesInTree(GetWorkFolder(), extension, files, namePart);
    DeleteListedFiles(files);
}

void CAnimFrameRenderer::DeleteListedFiles(CStringArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        // The error_code overload does not throw, so a file that is missing or cannot be deleted
        // does not keep the others from being tried.
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::u8path(list[i].ToUtf8()), ignored);
    }
    list.RemoveAll();
}

void CAnimFrameRenderer::SetAnimationFrame(int frame, int noRender)
{
    if (!m_document) return;
    for (const auto& object : m_document->AnimatedObjects()) {
        // Objects without a positive track id have no keyframes to evaluate and keep their state.
        if (object->TimelineTrackId <= 0) continue;
        object->AnimationFrame = frame;
        CKeyFR state;
        const BOOL found = m_document->AnimationTimeline().EvaluateAt(frame, object->TimelineTrackId, state, FALSE);
        // A faded object must get its opacity back even when nothing else changes.
        if (found || object->FadeFactor != 1.0) object->ApplyKeyframe(&state, noRender, 0);
    }
    m_document->RefreshAnimatedDrawing();
}

CAnimFrameRenderer::Result CAnimFrameRenderer::ForEachFrame(const std::function<bool(int frame, int n)>& render)
{
    CSceneList& scenes = m_document->AnimationScenes();
    m_host.SetProgressRange(scenes.GetTotalRenderedFrames());
    int n = 0;
    for (int scene = 0; scene < scenes.GetCount(); ++scene) {
        // Must come before GetLastFrame, which is asked of the timeline of the scene switched to.
        // The last scene stays selected after the loop.
        m_document->SwitchToAnimationScene(scene);
        const int last = m_document->AnimationTimeline().GetLastFrame();
        // The last frame is included. Two scenes ending at frames 9 and 4 give n = 1 to 10 and
        // then 11 to 15, while frame starts again at 0.
        for (int frame = 0; frame <= last; ++frame) {
            ++n;
            if (!render(frame, n)) return Failed;
            m_host.SetProgressPos(n);
            m_host.PumpMessages();
            // Tested after the pumping, which lets a stop click arrive, and after the render, so
            // the current frame stays in the list.
            if (m_host.IsStopRequested()) return Stopped;
        }
    }
    return Done;
}

bool CAnimFrameRenderer::RenderFrameFile(int frame, const CString& path, bool transparent, CStringArray& list,
                                         CFrameFileQueue& files)
{
    // The queue writes behind the rendering, so a failure shows up here some frames late;
    // FinishFrameFiles then cuts the list back.
    if (files.HasFailed()) return false;
    SetAnimationFrame(frame, 0);
    std::unique_ptr<CDIBSection> bitmap = files.TakeBitmap();
    m_document->RenderAnimationFrame(*bitmap, transparent);
    m_settings.TakeFrameSize(bitmap->GetWidth(), bitmap->GetHeight());
    const int cell = transparent ? kCheckerCell : 0;
    std::function<void(const CDIBSection&)> preview = m_host.PreviewOffThread(cell);
    // Without an off-thread preview the bitmap has to be shown here, because the next call moves
    // it into the queue.
    if (!preview) m_host.ShowPreview(*bitmap, cell);
    files.Write(path, std::move(bitmap), transparent, kPreviewJpegQuality, std::move(preview));
    list.Add(path);
    return true;
}

CAnimFrameRenderer::Result CAnimFrameRenderer::FinishFrameFiles(CFrameFileQueue& files, CStringArray& list,
                                                                Result result)
{
    if (files.Finish()) return result;
    // The list has to end before the failed frame, or it would play with a gap. If the 7th of 10
    // files failed, files 7 to 10 are deleted and 6 paths remain, even if 8 to 10 were written.
    const CString failed = files.FailedPath();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i] != failed) continue;
        CStringArray unwritten;
        for (INT_PTR k = i; k < list.GetSize(); ++k) unwritten.Add(list[k]);
        list.RemoveAt(i, list.GetSize() - i);
        DeleteListedFiles(unwritten);
        break;
    }
    ReportFileError(failed, files.FailedCode(), true);
    return Failed;
}

CAnimFrameRenderer::Result CAnimFrameRenderer::RenderPreviewFrames()
{
    m_host.SetCaption(CString());
    DeleteWorkFiles(u"jpg", u"frame");
    m_frames.previewJpegs.RemoveAll();
    if (!m_document) return Failed;

    m_host.SetBusy(true);
    CFrameFileQueue files;
    Result result = ForEachFrame([&](int frame, int n) {
        CString caption;
        caption.Format(u"Rendering Frame %d", n);
        m_host.SetCaption(caption);
        return RenderFrameFile(frame, FramePath(u"frame", n, false), false, m_frames.previewJpegs, files);
    });
    // Waits for the last files, which the loop blend loads from disk.
    result = FinishFrameFiles(files, m_frames.previewJpegs, result);
    if (result != Failed && !MakeLoopable(m_frames.previewJpegs, FALSE)) result = Failed;

    // The loop blend removes as many paths as it appends, so the count changes only when frames
    // were stopped or failed.
    const int count = int(m_frames.previewJpegs.GetSize());
    m_host.SetFrameSlider(count, count - 1);
    m_host.SetProgressPos(0);
    m_settings.frameCount = count;
    CString caption;
    caption.Format(u"Rendered 1-%d frames", count);
    m_host.SetCaption(caption);
    m_settings.UpdateNewHeight();
    m_host.SetBusy(false);
    return result;
}

CAnimFrameRenderer::Result CAnimFrameRenderer::RenderTransparentFrames()
{
    // The writers that call this already run busy.
    m_host.ClearStopRequest();
    m_frames.transparentPngs.RemoveAll();
    DeleteWorkFiles(u"png", u"transp");
    if (!m_document) return Failed;

    CFrameFileQueue files;
    Result result = ForEachFrame([&](int frame, int n) {
        return RenderFrameFile(frame, FramePath(u"transp", n, true), true, m_frames.transparentPngs, files);
    });
    result = FinishFrameFiles(files, m_frames.transparentPngs, result);

    m_host.SetFrameSlider(int(m_frames.previewJpegs.GetSize()), 0);
    m_host.SetProgressPos(0);
    if (result != Failed && !MakeLoopable(m_frames.transparentPngs, TRUE)) result = Failed;
    return result;
}

CAnimFrameRenderer::Result CAnimFrameRenderer::RenderFrames(BOOL png)
{
    m_host.ClearStopRequest();
    CStringArray& list = png ? m_frames.megaPngs : m_frames.megaJpegs;
    int& cacheKey = png ? m_frames.megaPngFactor : m_frames.megaJpegFactor;
    const int choice = m_settings.megaRender;
    // A matching key means the list was completed at this choice, loop blend included.
    if (list.GetSize() > 0 && cacheKey == choice) return Done;

    m_host.SetBusy(true);
    if (cacheKey != choice) {
        list.RemoveAll();
        DeleteWorkFiles(png ? u"png" : u"jpg", u"mega");
    }
    if (!m_document) {
        m_host.SetBusy(false);
        return Failed;
    }
    const CString mode = choice == MEGA_RENDER_UHD ? CString(u"Mega-Render UHD (4x)") : CString(u"Mega-Render HD (2x)");
    const int scaleIndex = choice == MEGA_RENDER_UHD ? 2 : 0; // the document renders at index + 2 times
    const int checkerCell = kCheckerCell * m_settings.MegaRenderFactor();

    Result result = ForEachFrame([&](int frame, int n) {
        const CString path = FramePath(u"mega", n, png != FALSE);
        // The Mega-Render draws every object again at its own size.
        SetAnimationFrame(frame, 1);
        CDIBSection preview;
        int width = 0, height = 0;
        const int written = m_document->RenderAnimationFrameFile(png ? path : CString(), png ? CString() : path,
                                                                 scaleIndex, png, &preview, &width, &height);
        // Success is known at once, so unlike the queued renderings the path is listed only after
        // its file exists. There is no error code to pass on, hence the 0.
        if (!written) {
            ReportFileError(path, 0, true);
            return false;
        }
        CString caption;
        caption.Format(u"%s rendering %d x %d", static_cast<LPCTSTR>(mode), width, height);
        m_host.SetCaption(caption);
        m_host.ShowPreview(preview, png ? checkerCell : 0);
        list.Add(path);
        m_settings.megaFrameWidth = width;
        m_settings.megaFrameHeight = height;
        m_settings.TakeFrameSize(preview.GetWidth(), preview.GetHeight());
        return true;
    });

    m_host.SetCaption(CString());
    if (result == Done) {
        // The key is set only once every frame and the loop blend are done, so a partial list is
        // not taken for a finished one.
        if (MakeLoopable(list, png))
            cacheKey = choice;
        else
            result = Failed;
    }
    // After a stop the list keeps its frames, but with the key at 0 the next call at a nonzero
    // choice deletes them and starts over.
    if (result != Done) cacheKey = 0;
    m_host.SetFrameSlider(int(m_frames.previewJpegs.GetSize()), 0);
    m_host.SetProgressPos(0);
    m_host.SetBusy(false);
    return result;
}
