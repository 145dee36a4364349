/*
 * Opens a screen cast session over D-Bus, receives its PipeWire video stream, and copies
 * rectangles out of the newest frame. Open runs the portal requests in their fixed order
 * (CreateSession, SelectSources, Start, OpenPipeWireRemote), hands the resulting descriptor to
 * Impl::Connect and waits for a first picture. From then on PipeWire's own thread calls the
 * callbacks: NewFormat notes size and channel order, TakeFrame swaps the held buffer. Read runs on
 * the caller's thread and holds the mutex for the whole copy, which keeps the held buffer from
 * being returned or unmapped under it. Close undoes the stream first, then the session.
 */
#include "platform/desktop/ScreenStream.h"

#include "platform/desktop/Monitors.h"
#include "platform/desktop/PortalRequest.h"
#include "platform/desktop/ScreenStreamMap.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/ControlCore.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusUnixFileDescriptor>
#include <QtDBus/QDBusVariant>

#include <fcntl.h>
#include <linux/dma-buf.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

using namespace vsdesk;

namespace {

const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kService = QStringLiteral("screen cast");
// Where the desktop's permission to share the monitor again is kept.
constexpr const char16_t* kProfileSection = u"Settings";
constexpr const char16_t* kProfileToken = u"ScreenCastRestoreToken";

// The desktop's first frame follows its permission within a frame or two;
// a stream silent for this long sends nothing.
constexpr auto kFirstFrame = std::chrono::seconds(5);

enum : uint {
    kSourceMonitor = 1,
    kCursorHidden = 1,
    kCursorEmbedded = 2,
    kPersistUntilRevoked = 2,
};

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Blocks for up to five seconds. A failed call gives an invalid QVariant, whose toUInt is 0, so
// Open then sees no cursor modes and version 0 and leaves the optional settings out.
QVariant PortalProperty(QDBusConnection& bus, const QString& name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalObject,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << kScreenCast << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return QVariant();
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// Reads a D-Bus structure of two integers. A property missing from the map arrives as an invalid
// QVariant, fails the conversion test and leaves *a and *b as they were.
bool ReadPair(const QVariant& value, int* a, int* b)
{
    if (!value.canConvert<QDBusArgument>()) return false;
    const QDBusArgument arg = value.value<QDBusArgument>();
    arg.beginStructure();
    arg >> *a >> *b;
    arg.endStructure();
    return true;
}

// The desktop's answer to Start: the first stream's node, and where the
// monitor it shows lies when the desktop says so.
struct StreamChoice {
    uint node = 0;
    bool found = false;
    bool placed = false;
    RECT place{};
};

StreamChoice ReadStreams(const QVariant& streams)
{
    StreamChoice choice;
    if (!streams.canConvert<QDBusArgument>()) return choice;
    const QDBusArgument arg = streams.value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        uint node = 0;
        QVariantMap properties;
        arg.beginStructure();
        arg >> node >> properties;
        arg.endStructure();
        // Later streams are still unpacked before being skipped, because reading an element is
        // what moves the argument on; without that atEnd would not be reached.
        if (choice.found) continue;
        choice.found = true;
        choice.node = node;
        int x = 0, y = 0, w = 0, h = 0;
        // The place counts when both properties are there and the size is positive: position
        // (1920, 0) with size (2560, 1440) gives the rectangle 1920, 0, 4480, 1440. Otherwise
        // placed stays false and the monitor is picked by overlap.
        if (ReadPair(properties.value(QStringLiteral("position")), &x, &y) &&
            ReadPair(properties.value(QStringLiteral("size")), &w, &h) && w > 0 && h > 0) {
            choice.placed = true;
            choice.place = RECT{x, y, x + w, y + h};
        }
    }
    arg.endArray();
    return choice;
}

}  // namespace

