#pragma once
// Writes rendered frames to their files on the worker pool while the next
// frame renders. At most a few frames wait in memory: a frame handed over
// while that many are still being written waits for one of them. The first
// file that cannot be written is kept for the caller, who stops there.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

class CDIBSection;

class CFrameFileQueue {
public:
    // ahead: frames written at once; 0 means one per pool thread.
    explicit CFrameFileQueue(size_t ahead = 0);
    // Waits for the frames still being written.
    ~CFrameFileQueue();
    CFrameFileQueue(const CFrameFileQueue&) = delete;
    CFrameFileQueue& operator=(const CFrameFileQueue&) = delete;

    // Writes the bitmap (32-bit, bottom row first) as a JPEG at the quality,
    // or with transparent as a PNG keeping its alpha.
    void Write(const CString& path, std::unique_ptr<CDIBSection> bitmap, bool transparent, int jpegQuality);
    // Waits for every frame handed over; false when one could not be written.
    bool Finish();
    // True once a frame could not be written.
    bool HasFailed() const;
    // The first file that could not be written and the imaging kit's error.
    CString FailedPath() const;
    UINT FailedCode() const;

private:
    struct Frame;
    static UINT WriteFrame(const Frame& frame);
    void Done(const CString& path, UINT code);

    size_t m_ahead;
    mutable std::mutex m_mutex;
    std::condition_variable m_written;
    size_t m_inFlight = 0;
    bool m_failed = false;
    CString m_failedPath;
    UINT m_failedCode = 0;
};
