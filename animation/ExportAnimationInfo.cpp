/*
 * Turns the export settings into the dialog's enabled states, the timing of the output and its
 * one-line description. The three functions keep no state between calls, and AnimExportTiming
 * alone writes to the settings it is given. AnimExportInfoText does not count frames itself: it
 * takes the count as a parameter.
 */
#include "animation/ExportAnimationInfo.h"

#include "animation/AnimTimeBase.h"

namespace {

constexpr float kMinPlaybackSpeed = 0.1f;

} // namespace

CAnimExportEnables AnimExportEnables(const CAnimExportSettings& settings, int selectedFormat, int previewFrames,
                                     int loopFrames, bool busy)
{
    // Rate, size and sharpening shape the GIF, the sprite sheet and the JPEG
    // sequence; Mega-Render shapes the two frame-file formats.
    const bool resampledFormat = selectedFormat < ANIM_EXPORT_FBF_SOLID;
    CAnimExportEnables e;
    e.loopFrames = settings.makeLoopable && loopFrames == 0;
    e.renderPreview = previewFrames == 0;
    e.play = previewFrames >= 1 && !busy;
    // Reads e.play, as the slider, rate and size lines below read e.options, so those two must be
    // assigned first.
    e.previewExport = e.play && resampledFormat;
    e.options = !busy && resampledFormat;
    e.sharpenSlider = e.options && settings.sharpen;
    e.rateControls = e.options && settings.change;
    e.sizeControls = e.options && settings.resize;
    e.megaRender = !busy && selectedFormat >= ANIM_EXPORT_FBF_SOLID;
    e.export_ = !busy;
    return e;
}

CAnimExportTiming AnimExportTiming(CAnimExportSettings& settings, int previewFrames)
{
    // The negated comparison also catches NaN, which a plain "less than" would let through. It
    // runs before the time base is built from the same settings.
    if (!(settings.playbackSpeed >= kMinPlaybackSpeed)) settings.playbackSpeed = kMinPlaybackSpeed;
    const int frames = previewFrames > 0 ? previewFrames : settings.frameCount;
    CAnimTimeBase timeBase(settings, frames);
    CAnimExportTiming timing;
    timing.delayMs = timeBase.DelayMs();
    if (settings.formatCode == ANIM_EXPORT_CSS_SPRITE) {
        timing.frameCount = timeBase.CountCells();
    } else {
        for (; !timeBase.AtEnd(); timeBase.Advance()) ++timing.frameCount;
    }
    return timing;
}

CString AnimExportInfoText(const CAnimExportSettings& s, int exportFrameCount)
{
    const int rate = s.change ? s.exportFps : s.documentFps;
    const int width = s.resize ? s.newWidth : s.frameWidth;
    const int height = s.resize ? s.newHeight : s.frameHeight;
    CString text;
    switch (s.formatCode) {
    case -1:
        break;
    case ANIM_EXPORT_GIF:
        text.Format(u"%d FPS, %d frames, %dx%d", rate, exportFrameCount, width, height);
        break;
    case ANIM_EXPORT_CSS_SPRITE:
        // The cells lie in one row: 12 cells of 100 x 80 read "Sprite: 1200 x 80".
        text.Format(u"%d FPS, Sprite: %d x %d", rate, exportFrameCount * width, height);
        break;
    case ANIM_EXPORT_JPG_SEQUENCE:
        text.Format(u"%d files (%d FPS): %d x %d", exportFrameCount, rate, width, height);
        break;
    default: {
        // The frame files, and the code a preset Mega-Render opens with.
        const int factor = s.MegaRenderFactor();
        // Uses the document's own rate and frame size even when change or resize is set; only the
        // factor scales the picture.
        text.Format(u"1 file (%d FPS): %d x %d", s.documentFps, s.frameWidth * factor, s.frameHeight * factor);
        break;
    }
    }
    return text;
}
