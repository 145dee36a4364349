// A stand-in for the desktop portal's screen cast service in the Wayland
// tests. The wlroots portal in Debian 12 refuses to share the headless test
// desktop's screen (its output has no DMA-BUF, which that portal wants), so
// this program takes the portal's name on the session bus and answers the
// ScreenCast interface as the portal does: CreateSession, SelectSources,
// Start and OpenPipeWireRemote, each request answered with the Request
// object's Response signal, and the interface's properties. Each session's
// Start makes a PipeWire video source of the real screen: it copies each
// frame the compositor shows (at most at the negotiated rate, the output's
// 60 a second) through wlroots' screen copy protocol into shared-memory
// buffers (memfd) that PipeWire hands to the reader. It shares one monitor,
// the compositor's first output, and one session's stream at a time.
//   screencast_portal     (in the session of tools/wayland-session.sh, once
//                          the real portal is stopped)
//   screencast_portal LOG X Y
//                          also writes a line "started done 0xRRGGBB" to LOG
//                          for each frame sent: when its copy began and
//                          ended (monotonic clock, nanoseconds) and its
//                          pixel at (X, Y), so a test knows what the stream
//                          carried when
// It runs until it is ended; it reports on standard error.

#include <QtCore/QCoreApplication>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusUnixFileDescriptor>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <wayland-client.h>

#include "ScreenCopyProtocol.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The monotonic clock does not jump when the wall clock is set, so differences between two
// readings are true durations. The LL factor keeps the product in 64 bits.
long long NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// wl_shm's formats with the bytes B, G, R, X in memory, and their R-B swapped twins.
constexpr uint32_t kShmArgb = 0, kShmXrgb = 1, kShmXbgr = 0x34324258, kShmAbgr = 0x34324241;

// The compositor's first output, read through the screen copy protocol.
class WaylandScreen {
public:
    // Objects made on the connection go before the connection itself. The checks let a screen
    // whose Connect stopped halfway be destroyed too; the mapping is compared with MAP_FAILED
    // because that, not null, is mmap's failure value.
    ~WaylandScreen()
    {
        if (m_buffer) wl_buffer_destroy(m_buffer);
        if (m_pixels != MAP_FAILED) munmap(m_pixels, m_bytes);
        if (m_manager) zwlr_screencopy_manager_v1_destroy(m_manager);
        if (m_display) wl_display_disconnect(m_display);
    }

