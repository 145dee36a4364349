#include "animation/RecordStreamGrabber.h"

#include "platform/desktop/ScreenStream.h"

namespace {

class CStreamGrabber : public IRecordGrabberServices {
public:
    bool Begin(const RecordRect& rect, bool cursor, CString* why) override
    {
        // A stream whose pointer setting still fits serves the next
        // recording without asking the desktop again.
        if (m_stream.IsOpen() && m_cursor == cursor)
            return true;
        m_cursor = cursor;
        return m_stream.Open(RECT{rect.left, rect.top, rect.right, rect.bottom}, cursor, why);
    }

    void End() override { m_stream.Close(); }

    bool Grab(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) override
    {
        return m_stream.Read(x, y, width, height, topRow, pitch);
    }

    // The desktop draws the pointer into the stream's frames.
    void DrawCursor(int, int, int, int, BYTE*, std::ptrdiff_t) override {}

private:
    CScreenStream m_stream;
    bool m_cursor = true;
};

} // namespace

IRecordGrabberServices& StreamRecordGrabber()
{
    static CStreamGrabber grabber;
    return grabber;
}
