// The animated GIF writer: the preview frames through the time base and the
// export settings into a GIF that loops for ever.

#include "animation/AnimExportServices.h"
#include "animation/AnimExportWriter.h"
#include "animation/AnimFrameRenderer.h"
#include "animation/AnimGifEncoder.h"
#include "animation/FormatFileSize.h"
#include "animation/LibraryPaths.h"
#include "raster/ISImageEx.h"

void CAnimExportWriter::ExportGif()
{
    CString path;
    if (!AskOutputFile(u"Animated GIF File (*.gif)|*.gif||", u"gif", u"Export Animated GIF", path)) return;
    if (!TakePreviewFrames()) return;
    m_host.ClearStopRequest();
    const CStringArray& list = m_frames.previewJpegs;
    const int count = int(list.GetSize());

    m_host.SetBusy(true);
    CAnimTimeBase timeBase(m_settings, count);

    CAnimGifEncoder encoder;
    CISImageEx preview;
    encoder.transparentColour = 0;
    encoder.transparencyOff = true;
    encoder.disposal = -1;
    encoder.delay = timeBase.GifDelay();
    encoder.samplingFactor = 10;
    if (!encoder.Open(path)) {
        m_host.SetBusy(false);
        ReportWriteError(path, 0);
        return;
    }
    encoder.repeat = 0;
    m_host.SetCaption(CString());
    m_host.SetProgressRange(count);
    encoder.previewPicture = &preview;
    m_outputSize = CSize();

    // Frames are decoded, processed and coded a batch ahead, side by side;
    // each is reported once it is written, so a stop ends the file after it.
    int written = 0;
    bool stopped = false;
    bool failed = false;
    while (!timeBase.AtEnd() && !stopped && !failed) {
        std::vector<Prepared> batch = PrepareFrames(list, timeBase, FramesAhead());
        size_t usable = 0;
        std::vector<const CISImageEx*> pictures;
        std::vector<int> delays;
        for (; usable < batch.size() && batch[usable].loaded; ++usable) {
            FitToOutput(*batch[usable].picture);
            pictures.push_back(batch[usable].picture.get());
            delays.push_back(timeBase.GifDelayAt(written + int(usable)));
        }
        failed = !encoder.AddFrames(pictures.data(), delays.data(), pictures.size(), [&](size_t i) {
            const Prepared& frame = batch[i];
            m_settings.frameWidth = frame.loadedWidth;
            m_settings.frameHeight = frame.loadedHeight;
            ++written;
            if (!preview.IsEmpty() && preview.ConvertTo24() == IS_ERR_OK) m_host.ShowPreview(preview, 0);
            m_host.SetProgressPos(frame.before.Index());
            m_host.PumpMessages();
            stopped = m_host.IsStopRequested();
            if (!stopped) {
                timeBase = frame.before;
                timeBase.Advance();
            }
            return !stopped;
        });
        // A frame that does not load is passed over by one rendered frame.
        if (!failed && !stopped && usable < batch.size()) {
            timeBase = batch[usable].before;
            timeBase.SkipUnloaded();
        }
    }
    if (!failed) failed = !encoder.Finish();
    m_host.SetProgressPos(0);
    if (failed) {
        // The encoder puts nothing in place of the chosen file unless it finished.
        ReportWriteError(path, 0);
    } else {
        CString info;
        info.Format(u"Exported %d frames, File: %s", written,
                    static_cast<LPCTSTR>(FormatFileSize(GetFileSizeOf(path))));
        m_host.SetInfoText(info);
    }
    m_host.SetBusy(false);
}