    // Must succeed before anything else is used: it binds the three globals and takes a first
    // picture, which sets the size that NewStream offers to readers and the portal reports.
    bool Connect(std::string* why)
    {
        m_display = wl_display_connect(nullptr);
        if (!m_display) return Fail(why, "no Wayland display");
        wl_registry* registry = wl_display_get_registry(m_display);
        static const wl_registry_listener listener = {&WaylandScreen::Global, [](void*, wl_registry*, uint32_t) {}};
        wl_registry_add_listener(registry, &listener, this);
        // The round trip returns once the compositor has answered the registry request, so Global
        // has by then been called for the globals that exist at start.
        wl_display_roundtrip(m_display);
        if (!m_shm || !m_output || !m_manager) return Fail(why, "the compositor offers no screen copy");
        // The first picture gives the output's size.
        if (!Capture(false, nullptr, 0)) return Fail(why, "the compositor copied no picture");
        return true;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Copies the output's picture as 32-bit B, G, R, X words to `to` (rows
    // `stride` bytes apart, none when to is null); false when it failed.
    bool Capture(bool cursor, uint8_t* to, int stride)
    {
        // The callbacks write into this local through the listener's data pointer. That holds
        // because the copy object is destroyed before the function returns, so no event can reach
        // the frame later.
        Frame frame;
        zwlr_screencopy_frame_v1* copy = zwlr_screencopy_manager_v1_capture_output(m_manager, cursor, m_output);
        static const zwlr_screencopy_frame_v1_listener listener = {
            [](void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width, uint32_t height,
               uint32_t stride) {
                auto* f = static_cast<Frame*>(data);
                f->format = format;
                f->width = int(width);
                f->height = int(height);
                f->stride = int(stride);
                f->described = true;
            },
            [](void* data, zwlr_screencopy_frame_v1*, uint32_t flags) { static_cast<Frame*>(data)->flags = flags; },
            [](void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
                static_cast<Frame*>(data)->ready = true;
            },
            [](void* data, zwlr_screencopy_frame_v1*) { static_cast<Frame*>(data)->failed = true; },
        };
        zwlr_screencopy_frame_v1_add_listener(copy, &listener, &frame);
        // The compositor first describes the buffer it wants, and the copy can be requested only
        // with a matching one. A broken connection counts as a failed frame, which ends the wait
        // instead of looping on.
        while (!frame.described && !frame.failed)
            if (wl_display_dispatch(m_display) < 0) frame.failed = true;
        // The code below assumes four bytes a pixel, so another format, an empty size or a stride
        // shorter than a row is refused before a buffer is made.
        const bool known = frame.format == kShmArgb || frame.format == kShmXrgb || frame.format == kShmXbgr ||
                           frame.format == kShmAbgr;
        if (!frame.failed && known && frame.width > 0 && frame.height > 0 && frame.stride >= frame.width * 4 &&
            Buffer(frame)) {
            zwlr_screencopy_frame_v1_copy(copy, m_buffer);
            while (!frame.ready && !frame.failed)
                if (wl_display_dispatch(m_display) < 0) frame.failed = true;
        } else {
            // Marked as failed rather than returned at once, so that the copy object is destroyed
            // on this path as well.
            frame.failed = true;
        }
        zwlr_screencopy_frame_v1_destroy(copy);
        if (frame.failed || !frame.ready) return false;
        m_width = frame.width;
        m_height = frame.height;
        if (!to) return true;
        const bool swap = frame.format == kShmXbgr || frame.format == kShmAbgr;
        // Bit 0 of the flags says the picture is stored bottom up. With a height of 3, output row
        // 0 is then read from stored row 2, and row 2 from stored row 0.
        const bool inverted = frame.flags & 1;
        for (int y = 0; y < m_height; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_pixels) +
                                                                 size_t(inverted ? m_height - 1 - y : y) * m_stride);
            auto* row = reinterpret_cast<uint32_t*>(to + size_t(y) * size_t(stride));
            // Rows are copied one at a time because the compositor's stride may differ from the
            // reader's; only the pixels are taken, not the padding.
            if (!swap) {
                std::memcpy(row, from, size_t(m_width) * 4);
                continue;
            }
            for (int x = 0; x < m_width; ++x) {
                const uint32_t p = from[x];
                // Alpha and green stay, red and blue change places: 0xFF112233 keeps 0xFF002200,
                // 0x33 moves up to 0x330000 and 0x11 moves down, giving 0xFF332211.
                row[x] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
            }
        }
        return true;
    }