// Shared by the toolkit's thread, PipeWire's loop thread and the threads that call Read. The mutex
// guards held, the frame's width, height and swapped, and the map cached by Read; the two atomics
// are read without it. The listeners store this object's address, so it must stay in place while
// the loop runs.
struct CScreenStream::Impl {
    // The portal's session, open while the stream is.
    QString session;
    RECT monitor{};
    double permittedAt = 0;
    double firstFrameMs = 0;

    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_stream* stream = nullptr;
    spa_hook streamListener{};
    spa_hook coreListener{};
    // Negotiated on the loop's thread, read there when a frame comes.
    int formatWidth = 0;
    int formatHeight = 0;
    bool formatSwapped = false;

    // The latest frame: the desktop's own buffer, held until a newer one comes.
    mutable std::mutex mutex;
    std::condition_variable arrived;
    pw_buffer* held = nullptr;
    int width = 0;
    int height = 0;
    bool swapped = false; // R and B change places
    std::atomic<uint64_t> sequence{0};
    std::atomic<bool> ended{false};
    // The last rectangle read and where its pixels lie.
    mutable RECT mapped{};
    mutable int mappedWidth = 0;
    mutable int mappedHeight = 0;
    mutable ScreenStreamMap map;

    bool Connect(int fd, uint node, QString* why);
    void Disconnect();
    void TakeFrame();
    void NewFormat(const spa_pod* param);
};

namespace {

// A DMA-BUF the desktop offers is mapped once, when the buffer is added.
struct DmaMapping {
    void* address = MAP_FAILED;
    size_t length = 0;
};

void OnAddBuffer(void*, pw_buffer* buffer)
{
    spa_data& data = buffer->buffer->datas[0];
    if (data.type != SPA_DATA_DmaBuf || data.fd < 0) return;
    auto* mapping = new DmaMapping;
    // The mapping starts at the descriptor's beginning, since mmap takes page-aligned offsets
    // only, so it must span mapoffset as well: offset 4096 and maxsize 8294400 need 8298496 bytes.
    // FrameBytes adds mapoffset back.
    mapping->length = size_t(data.mapoffset) + data.maxsize;
    mapping->address = mmap(nullptr, mapping->length, PROT_READ, MAP_SHARED, int(data.fd), 0);
    // Stored even when mmap failed: FrameBytes then finds MAP_FAILED and reports no bytes, and
    // OnRemoveBuffer skips munmap but still frees the record.
    buffer->user_data = mapping;
}

void OnRemoveBuffer(void* self, pw_buffer* buffer)
{
    auto* impl = static_cast<CScreenStream::Impl*>(self);
    {
        // Waits for a Read in progress to finish its copy, so the unmapping below cannot pull
        // memory from under it. With held cleared, Read gives false until another frame comes.
        std::lock_guard<std::mutex> lock(impl->mutex);
        if (impl->held == buffer) impl->held = nullptr;
    }
    auto* mapping = static_cast<DmaMapping*>(buffer->user_data);
    if (!mapping) return;
    if (mapping->address != MAP_FAILED) munmap(mapping->address, mapping->length);
    delete mapping;
    buffer->user_data = nullptr;
}

void OnProcess(void* self) { static_cast<CScreenStream::Impl*>(self)->TakeFrame(); }

void OnParamChanged(void* self, uint32_t id, const spa_pod* param)
{
    if (param && id == SPA_PARAM_Format) static_cast<CScreenStream::Impl*>(self)->NewFormat(param);
}

void OnStateChanged(void* self, pw_stream_state, pw_stream_state state, const char*)
{
    auto* impl = static_cast<CScreenStream::Impl*>(self);
    if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) {
        impl->ended = true;
        impl->arrived.notify_all();
    }
}

void OnCoreError(void* self, uint32_t id, int, int, const char*)
{
    auto* impl = static_cast<CScreenStream::Impl*>(self);
    if (id != PW_ID_CORE) return;
    impl->ended = true;
    impl->arrived.notify_all();
}

