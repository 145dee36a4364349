#pragma once
// Writes rendered frames to their files on the worker pool while the next
// frame renders. At most a few frames wait in memory: a frame handed over
// while that many are still being written waits for one of them. A written
// frame's bitmap is kept for the next frame to render into, so a rendering
// reuses memory that is already in place instead of touching fresh pages for
// every frame. The first file that cannot be written is kept for the caller,
// who stops there. Other work on a frame (its preview) may follow its
// writing, on the same thread, before its bitmap is reused.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CDIBSection;

class CFrameFileQueue {
public:
    // ahead: frames written at once; 0 means one per pool thread, at most 6.
    explicit CFrameFileQueue(size_t ahead = 0);
    // Waits for the frames still being written.
    ~CFrameFileQueue();
    CFrameFileQueue(const CFrameFileQueue&) = delete;
    CFrameFileQueue& operator=(const CFrameFileQueue&) = delete;

    // A bitmap whose frame has been written, to render the next frame into;
    // a new one while every bitmap is still being written.
    std::unique_ptr<CDIBSection> TakeBitmap();
    // Writes the bitmap (32-bit, bottom row first) as a JPEG at the quality,
    // or with transparent as a PNG keeping its alpha; then alongside, when
    // given, runs on the bitmap, on the thread that wrote it.
    void Write(const CString& path, std::unique_ptr<CDIBSection> bitmap, bool transparent, int jpegQuality,
               std::function<void(const CDIBSection&)> alongside = {});
    // Waits for every frame handed over; false when one could not be written.
    bool Finish();
    // True once a frame could not be written.
    bool HasFailed() const;
    // The earliest handed-over file that could not be written and the imaging kit's error.
    CString FailedPath() const;
    UINT FailedCode() const;

private:
    struct Frame;
    static UINT WriteFrame(const Frame& frame);
    void Done(size_t order, const CString& path, UINT code, std::unique_ptr<CDIBSection> bitmap);

    size_t m_ahead;
    mutable std::mutex m_mutex;
    std::condition_variable m_writtenOne;
    size_t m_inFlight = 0;
    size_t m_handedOver = 0; // used by the caller's thread only
    bool m_failed = false;
    size_t m_failedOrder = 0;
    CString m_failedPath;
    UINT m_failedCode = 0;
    std::vector<std::unique_ptr<CDIBSection>> m_written;
};