private:
    // What the callbacks have reported about one capture. The wait for a description ends on
    // described or failed, the wait for the pixels on ready or failed.
    struct Frame {
        uint32_t format = 0;
        int width = 0, height = 0, stride = 0;
        uint32_t flags = 0;
        bool described = false, ready = false, failed = false;
    };

    static bool Fail(std::string* why, const char* text)
    {
        *why = text;
        return false;
    }

    // Called for each global the compositor announces. The null checks keep the first of each
    // kind, which makes the first output the shared one. Binding the copy manager at version 1
    // limits its frames to the four events that Capture's listener handles.
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
    {
        auto* self = static_cast<WaylandScreen*>(data);
        if (!std::strcmp(interface, wl_shm_interface.name) && !self->m_shm)
            self->m_shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        else if (!std::strcmp(interface, wl_output_interface.name) && !self->m_output)
            self->m_output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
        else if (!std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) && !self->m_manager)
            self->m_manager = static_cast<zwlr_screencopy_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
    }

    // A shared-memory buffer of the frame's size, made once.
    bool Buffer(const Frame& frame)
    {
        // The buffer is reused while format, size and stride stay the same, which spares a new
        // mapping for each frame. A change in one of them rebuilds it.
        if (m_buffer && frame.format == m_format && frame.width == m_bufferWidth &&
            frame.height == m_bufferHeight && size_t(frame.stride) == m_stride)
            return true;
        if (m_buffer) wl_buffer_destroy(m_buffer);
        if (m_pixels != MAP_FAILED) munmap(m_pixels, m_bytes);
        // Both are reset before the steps that can fail, so an early return leaves nothing that
        // the destructor or the next call would release a second time.
        m_buffer = nullptr;
        m_pixels = MAP_FAILED;
        m_stride = size_t(frame.stride);
        m_bytes = m_stride * size_t(frame.height);
        const int fd = memfd_create("screen-copy", MFD_CLOEXEC);
        if (fd < 0) return false;
        // A new memfd is empty; it must be given its length before the mapping can be written or
        // the compositor can use it.
        if (ftruncate(fd, off_t(m_bytes)) == 0)
            m_pixels = mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m_pixels != MAP_FAILED) {
            wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, int32_t(m_bytes));
            m_buffer = wl_shm_pool_create_buffer(pool, 0, frame.width, frame.height, frame.stride, frame.format);
            // The pool may go at once: the protocol keeps its memory alive for as long as a buffer
            // made from it exists.
            wl_shm_pool_destroy(pool);
        }
        // The mapping and the compositor hold their own references to the memory, so the
        // descriptor is no longer needed, whether or not the mapping succeeded.
        close(fd);
        m_format = frame.format;
        m_bufferWidth = frame.width;
        m_bufferHeight = frame.height;
        // After a failure the format and size fields already hold the new values, but the null
        // buffer makes the next call try again instead of taking the reuse path.
        return m_buffer != nullptr;
    }

    wl_display* m_display = nullptr;
    wl_shm* m_shm = nullptr;
    wl_output* m_output = nullptr;
    zwlr_screencopy_manager_v1* m_manager = nullptr;
    wl_buffer* m_buffer = nullptr;
    void* m_pixels = MAP_FAILED;
    // The length of the mapping, kept because munmap needs it after the frame that determined it
    // is gone.
    size_t m_bytes = 0;
    size_t m_stride = 0;
    uint32_t m_format = 0;
    int m_bufferWidth = 0, m_bufferHeight = 0;
    // The size of the last picture copied successfully, whereas the buffer's own size above is set
    // before the copy is requested.
    int m_width = 0, m_height = 0;
};

// The PipeWire video source: a driver that copies each frame the compositor
// shows into a buffer, at most at the negotiated rate, while a reader is linked.
class ScreenSource {
public:
    // Holds the screen by reference, so the screen must outlive the source. A null log means that
    // no frame lines are written.
    ScreenSource(WaylandScreen& screen, FILE* log, int x, int y) : m_screen(screen), m_log(log), m_x(x), m_y(y) {}
    // The order matters: the stream is dropped under the lock while the loop still runs, then the
    // thread is stopped so that no callback runs during the teardown of the core and context, and
    // the loop they are built on goes last. Without a loop, Start never ran and there is nothing
    // to undo.
    ~ScreenSource()
    {
        if (!m_loop) return;
        DropStream();
        pw_thread_loop_stop(m_loop);
        if (m_core) pw_core_disconnect(m_core);
        if (m_context) pw_context_destroy(m_context);
        pw_thread_loop_destroy(m_loop);
    }

    // Atomic because SelectSources sets it outside PipeWire's thread while Process reads it there.
    // A change applies from the next copy on.
    std::atomic<bool> cursor{false};

    // Connects to PipeWire; false when it is not running.
    bool Start(std::string* why)
    {
        pw_init(nullptr, nullptr);
        m_loop = pw_thread_loop_new("screen-cast-source", nullptr);
        m_context = pw_context_new(pw_thread_loop_get_loop(m_loop), nullptr, 0);
        m_core = pw_context_connect(m_context, nullptr, 0);
        if (!m_core) {
            *why = "PipeWire is not running";
            return false;
        }
        // The loop, connection and timer are set up before the thread starts, so no lock is needed
        // here. The timer stays idle until Arm gives it a time.
        m_timer = pw_loop_add_timer(pw_thread_loop_get_loop(m_loop), &ScreenSource::Tick, this);
        pw_thread_loop_start(m_loop);
        return true;
    }