// PipeWire keeps a pointer to this table rather than a copy, so it has static lifetime.
const pw_stream_events& StreamEvents()
{
    static const pw_stream_events events = [] {
        pw_stream_events e{};
        e.version = PW_VERSION_STREAM_EVENTS;
        e.state_changed = OnStateChanged;
        e.param_changed = OnParamChanged;
        e.add_buffer = OnAddBuffer;
        e.remove_buffer = OnRemoveBuffer;
        e.process = OnProcess;
        return e;
    }();
    return events;
}

const pw_core_events& CoreEvents()
{
    static const pw_core_events events = [] {
        pw_core_events e{};
        e.version = PW_VERSION_CORE_EVENTS;
        e.error = OnCoreError;
        return e;
    }();
    return events;
}

// The frame's bytes, or null when it has none readable.
const BYTE* FrameBytes(const pw_buffer* buffer, std::ptrdiff_t* stride)
{
    const spa_data& data = buffer->buffer->datas[0];
    const BYTE* base = nullptr;
    if (data.type == SPA_DATA_DmaBuf) {
        const auto* mapping = static_cast<const DmaMapping*>(buffer->user_data);
        if (!mapping || mapping->address == MAP_FAILED) return nullptr;
        base = static_cast<const BYTE*>(mapping->address) + data.mapoffset;
    } else {
        base = static_cast<const BYTE*>(data.data);
    }
    if (!base || !data.chunk) return nullptr;
    *stride = data.chunk->stride;
    // The chunk's offset is taken modulo the buffer size to stay inside it, and the max avoids a
    // division by zero when maxsize is 0.
    return base + data.chunk->offset % std::max<uint32_t>(data.maxsize, 1);
}

// Brackets the CPU's reading of a DMA-BUF so that caches and the graphics device agree on its
// contents; each start needs its matching end. Other buffer types need none and return at once.
void DmaSync(const pw_buffer* buffer, uint64_t flags)
{
    const spa_data& data = buffer->buffer->datas[0];
    if (data.type != SPA_DATA_DmaBuf) return;
    dma_buf_sync sync{};
    sync.flags = flags | DMA_BUF_SYNC_READ;
    ioctl(int(data.fd), DMA_BUF_IOCTL_SYNC, &sync);
}

}  // namespace

void CScreenStream::Impl::NewFormat(const spa_pod* param)
{
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) < 0) return;
    formatWidth = int(info.size.width);
    formatHeight = int(info.size.height);
    // Connect offers four formats, two with R first and two with B first, so whatever is not
    // listed here already has the byte order Read delivers.
    formatSwapped = info.format == SPA_VIDEO_FORMAT_RGBx || info.format == SPA_VIDEO_FORMAT_RGBA;
    // One buffer stays with us as the latest frame: the desktop needs
    // others to draw the next ones into.
    uint8_t bytes[256];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(bytes, sizeof(bytes));
    const spa_pod* buffers = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 3, 16), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd) | (1 << SPA_DATA_DmaBuf))));
    pw_stream_update_params(stream, &buffers, 1);
}

void CScreenStream::Impl::TakeFrame()
{
    // Only the newest frame matters: older ones waiting go straight back.
    pw_buffer* newest = nullptr;
    while (pw_buffer* buffer = pw_stream_dequeue_buffer(stream)) {
        if (newest) pw_stream_queue_buffer(stream, newest);
        newest = buffer;
    }
    if (!newest) return;
    const spa_data& data = newest->buffer->datas[0];
    std::ptrdiff_t stride = 0;
    // FrameBytes must come before the stride tests, as it fills stride in. At 1920 by 1080 the
    // stride must be at least 7680 and the buffer at least 8294400 bytes. A negative stride fails
    // the first test, before the cast to unsigned could make it huge.
    const bool readable = data.chunk && data.chunk->size > 0 && !(data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) &&
                          FrameBytes(newest, &stride) && formatWidth > 0 && formatHeight > 0 &&
                          stride >= std::ptrdiff_t(formatWidth) * 4 &&
                          uint64_t(stride) * uint64_t(formatHeight) <= data.maxsize;
    if (!readable) {
        pw_stream_queue_buffer(stream, newest);
        return;
    }
    pw_buffer* previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        previous = held;
        held = newest;
        width = formatWidth;
        height = formatHeight;
        swapped = formatSwapped;
        // fetch_add gives the count before adding, so the time is taken for the first frame alone.
        if (sequence.fetch_add(1) == 0) firstFrameMs = NowMs() - permittedAt;
    }
    arrived.notify_all();
    // Queued back after the swap: Read holds the mutex while it copies, so once the lock above was
    // won nobody reads this buffer any more.
    if (previous) pw_stream_queue_buffer(stream, previous);
}

