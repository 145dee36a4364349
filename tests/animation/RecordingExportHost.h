#pragma once
// A host of the animation export that records what it is told and sets the
// stop request at a chosen pump.

#include "animation/AnimExportServices.h"
#include "platform/framework/String.h"

#include <cstdint>
#include <functional>
#include <vector>

class RecordingHost : public IAnimExportServices {
public:
    void SetBusy(bool busy) override { busyChanges.push_back(busy); }
    void SetProgressRange(int32_t upper) override { progressUpper = upper; }
    void SetProgressPos(int32_t position) override { progress = position; }
    void PumpMessages() override
    {
        if (++pumps == stopAfter) stop = true;
    }
    bool IsStopRequested() const override { return stop; }
    void ClearStopRequest() override { stop = false; }
    void SetCaption(const CString& text) override { caption = text; }
    void SetInfoText(const CString& text) override { info = text; }
    void ShowPreview(const CDIBSection&, int cell) override { ++previews, lastCell = cell; }
    void ShowPreview(const CISImageEx&, int cell) override { ++previews, lastCell = cell; }
    void SetFrameSlider(int count, int position) override { sliderCount = count, sliderPosition = position; }
    // Every preview is counted through ShowPreview, on the renderer's thread.
    std::function<void(const CDIBSection&)> PreviewOffThread(int) override { return {}; }

    std::vector<bool> busyChanges;
    int32_t progressUpper = -1, progress = -1;
    int pumps = 0, stopAfter = -1;
    bool stop = false;
    CString caption, info;
    int previews = 0, lastCell = -1;
    int sliderCount = -1, sliderPosition = -1;
};