    // A new stream for a session, as the portal makes one for each (the
    // buffers a gone reader kept never come back to a stream): its node
    // once PipeWire has made it, else 0. The session's stream before it ends.
    uint32_t NewStream()
    {
        // The caller is not on the loop's thread, so the lock must be held for all work on the
        // stream. It is released on the single way out at the end.
        pw_thread_loop_lock(m_loop);
        DropStreamLocked();
        m_stream = pw_stream_new(m_core, "Screen cast stand-in",
                                 pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_TYPE, "Video",
                                                   PW_KEY_MEDIA_CATEGORY, "Source", PW_KEY_MEDIA_ROLE, "Screen",
                                                   nullptr));
        // Static because PipeWire keeps a pointer to the table for as long as the listener is
        // attached. Callbacks that are not assigned stay null and are not called.
        static const pw_stream_events events = [] {
            pw_stream_events e{};
            e.version = PW_VERSION_STREAM_EVENTS;
            e.state_changed = &ScreenSource::StateChanged;
            e.param_changed = &ScreenSource::ParamChanged;
            e.process = &ScreenSource::Process;
            return e;
        }();
        pw_stream_add_listener(m_stream, &m_listener, &events, this);

        uint8_t bytes[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(bytes, sizeof(bytes));
        spa_rectangle size{uint32_t(m_screen.Width()), uint32_t(m_screen.Height())};
        // The headless output refreshes 60 times a second: no faster picture exists.
        spa_fraction rate{60, 1}, slowest{1, 1}, fastest{60, 1};
        // One fixed pixel format and size are offered, and BGRx matches the byte order Capture
        // writes. Only the maximum rate is negotiable, from 1 to 60 frames a second with 60 as the
        // default.
        const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
            SPA_FORMAT_VIDEO_format, SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size,
            SPA_POD_Rectangle(&size), SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate),
            SPA_FORMAT_VIDEO_maxFramerate, SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)));
        // As a driver the stream sets its own pace, which lets Tick start a cycle when the timer
        // fires. Mapped buffers give Process a plain pointer to write pixels through.
        const int connected =
            pw_stream_connect(m_stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                              pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), &format, 1);
        uint32_t node = 0;
        // The node id arrives from the daemon after the connect call. The timed wait gives up the
        // lock so that the loop can handle that reply, and StateChanged wakes it early. At most
        // 100 waits of up to a second each are made, after which the result stays 0, as it does
        // when connecting fails.
        for (int i = 0; connected == 0 && i < 100 && node == 0; ++i) {
            node = pw_stream_get_node_id(m_stream);
            if (node == SPA_ID_INVALID) node = 0;
            if (node == 0) pw_thread_loop_timed_wait(m_loop, 1);
        }
        pw_thread_loop_unlock(m_loop);
        return node;
    }

    // For callers that do not hold the loop's lock; NewStream, which already does, calls the inner
    // function directly.
    void DropStream()
    {
        pw_thread_loop_lock(m_loop);
        DropStreamLocked();
        pw_thread_loop_unlock(m_loop);
    }