// Owns fd from the call on: it is closed here when no context exists to take it, otherwise
// pw_context_connect_fd takes it over, also on failure. A failed step leaves the later pointers
// null, and Disconnect clears up whatever was made.
bool CScreenStream::Impl::Connect(int fd, uint node, QString* why)
{
    pw_init(nullptr, nullptr);
    loop = pw_thread_loop_new("vistrel-screen", nullptr);
    if (!loop) {
        close(fd);
        *why = QStringLiteral("PipeWire could not start");
        return false;
    }
    // Held until the stream is connected, so the loop's thread runs no callback on a half-built
    // object.
    pw_thread_loop_lock(loop);
    bool ok = pw_thread_loop_start(loop) == 0;
    if (ok) context = pw_context_new(pw_thread_loop_get_loop(loop), nullptr, 0);
    if (context) core = pw_context_connect_fd(context, fd, nullptr, 0);
    else close(fd);
    if (core) {
        pw_core_add_listener(core, &coreListener, &CoreEvents(), this);
        stream = pw_stream_new(core, "Vistrel screen recorder",
                               pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                 PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    }
    if (stream) {
        pw_stream_add_listener(stream, &streamListener, &StreamEvents(), this);
        uint8_t bytes[512];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(bytes, sizeof(bytes));
        spa_rectangle defaultSize{1920, 1080}, smallest{1, 1}, largest{16384, 16384};
        spa_fraction defaultRate{0, 1}, slowest{0, 1}, fastest{1000, 1};
        // The enumeration's first entry is its default, which is why BGRx appears twice and the
        // count is 5 for four formats. Each has four bytes a pixel, as TakeFrame and Read assume.
        const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
            SPA_FORMAT_VIDEO_format,
            SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                                   SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
            SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &smallest, &largest),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defaultRate, &slowest, &fastest)));
        ok = pw_stream_connect(stream, PW_DIRECTION_INPUT, node,
                               pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), &format,
                               1) == 0;
    } else {
        ok = false;
    }
    pw_thread_loop_unlock(loop);
    if (!ok) {
        *why = QStringLiteral("PipeWire did not take the desktop's screen stream");
        Disconnect();
    }
    return ok;
}

// Takes things down in the reverse order of Connect. Does nothing without a loop, so it may be
// called repeatedly and after a partial Connect.
void CScreenStream::Impl::Disconnect()
{
    if (!loop) return;
    pw_thread_loop_lock(loop);
    {
        // Buffers go away with the stream, so held is cleared first; the mutex also waits out a
        // running Read.
        std::lock_guard<std::mutex> lock(mutex);
        held = nullptr;
    }
    if (stream) {
        pw_stream_disconnect(stream);
        spa_hook_remove(&streamListener);
        pw_stream_destroy(stream);
        stream = nullptr;
    }
    if (core) {
        spa_hook_remove(&coreListener);
        pw_core_disconnect(core);
        core = nullptr;
    }
    if (context) {
        pw_context_destroy(context);
        context = nullptr;
    }
    // Stopping joins the loop's thread, which needs this lock to finish, so it is released first.
    pw_thread_loop_unlock(loop);
    pw_thread_loop_stop(loop);
    pw_thread_loop_destroy(loop);
    loop = nullptr;
    // Reset after the thread is gone: disconnecting the stream can itself report the unconnected
    // state and set ended.
    sequence = 0;
    ended = false;
}

