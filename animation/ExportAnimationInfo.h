#pragma once
// What the Export Animation dialog shows and allows, as functions of its
// settings: which controls are enabled, the delay and the number of output
// frames, and the one-line description of the coming output.

#include "animation/AnimExportSettings.h"
#include "platform/framework/String.h"

// The enabled states of the dialog's controls.
struct CAnimExportEnables {
    bool loopFrames = false;    // the loop transition frames edit
    bool renderPreview = false;
    bool play = false;          // Play and the frame slider
    bool previewExport = false;
    bool options = false;       // the Resize, Sharpen and Change check boxes
    bool sharpenSlider = false;
    bool rateControls = false;  // export rate, playback speed and their buttons
    bool sizeControls = false;  // new width, method and their buttons
    bool megaRender = false;    // the three Mega-Render radios
    bool export_ = false;       // the format list and Export
};

// selectedFormat: the format list's selection (-1 for none); previewFrames and
// loopFrames: the lengths of those frame lists.
CAnimExportEnables AnimExportEnables(const CAnimExportSettings& settings, int selectedFormat, int previewFrames,
                                     int loopFrames, bool busy);

struct CAnimExportTiming {
    int delayMs = 0;    // what one output frame lasts
    int frameCount = 0; // frames of the output (cells of a sprite sheet)
};

// Raises a playback speed below 0.1 and an export rate below 1, then gives the
// delay and the count the writers' time base produces for the format from the
// preview frames (or the settings' frame count when none are rendered).
CAnimExportTiming AnimExportTiming(CAnimExportSettings& settings, int previewFrames);

// The info text for the format code; empty for -1, which leaves the shown text as it is.
CString AnimExportInfoText(const CAnimExportSettings& settings, int exportFrameCount);