private:
    void DropStreamLocked()
    {
        if (!m_stream) return;
        // Runs on the caller's thread under the loop's lock. Clearing the flag and stopping the
        // timer first keeps Tick from triggering a stream that is gone, and removing the listener
        // before the destroy call keeps the stream's last state changes from calling back.
        m_streaming = false;
        Arm(0);
        spa_hook_remove(&m_listener);
        pw_stream_destroy(m_stream);
        m_stream = nullptr;
    }

    static void StateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error)
    {
        auto* self = static_cast<ScreenSource*>(data);
        std::fprintf(stderr, "screencast_portal: stream %s%s%s\n", pw_stream_state_as_string(state),
                     error ? ": " : "", error ? error : "");
        // Wakes NewStream, which may be waiting for the node id. False means the loop does not
        // wait for the woken thread to acknowledge.
        pw_thread_loop_signal(self->m_loop, false);
        if (state == PW_STREAM_STATE_STREAMING) {
            self->m_frames = 0;
            self->m_copyNs = 0;
            self->m_since = NowNs();
        } else if (self->m_frames > 0) {
            const double seconds = double(NowNs() - self->m_since) / 1e9;
            std::fprintf(stderr, "screencast_portal: %llu frames in %.1f s (%.1f a second), %.1f ms a screen copy\n",
                         static_cast<unsigned long long>(self->m_frames), seconds, double(self->m_frames) / seconds,
                         double(self->m_copyNs) / 1e6 / double(self->m_frames));
            self->m_frames = 0;
        }
        self->m_streaming = state == PW_STREAM_STATE_STREAMING;
        // One nanosecond starts the first copy practically at once; zero stops the timer in each
        // state other than streaming.
        self->Arm(self->m_streaming ? 1 : 0);
    }

    // The next copy in ns nanoseconds (at least 1), or none when 0. A copy
    // waits for the compositor's next frame, so asking again right after
    // one finished catches every frame the output shows, up to the rate.
    void Arm(long long ns)
    {
        // Splits the delay as the timer wants it: 1,500,000,000 ns becomes 1 s and 500,000,000 ns.
        // A zero time disarms the timer, and the zero interval makes it fire once, so Process has
        // to arm it again after each attempt.
        timespec next{}, none{};
        next.tv_sec = time_t(ns / 1000000000LL);
        next.tv_nsec = long(ns % 1000000000LL);
        pw_loop_update_timer(pw_thread_loop_get_loop(m_loop), m_timer, &next, &none, false);
    }

    // Called when a format has been agreed, or with a null param when it is cleared, which is
    // ignored. It records the rate and size Process works with and answers with the buffers that
    // this size needs.
    static void ParamChanged(void* data, uint32_t id, const spa_pod* param)
    {
        auto* self = static_cast<ScreenSource*>(data);
        if (!param || id != SPA_PARAM_Format) return;
        spa_video_info_raw info{};
        if (spa_format_video_raw_parse(param, &info) < 0) return;
        // A frame rate of 0 stands for a variable rate, in which case the negotiated maximum sets
        // the pace. If that is missing too, 60 a second is used, so the period is never computed
        // from zero.
        self->m_rate = info.framerate.num > 0 ? info.framerate : info.max_framerate;
        if (self->m_rate.num == 0 || self->m_rate.denom == 0) self->m_rate = spa_fraction{60, 1};
        self->m_width = int(info.size.width);
        self->m_height = int(info.size.height);
        std::fprintf(stderr, "screencast_portal: %dx%d at %u/%u frames a second\n", self->m_width,
                     self->m_height, self->m_rate.num, self->m_rate.denom);
        const int stride = self->m_width * 4;
        uint8_t bytes[256];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(bytes, sizeof(bytes));
        // Asks for four buffers, accepting two to eight, each a single memfd block. A 1920 by 1080
        // picture has a stride of 7,680 bytes and needs 8,294,400 bytes a buffer. The data type is
        // a bit mask, hence the shift.
        const spa_pod* buffers = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
            SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size,
            SPA_POD_Int(stride * self->m_height), SPA_PARAM_BUFFERS_stride, SPA_POD_Int(stride),
            SPA_PARAM_BUFFERS_dataType, SPA_POD_CHOICE_FLAGS_Int(1 << SPA_DATA_MemFd)));
        pw_stream_update_params(self->m_stream, &buffers, 1);
    }

    // A copy asked for before the reader went waits for the next one.
    static void Tick(void* data, uint64_t)
    {
        auto* self = static_cast<ScreenSource*>(data);
        // Triggering the driver starts a cycle in which PipeWire calls Process, and Process arms
        // the timer for the next tick.
        if (self->m_streaming) pw_stream_trigger_process(self->m_stream);
    }

    static void Process(void* data)
    {
        auto* self = static_cast<ScreenSource*>(data);
        // The shortest time between two copies: 60/1 gives 16,666,666 ns. The lower limit of 1
        // guards the division.
        const long long period = 1000000000LL * self->m_rate.denom / std::max<uint32_t>(self->m_rate.num, 1);
        if (!self->m_streaming) return;
        pw_buffer* buffer = pw_stream_dequeue_buffer(self->m_stream);
        // Every buffer with the reader: another try soon.
        if (!buffer) {
            // Counted for the stall message below. The retry comes after 2 ms rather than a whole
            // period, so a buffer the reader returns is picked up quickly.
            ++self->m_starved;
            return self->Arm(2000000);
        }
        spa_data& d = buffer->buffer->datas[0];
        const int stride = self->m_width * 4;
        // Capture is not told how large the buffer is, so this check must come before it. The
        // negotiated size also has to equal the screen's, since Capture writes rows of the
        // screen's width.
        const bool fits = d.data && d.chunk && uint64_t(stride) * uint64_t(self->m_height) <= d.maxsize &&
                          self->m_width == self->m_screen.Width() && self->m_height == self->m_screen.Height();
        const long long copyStart = NowNs();
        // This blocks PipeWire's loop until the compositor delivers a frame. After Connect, the
        // Wayland connection is used from here alone, so its events are not dispatched by two
        // threads at once.
        if (fits && self->m_screen.Capture(self->cursor.load(), static_cast<uint8_t*>(d.data), stride)) {
            const long long done = NowNs();
            self->m_copyNs += done - copyStart;
            // A stall the reader would see as an old picture.
            if (self->m_lastFrame && done - self->m_lastFrame > 3 * period)
                std::fprintf(stderr, "screencast_portal: no frame for %.0f ms (the copy %.0f ms, %d times no buffer)\n",
                             double(done - self->m_lastFrame) / 1e6, double(done - copyStart) / 1e6, self->m_starved);
            // Kept to measure the gap to the next frame. At 60 frames a second, a gap above three
            // periods, about 50 ms, is reported with the number of attempts that found no buffer.
            self->m_lastFrame = done;
            self->m_starved = 0;
            if (self->m_log && self->m_x < self->m_width && self->m_y < self->m_height) {
                // Locates the watched pixel in the picture just sent. Its bytes lie as B, G, R, so
                // they are printed from index 2 down to 0: 33 22 11 in memory is logged as
                // 0x112233.
                const auto* pixel = static_cast<const uint8_t*>(d.data) + size_t(self->m_y) * size_t(stride) +
                                    size_t(self->m_x) * 4;
                std::fprintf(self->m_log, "%lld %lld 0x%02X%02X%02X\n", copyStart, done, pixel[2], pixel[1], pixel[0]);
                // Flushed for each frame, because a test may read the log while the program runs,
                // and a program ended by a signal would lose buffered lines.
                std::fflush(self->m_log);
            }
            d.chunk->offset = 0;
            d.chunk->stride = stride;
            d.chunk->size = uint32_t(stride * self->m_height);
            d.chunk->flags = 0;
            ++self->m_frames;
        } else if (d.chunk) {
            // An empty chunk marked as corrupted tells the reader to skip this buffer instead of
            // showing what an earlier frame left in it.
            d.chunk->size = 0;
            d.chunk->flags = SPA_CHUNK_FLAG_CORRUPTED;
        }
        // The buffer goes back whether or not the copy worked; keeping it on failure would drain
        // the pool until none could be dequeued.
        pw_stream_queue_buffer(self->m_stream, buffer);
        // The period counts from the start of the copy, so copying time is not added to it: after
        // 5 ms of a 16.7 ms period, 11.7 ms remain. A copy that overran gives 1, because 0 would
        // stop the timer.
        self->Arm(std::max(1LL, copyStart + period - NowNs()));
    }

    WaylandScreen& m_screen;
    FILE* m_log;
    int m_x, m_y;
    pw_thread_loop* m_loop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_stream* m_stream = nullptr;
    spa_hook m_listener{};
    spa_source* m_timer = nullptr;
    spa_fraction m_rate{60, 1};
    // Only the loop's thread reads and writes it.
    bool m_streaming = false;
    // The size agreed with the reader, compared with the screen's before each copy.
    int m_width = 0, m_height = 0;
    // Frames sent since the stream last started, and their screen copies' time.
    uint64_t m_frames = 0;
    long long m_copyNs = 0;
    long long m_since = 0;
    long long m_lastFrame = 0;
    int m_starved = 0;
};