CScreenStream::CScreenStream() : m(std::make_unique<Impl>()) {}

CScreenStream::~CScreenStream() { Close(); }

bool CScreenStream::IsOpen() const { return m->loop != nullptr && !m->ended; }

uint64_t CScreenStream::Sequence() const { return m->sequence.load(); }

double CScreenStream::FirstFrameMs() const { return m->firstFrameMs; }

bool CScreenStream::Open(const RECT& rect, bool cursor, CString* why)
{
    Close();
    // Every failure below goes through here, so a refused Open leaves no session, loop or buffer
    // behind.
    auto refuse = [&](const QString& text) {
        if (why) *why = VsC(text);
        Close();
        return false;
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    PortalAnswerData answer;
    QVariantMap options;
    options.insert(QStringLiteral("session_handle_token"), PortalToken());
    if (!PortalRequest(bus, kScreenCast, QStringLiteral("CreateSession"), {}, options, kService, &answer))
        return refuse(answer.why);
    m->session = answer.results.value(QStringLiteral("session_handle")).toString();
    if (m->session.isEmpty()) return refuse(QStringLiteral("the desktop opened no screen cast session"));
    const QDBusObjectPath session(m->session);

    options.clear();
    options.insert(QStringLiteral("types"), uint(kSourceMonitor));
    options.insert(QStringLiteral("multiple"), false);
    const uint cursorModes = PortalProperty(bus, QStringLiteral("AvailableCursorModes")).toUInt();
    const uint cursorMode = cursor ? kCursorEmbedded : kCursorHidden;
    // A mode the desktop does not list is left out, and its default applies. With available modes
    // 3, embedded (2) passes as 3 & 2 = 2; with 1 it gives 0.
    if (cursorModes & cursorMode) options.insert(QStringLiteral("cursor_mode"), cursorMode);
    // Desktops that remember a permission hand back a token for the next session.
    const bool persists = PortalProperty(bus, QStringLiteral("version")).toUInt() >= 4;
    CProfile& profile = AfxGetAppProfile();
    if (persists) {
        options.insert(QStringLiteral("persist_mode"), uint(kPersistUntilRevoked));
        const CString token = profile.GetProfileString(kProfileSection, kProfileToken, u"");
        if (!token.IsEmpty()) options.insert(QStringLiteral("restore_token"), VsQ(token));
    }
    if (!PortalRequest(bus, kScreenCast, QStringLiteral("SelectSources"), {QVariant::fromValue(session)}, options,
                       kService, &answer))
        return refuse(answer.why);
    if (!PortalRequest(bus, kScreenCast, QStringLiteral("Start"), {QVariant::fromValue(session), QString()},
                       QVariantMap(), kService, &answer))
        return refuse(answer.why);
    m->permittedAt = NowMs();
    if (persists) {
        // A token is good for one restore, so the one that comes with this answer replaces the
        // stored one.
        const QString token = answer.results.value(QStringLiteral("restore_token")).toString();
        if (!token.isEmpty()) profile.WriteProfileString(kProfileSection, kProfileToken, VsC(token));
    }
    const StreamChoice choice = ReadStreams(answer.results.value(QStringLiteral("streams")));
    if (!choice.found) return refuse(QStringLiteral("the desktop shared no monitor"));
    std::vector<RECT> monitors;
    for (const CMonitors::Monitor& monitor : CMonitors::List()) monitors.push_back(monitor.rect);
    m->monitor = ScreenStreamMap::Monitor(monitors, choice.placed, choice.place, rect);

    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalObject, kScreenCast,
                                                       QStringLiteral("OpenPipeWireRemote"));
    call << QVariant::fromValue(session) << QVariantMap();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    const QDBusUnixFileDescriptor remote = reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
    if (reply.type() != QDBusMessage::ReplyMessage || !remote.isValid())
        return refuse(QStringLiteral("the desktop gave no way to PipeWire"));
    // The reply's descriptor is closed with its QDBusUnixFileDescriptor, while Connect gives its
    // own to PipeWire, hence a duplicate. It is numbered 3 or higher, clear of the standard
    // streams, and is closed on exec.
    const int fd = fcntl(remote.fileDescriptor(), F_DUPFD_CLOEXEC, 3);
    if (fd < 0) return refuse(QStringLiteral("the desktop gave no way to PipeWire"));
    QString failure;
    if (!m->Connect(fd, choice.node, &failure)) return refuse(failure);
    {
        std::unique_lock<std::mutex> lock(m->mutex);
        m->arrived.wait_for(lock, kFirstFrame, [&] { return m->held || m->ended.load(); });
        if (!m->held) {
            // refuse leads to Disconnect, which locks the same mutex; keeping it here would
            // deadlock.
            lock.unlock();
            return refuse(m->ended ? QStringLiteral("the desktop's screen stream ended")
                                   : QStringLiteral("the desktop's screen stream sent no picture"));
        }
    }
    return true;
}

