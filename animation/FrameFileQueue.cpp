#include "animation/FrameFileQueue.h"

#include "platform/framework/WorkerPool.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

#include <algorithm>

struct CFrameFileQueue::Frame {
    size_t order = 0; // handed over as the order-th frame
    CString path;
    std::unique_ptr<CDIBSection> bitmap;
    bool transparent = false;
    int jpegQuality = 0;
    std::function<void(const CDIBSection&)> alongside;
};

namespace {

// Frames written at once by default. Encoding a frame takes several times as
// long as rendering it, so on eight cores six writers beside the rendering
// keep every core busy; more would only hold more bitmaps, each of which
// costs about as much as a rendering when first touched.
constexpr int kMostAhead = 6;

} // namespace

CFrameFileQueue::CFrameFileQueue(size_t ahead)
    : m_ahead(ahead ? ahead : size_t(std::clamp(CWorkerPool::Shared().ThreadCount(), 1, kMostAhead)))
{
}

CFrameFileQueue::~CFrameFileQueue() { Finish(); }

std::unique_ptr<CDIBSection> CFrameFileQueue::TakeBitmap()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_written.empty()) {
            std::unique_ptr<CDIBSection> bitmap = std::move(m_written.back());
            m_written.pop_back();
            return bitmap;
        }
    }
    return std::make_unique<CDIBSection>();
}

UINT CFrameFileQueue::WriteFrame(const Frame& frame)
{
    CISImageEx writer;
    writer.jpegQuality = frame.jpegQuality;
    writer.keepAlpha = frame.transparent;
    writer.workFile = true;
    const CDIBSection& bitmap = *frame.bitmap;
    const UINT code = writer.SaveBGRA(frame.path, frame.transparent ? IS_TYPE_PNG_RGBA : IS_TYPE_JPEG,
                                      bitmap.GetBits(), UINT(bitmap.GetWidth()), UINT(bitmap.GetHeight()));
    return code;
}

void CFrameFileQueue::Done(size_t order, const CString& path, UINT code, std::unique_ptr<CDIBSection> bitmap)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Frames finish in any order: the failure kept is the earliest frame's,
    // so the caller's list ends before every frame that may be missing.
    if (code != 0 && (!m_failed || order < m_failedOrder)) {
        m_failed = true;
        m_failedOrder = order;
        m_failedPath = path;
        m_failedCode = code;
    }
    // Kept before the slot is freed, so the frame that waits for it finds it.
    if (bitmap && m_written.size() < m_ahead) m_written.push_back(std::move(bitmap));
    --m_inFlight;
    m_writtenOne.notify_all();
}

void CFrameFileQueue::Write(const CString& path, std::unique_ptr<CDIBSection> bitmap, bool transparent, int jpegQuality,
                            std::function<void(const CDIBSection&)> alongside)
{
    auto frame = std::make_shared<Frame>();
    frame->order = m_handedOver++;
    frame->path = path;
    frame->bitmap = std::move(bitmap);
    frame->transparent = transparent;
    frame->jpegQuality = jpegQuality;
    frame->alongside = std::move(alongside);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_writtenOne.wait(lock, [&] { return m_inFlight < m_ahead; });
        ++m_inFlight;
    }
    const auto write = [this, frame] {
        const UINT code = WriteFrame(*frame);
        // Work that fails (out of memory) must not keep the frame counted as
        // being written.
        if (frame->alongside) {
            try {
                frame->alongside(*frame->bitmap);
            } catch (...) {
            }
        }
        Done(frame->order, frame->path, code, std::move(frame->bitmap));
    };
    if (!CWorkerPool::Shared().Post(write)) write();
}

bool CFrameFileQueue::Finish()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_writtenOne.wait(lock, [&] { return m_inFlight == 0; });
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
