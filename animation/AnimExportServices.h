#pragma once
// What the animation export's renderings and writers need of the window they
// run in (the export dialog): progress, the stop request, the preview and the
// texts. They run on the UI thread and pump the window's messages between two
// frames, so the window stays painted and its Stop button can be pressed.

#include "platform/framework/String.h"

#include <cstdint>
#include <functional>

class CDIBSection;
class CISImageEx;

class IAnimExportServices {
public:
    virtual ~IAnimExportServices() = default;

    // Busy: Export, Render Preview and the range buttons disabled and the
    // Close button reading "Stop"; not busy: all back.
    virtual void SetBusy(bool busy) = 0;
    // The progress bar's range 0..upper and its position.
    virtual void SetProgressRange(int32_t upper) = 0;
    virtual void SetProgressPos(int32_t position) = 0;
    // Dispatches the waiting window messages (the dialog's keys first).
    virtual void PumpMessages() = 0;
    virtual bool IsStopRequested() const = 0;
    virtual void ClearStopRequest() = 0;
    // The preview window's caption and the one-line info text.
    virtual void SetCaption(const CString& text) = 0;
    virtual void SetInfoText(const CString& text) = 0;
    // The frame being made; a checker cell above 0 shows it over a
    // checkerboard of cells that size (its transparency).
    virtual void ShowPreview(const CDIBSection& frame, int checkerCell) = 0;
    virtual void ShowPreview(const CISImageEx& frame, int checkerCell) = 0;
    // For a frame about to be handed to a thread that writes its file: work
    // that makes its preview there (it touches no window; the host shows the
    // result from the UI thread, at the latest once it is no longer busy).
    // Empty: the frame is shown with ShowPreview first.
    virtual std::function<void(const CDIBSection& frame)> PreviewOffThread(int checkerCell) = 0;
    // The frame slider: range 0..count - 1, at the position (its edit shows position + 1).
    virtual void SetFrameSlider(int count, int position) = 0;
};