void CScreenStream::Close()
{
    m->Disconnect();
    if (!m->session.isEmpty()) {
        // Sent without waiting for an answer, so closing does not stall on the portal; clearing
        // the path makes a second Close skip it.
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(kPortalService, m->session, QStringLiteral("org.freedesktop.portal.Session"),
                                           QStringLiteral("Close")),
            QDBus::NoBlock);
        m->session.clear();
    }
}

bool CScreenStream::Read(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) const
{
    if (!topRow || width <= 0 || height <= 0 || m->ended) return false;
    // Held to the end of the copy: TakeFrame and OnRemoveBuffer wait for it, so the frame's memory
    // and the cached map stay put.
    std::lock_guard<std::mutex> lock(m->mutex);
    const pw_buffer* frame = m->held;
    if (!frame) return false;
    std::ptrdiff_t stride = 0;
    const BYTE* bytes = FrameBytes(frame, &stride);
    if (!bytes) return false;
    const RECT rect{x, y, x + width, y + height};
    // The map is kept while rectangle and frame size repeat. The first read always builds it,
    // since width is positive and no real rectangle equals the zeroed one.
    if (std::memcmp(&rect, &m->mapped, sizeof(rect)) != 0 || m->mappedWidth != m->width ||
        m->mappedHeight != m->height) {
        // TakeFrame holds only frames with a positive size, so the map has an entry for each row
        // and column indexed below.
        m->map = ScreenStreamMap::Of(m->monitor, m->width, m->height, x, y, width, height);
        m->mapped = rect;
        m->mappedWidth = m->width;
        m->mappedHeight = m->height;
    }
    const ScreenStreamMap& map = m->map;
    DmaSync(frame, DMA_BUF_SYNC_START);
    for (int row = 0; row < height; ++row) {
        const uint32_t* from = reinterpret_cast<const uint32_t*>(bytes + stride * map.rows[size_t(row)]);
        uint32_t* to = reinterpret_cast<uint32_t*>(topRow + pitch * row);
        if (map.direct) {
            from += map.columns[0];
            if (m->swapped)
                for (int i = 0; i < width; ++i) {
                    const uint32_t p = from[i];
                    // Swaps the lowest and third bytes and forces alpha: 0x00112233 becomes
                    // 0xFF332211. The fourth byte of the x formats carries no alpha, so it is
                    // overwritten rather than kept.
                    to[i] = 0xFF000000u | (p & 0xFF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
                }
            else
                for (int i = 0; i < width; ++i) to[i] = from[i] | 0xFF000000u;
            continue;
        }
        for (int i = 0; i < width; ++i) {
            const uint32_t p = from[map.columns[size_t(i)]];
            to[i] = m->swapped ? 0xFF000000u | (p & 0xFF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu)
                               : p | 0xFF000000u;
        }
    }
    DmaSync(frame, DMA_BUF_SYNC_END);
    return true;
}