// Start's answer: a(ua{sv}), the stream's node and its monitor's place.
struct Stream {
    uint node = 0;
    QVariantMap properties;
};
// Travels as (ii), the type the portal interface gives a stream's position and size.
struct Pair {
    int a = 0, b = 0;
};
// The structure markers produce the parentheses in the D-Bus signature. Fields must be written in
// the order in which the reading operator below takes them; both operators are needed to register
// the type with QtDBus.
QDBusArgument& operator<<(QDBusArgument& arg, const Pair& p)
{
    arg.beginStructure();
    arg << p.a << p.b;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, Pair& p)
{
    arg.beginStructure();
    arg >> p.a >> p.b;
    arg.endStructure();
    return arg;
}
QDBusArgument& operator<<(QDBusArgument& arg, const Stream& s)
{
    arg.beginStructure();
    arg << s.node << s.properties;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, Stream& s)
{
    arg.beginStructure();
    arg >> s.node >> s.properties;
    arg.endStructure();
    return arg;
}

}  // namespace

// Lets the types be stored in a QVariant. The macro specialises a Qt template and must stand at
// global scope, which is why the unnamed namespace closes before it and opens again after it.
Q_DECLARE_METATYPE(Pair)
Q_DECLARE_METATYPE(Stream)

namespace {

const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");

// Answers calls on the portal's object and on paths below it, as main registers it for the whole
// subtree. Session and request handles are therefore just path strings built on demand, with no
// object behind them.
class ScreenCastPortal : public QDBusVirtualObject {
public:
    ScreenCastPortal(ScreenSource& source, int width, int height)
        : m_source(source), m_width(width), m_height(height)
    {
    }

