#include "animation/FrameFileQueue.h"

#include "platform/framework/WorkerPool.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

#include <algorithm>

struct CFrameFileQueue::Frame {
    CString path;
    std::unique_ptr<CDIBSection> bitmap;
    bool transparent = false;
    int jpegQuality = 0;
};

CFrameFileQueue::CFrameFileQueue(size_t ahead)
    : m_ahead(ahead ? ahead : size_t(std::max(1, CWorkerPool::Shared().ThreadCount())))
{
}

CFrameFileQueue::~CFrameFileQueue() { Finish(); }

UINT CFrameFileQueue::WriteFrame(const Frame& frame)
{
    CISImageEx writer;
    writer.jpegQuality = frame.jpegQuality;
    writer.keepAlpha = frame.transparent;
    const CDIBSection& bitmap = *frame.bitmap;
    const UINT code = writer.SaveBGRA(frame.path, frame.transparent ? IS_TYPE_PNG_RGBA : IS_TYPE_JPEG,
                                      bitmap.GetBits(), UINT(bitmap.GetWidth()), UINT(bitmap.GetHeight()));
    return code;
}

void CFrameFileQueue::Done(const CString& path, UINT code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (code != 0 && !m_failed) {
        m_failed = true;
        m_failedPath = path;
        m_failedCode = code;
    }
    --m_inFlight;
    m_written.notify_all();
}

void CFrameFileQueue::Write(const CString& path, std::unique_ptr<CDIBSection> bitmap, bool transparent, int jpegQuality)
{
    auto frame = std::make_shared<Frame>();
    frame->path = path;
    frame->bitmap = std::move(bitmap);
    frame->transparent = transparent;
    frame->jpegQuality = jpegQuality;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_written.wait(lock, [&] { return m_inFlight < m_ahead; });
        ++m_inFlight;
    }
    const bool posted = CWorkerPool::Shared().Post([this, frame] { Done(frame->path, WriteFrame(*frame)); });
    if (!posted) Done(frame->path, WriteFrame(*frame));
}

bool CFrameFileQueue::Finish()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_written.wait(lock, [&] { return m_inFlight == 0; });
    return !m_failed;
}

bool CFrameFileQueue::HasFailed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

CString CFrameFileQueue::FailedPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failedPath;
}

UINT CFrameFileQueue::FailedCode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failedCode;
}
