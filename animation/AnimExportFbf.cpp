// The frame-file writers: every rendered frame once, at the document's frame
// rate, as JPEG records (solid background) or PNG records with alpha.

#include "animation/AnimExportServices.h"
#include "animation/AnimExportWriter.h"
#include "animation/AnimFrameRenderer.h"
#include "animation/BlockStorage.h"
#include "animation/FormatFileSize.h"
#include "animation/FrameRecord.h"
#include "animation/LibraryPaths.h"
#include "platform/framework/MessageBox.h"
#include "raster/ISImageEx.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Side of one checkerboard cell in pixels at the normal frame size.
constexpr int kCheckerCell = 8;

void RemoveFile(const CString& path)
{
    // The error_code overload does not report a failed removal by throwing, so the caller can
    // still reset the progress bar and show its message.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::u8path(path.ToUtf8()), ignored);
}

} // namespace

void CAnimExportWriter::ExportFbf()
{
    ExportFrameFile(false);
}

void CAnimExportWriter::ExportFbfTransparent()
{
    ExportFrameFile(true);
}

// Solid frames at normal size are rendered when previewJpegs is empty and otherwise reused; the
// transparent and Mega-Render cases render anew on each export.
void CAnimExportWriter::ExportFrameFile(bool transparent)
{
    CString path;
    if (!AskOutputFile(u"FBF Buffer (*.fbf)|*.fbf||", u"fbf",
                       transparent ? u"Export FBF Transparent Animation" : u"Export FBF Sequence Animation", path))
        return;
    // A stop request left from earlier would end the loop below after its first frame.
    m_host.ClearStopRequest();

    CBlockStorage storage;
    // Created before the rendering, so an unusable name is noticed before that work is spent. On
    // failure the path is left alone, since a project may have that file open; every later early
    // exit closes the storage and then removes the file.
    if (!storage.Create(path)) {
        AfxMessageBox(u"The file is open in the animation editor. Choose a different name or close the project "
                      u"that uses it.",
                      MB_OK);
        return;
    }

    const bool mega = m_settings.megaRender == MEGA_RENDER_HD || m_settings.megaRender == MEGA_RENDER_UHD;
    CAnimFrameRenderer::Result rendered = CAnimFrameRenderer::Done;
    const CStringArray* list = nullptr;
    if (transparent) {
        rendered = mega ? m_renderer.RenderFrames(TRUE) : m_renderer.RenderTransparentFrames();
        list = mega ? &m_frames.megaPngs : &m_frames.transparentPngs;
    } else if (mega) {
        rendered = m_renderer.RenderFrames(FALSE);
        list = &m_frames.megaJpegs;
    } else {
        rendered = m_frames.previewJpegs.GetSize() == 0 ? m_renderer.RenderPreviewFrames() : CAnimFrameRenderer::Done;
        list = &m_frames.previewJpegs;
    }
    // A rendering that failed or was stopped leaves no half-made file.
    if (rendered != CAnimFrameRenderer::Done || list->GetSize() == 0) {
        storage.Close();
        RemoveFile(path);
        return;
    }

    const int count = int(list->GetSize());
    // The cell grows with the frame: 8 becomes 16 at HD and 32 at UHD.
    const int checkerCell = kCheckerCell * m_settings.MegaRenderFactor();
    m_host.SetProgressRange(count);
    int stored = 0, errors = 0;
    for (int i = 0; i < count; ++i) {
        CISImageEx picture;
        if (transparent) {
            picture.keepAlpha = true;
            // One PNG that does not load with 32 bits ends the whole export, whereas a solid frame
            // that does not load is counted as an error and passed over.
            if (picture.LoadFile((*list)[i], IS_TYPE_PNG) != IS_ERR_OK || picture.bitCount != 32) {
                AfxMessageBox(u"The pre-rendered frames could not be found.", MB_OK);
                // Nothing useful would stay: a file of some frames and no frame count.
                storage.Close();
                RemoveFile(path);
                m_host.SetProgressPos(0);
                return;
            }
        } else {
            LoadExportFrame((*list)[i], picture); // empty when it does not load
        }

        if (picture.IsEmpty()) {
            ++errors;
        } else if (AddPictureFrame(storage, stored + 1, transparent ? FBF_KIND_PNG : FBF_KIND_JPEG, picture) > 0) {
            ++stored;
        } else {
            ++errors;
        }
        CString caption;
        caption.Format(u"Saving frame %d, errors: %d", i, errors);
        m_host.SetCaption(caption);
        if (!picture.IsEmpty()) m_host.ShowPreview(picture, transparent ? checkerCell : 0);

        m_host.SetProgressPos(i);
        m_host.PumpMessages();
        if (m_host.IsStopRequested()) break;
    }

    // Written after the loop because failures and a stop change the count; a stopped export is
    // finished here with the frames it has. A rate below 1 is stored as 1.
    storage.SetFrameInfo(UINT(std::max(m_settings.documentFps, 1)), UINT(stored));
    const bool closed = storage.Close();
    m_host.SetProgressPos(0);
    if (!closed) {
        RemoveFile(path);
        ReportWriteError(path, 0);
        return;
    }
    CString info;
    info.Format(u"Created 1 file %s", static_cast<LPCTSTR>(FormatFileSize(GetFileSizeOf(path))));
    m_host.SetInfoText(info);
}