    QString introspect(const QString&) const override { return QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // The helpers take a non-const reference. Copies of a QDBusConnection refer to the same
        // connection, so replies still leave on the one the call came in on.
        QDBusConnection bus(connection);
        const QString interface = message.interface();
        const QString member = message.member();
        const QVariantList args = message.arguments();
        if (interface == QStringLiteral("org.freedesktop.DBus.Properties") && member == QStringLiteral("Get") &&
            args.value(0).toString() == kScreenCast) {
            const QVariant value = Property(args.value(1).toString());
            if (!value.isValid()) return Error(bus, message, QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
            // The extra QDBusVariant makes the reply's type a variant, as the Properties interface
            // requires; the bare value would arrive as a plain number.
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if ((interface == QStringLiteral("org.freedesktop.portal.Session") ||
             interface == QStringLiteral("org.freedesktop.portal.Request")) &&
            member == QStringLiteral("Close")) {
            // Only closing the session whose stream runs ends that stream. Other sessions and
            // requests hold nothing here, so their Close is simply acknowledged.
            if (message.path() == m_session) {
                m_source.DropStream();
                m_session.clear();
            }
            bus.send(message.createReply());
            return true;
        }
        if (interface != kScreenCast || message.path() != kObject)
            return Error(bus, message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
        // In the four methods handled below, the options are the last argument, whatever comes
        // before them. A call without arguments yields an empty map.
        const QVariantMap options = MapOf(args.value(args.size() - 1));
        if (member == QStringLiteral("CreateSession")) {
            // Sender ":1.42" with the token "t1" gets
            // /org/freedesktop/portal/desktop/session/1_42/t1. Nothing is stored for it until
            // Start.
            const QString session = QStringLiteral("%1/session/%2/%3")
                                        .arg(kObject, Sender(message),
                                             options.value(QStringLiteral("session_handle_token")).toString());
            return Answer(bus, message, options, {{QStringLiteral("session_handle"), session}});
        }
        if (member == QStringLiteral("SelectSources")) {
            // Cursor mode 2 draws the pointer into the picture. Without the option the value is 0
            // and the pointer is left out.
            m_source.cursor = options.value(QStringLiteral("cursor_mode")).toUInt() == 2;
            return Answer(bus, message, options, {});
        }
        if (member == QStringLiteral("Start")) {
            Stream stream;
            // Waits until PipeWire has made the node, since the client needs its id in the answer.
            // A stream that another session had running ends here.
            stream.node = m_source.NewStream();
            if (stream.node == 0) return Error(bus, message, QStringLiteral("org.freedesktop.portal.Error.Failed"));
            // Remembered once a stream exists, so that a later Close on this path can be matched
            // to it.
            m_session = args.value(0).value<QDBusObjectPath>().path();
            stream.properties.insert(QStringLiteral("position"), QVariant::fromValue(Pair{0, 0}));
            stream.properties.insert(QStringLiteral("size"), QVariant::fromValue(Pair{m_width, m_height}));
            stream.properties.insert(QStringLiteral("source_type"), uint(1));
            QVariantMap results;
            results.insert(QStringLiteral("streams"), QVariant::fromValue(QList<Stream>{stream}));
            results.insert(QStringLiteral("restore_token"), QStringLiteral("stand-in-monitor"));
            return Answer(bus, message, options, results);
        }
        if (member == QStringLiteral("OpenPipeWireRemote")) {
            // A connection of its own to the PipeWire daemon, as the portal gives.
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const char* runtime = std::getenv("PIPEWIRE_RUNTIME_DIR");
            // Looks for the daemon's socket in PipeWire's own runtime directory first and falls
            // back to the user's when that variable is unset or empty.
            if (!runtime || !*runtime) runtime = std::getenv("XDG_RUNTIME_DIR");
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s/pipewire-0", runtime ? runtime : "");
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                if (fd >= 0) close(fd);
                return Error(bus, message, QStringLiteral("org.freedesktop.portal.Error.Failed"));
            }
            bus.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(fd))));
            // QDBusUnixFileDescriptor duplicates the descriptor it is given, so this one is closed
            // to avoid leaking one per call.
            close(fd);
            return true;
        }
        return Error(bus, message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
    }

private:
    // An a{sv} as the bus hands it over: still marshalled.
    static QVariantMap MapOf(const QVariant& value)
    {
        if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
        return value.toMap();
    }

    static QString Sender(const QDBusMessage& message)
    {
        // Drops the leading colon and replaces the dots, as neither may appear in an object path:
        // ":1.42" becomes "1_42". Clients work out the same string to know their request's path in
        // advance, so the rule must match the portal's.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        return sender;
    }

    static bool Error(QDBusConnection& bus, const QDBusMessage& message, const QString& name)
    {
        bus.send(message.createErrorReply(name, QStringLiteral("The screen cast stand-in does not offer this")));
        // True tells QtDBus that the message was handled, so it sends no error of its own after
        // this one.
        return true;
    }

    // The request's object, then its answer on it, as the portal does.
    static bool Answer(QDBusConnection& bus, const QDBusMessage& message, const QVariantMap& options,
                       const QVariantMap& results)
    {
        // Built from the sender and the client's token, so a client can listen for Response on
        // this path before it makes the call and not miss the signal.
        const QString request = QStringLiteral("%1/request/%2/%3")
                                    .arg(kObject, Sender(message), options.value(QStringLiteral("handle_token")).toString());
        bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response =
            QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        // Response code 0 means success; the results follow as the second argument.
        response << uint(0) << results;
        bus.send(response);
        return true;
    }

    QVariant Property(const QString& name) const
    {
        if (name == QStringLiteral("AvailableSourceTypes")) return uint(1);
        // A bit mask: 1 for a hidden pointer and 2 for one drawn into the picture, the two modes
        // SelectSources tells apart. An unlisted name gives an invalid value, which becomes the
        // UnknownProperty error.
        if (name == QStringLiteral("AvailableCursorModes")) return uint(1 | 2);
        if (name == QStringLiteral("version")) return uint(4);
        return QVariant();
    }

    ScreenSource& m_source;
    // The session whose stream runs.
    QString m_session;
    // The size given at construction, reported as the monitor's size in the answer to Start.
    int m_width, m_height;
};

int Fail(const std::string& why)
{
    std::fprintf(stderr, "screencast_portal: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<Pair>();
    qDBusRegisterMetaType<Stream>();
    qDBusRegisterMetaType<QList<Stream>>();
    std::string why;
    // Declared before the source and the portal, and so destroyed after them, because the source
    // refers to the screen and the portal to the source. Connecting first also makes the size
    // known to both.
    WaylandScreen screen;
    if (!screen.Connect(&why)) return Fail(why);
    FILE* log = argc > 3 ? std::fopen(argv[1], "w") : nullptr;
    // The log stays null with only one or two arguments as well as when the file cannot be opened,
    // so each of these ends with the usage line.
    if (argc > 1 && !log) return Fail("usage: screencast_portal [LOG X Y]");
    ScreenSource source(screen, log, argc > 3 ? std::atoi(argv[2]) : 0, argc > 3 ? std::atoi(argv[3]) : 0);
    if (!source.Start(&why)) return Fail(why);
    ScreenCastPortal portal(source, screen.Width(), screen.Height());
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name is claimed, so a client that sees the name appear
    // finds its calls answered.
    if (!bus.registerVirtualObject(kObject, &portal, QDBusConnection::SubPath))
        return Fail("the portal's object is taken");
    if (!bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return Fail("the portal's name is taken: " + bus.lastError().message().toStdString());
    std::fprintf(stderr, "screencast_portal: sharing %dx%d\n", screen.Width(), screen.Height());
    return app.exec();
}
