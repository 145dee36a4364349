/*
 * Copies rectangles of the X root window, or of a Wayland desktop's picture, into the caller's
 * 32-bit rows with alpha set to 255. Read takes pixels from the X server, through a kept
 * shared-memory image where possible and through a plain XGetImage otherwise. Capture does the
 * same outside Wayland, but in a Wayland session it asks the desktop portal for the whole screen,
 * scales that to the X screen's size and cuts out the rectangle. A portal's reason for refusing is
 * kept per thread for Refusal. Install offers Read to the GDI layer as its screen source.
 */
#include "platform/desktop/ScreenSnapshot.h"

#include "platform/desktop/ScreenPortal.h"
#include "platform/desktop/XConnection.h"
#include "platform/gdi/GdiSurface.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

using vsdesk::XConnection;

namespace {

std::atomic<bool> g_useShm{true};
// Belongs to the thread that called Capture, so Refusal has to be asked on that same thread. Only
// a failed portal request fills it; other failures leave it empty.
thread_local CString t_refusal;

// One shared-memory image, kept for the next read of the same size: a
// display-sized segment costs more to set up than to fill.
struct ShmImage {
    // Null when no segment is held; width and height count only while this is set.
    XImage* image = nullptr;
    XShmSegmentInfo info{};
    int width = 0;
    int height = 0;

    // The order matters: the server is told to detach, and XSync waits until it has done so before
    // the memory goes away here. The address comes from `info`, since the image header is already
    // destroyed by then.
    void Release(Display* display)
    {
        if (!image) return;
        XShmDetach(display, &info);
        XSync(display, False);
        XDestroyImage(image);
        shmdt(info.shmaddr);
        image = nullptr;
    }

    // Leaves an image of exactly this size attached on both sides, or none at all. A different
    // size releases the old segment first. The size is recorded only at the end, after everything
    // has succeeded.
    bool Prepare(XConnection& x, int w, int h)
    {
        Display* display = x.display();
        if (image && width == w && height == h) return true;
        Release(display);
        const int screen = DefaultScreen(display);
        image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                                ZPixmap, nullptr, &info, w, h);
        if (!image) return false;
        // The row length comes from the image because X may pad its rows. Mode 0600 keeps the
        // segment to this user.
        info.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * h, IPC_CREAT | 0600);
        if (info.shmid < 0) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
        info.readOnly = False;
        bool attached = false;
        // shmat reports failure as -1, not as null.
        if (info.shmaddr != reinterpret_cast<char*>(-1)) {
            // XShmAttach returning true only means that the request was sent; a server that cannot
            // reach the segment answers with an X error, which the trap catches. Both results are
            // needed.
            const int error = x.Trapped([&] { attached = XShmAttach(display, &info); });
            attached = attached && error == 0;
        }
        // Marked for removal at once: the segment goes away with the last
        // detach even if the process ends abruptly.
        shmctl(info.shmid, IPC_RMID, nullptr);
        if (!attached) {
            if (info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(info.shmaddr);
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        width = w;
        height = h;
        return true;
    }
};

// One image for the whole process. Read holds the connection's lock while it is prepared, filled
// and copied, and any new user has to do the same.
ShmImage& TheShmImage()
{
    static ShmImage image;
    return image;
}

// True when a pixel is already a little-endian 0xRRGGBB word, so that it can be copied whole.
bool IsDirectBgr(const XImage* image)
{
    return image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
           image->blue_mask == 0xFF && image->byte_order == LSBFirst;
}

// Row y starts at topRow + y * pitch, and the pitch is signed, so a bottom-up bitmap works with a
// negative one.
void CopyImage(XImage* image, int width, int height, BYTE* topRow, std::ptrdiff_t pitch)
{
    if (IsDirectBgr(image)) {
        for (int y = 0; y < height; ++y) {
            const uint32_t* src = reinterpret_cast<const uint32_t*>(image->data + std::ptrdiff_t(y) * image->bytes_per_line);
            uint32_t* dst = reinterpret_cast<uint32_t*>(topRow + y * pitch);
            for (int x = 0; x < width; ++x) dst[x] = src[x] | 0xFF000000u;
        }
        return;
    }
    // Unusual visuals (16-bit, other channel orders): slow but exact.
    auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
        // Without this the search for the lowest set bit below would never end.
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const unsigned long max = mask >> shift;
        // Stretches a channel to 0..255. With the mask 0xF800 the shift is 11 and the maximum 31,
        // so 31 becomes 255 and 16 becomes 4080 / 31 = 131.
        return uint32_t(((pixel & mask) >> shift) * 255 / max);
    };
    for (int y = 0; y < height; ++y) {
        uint32_t* dst = reinterpret_cast<uint32_t*>(topRow + y * pitch);
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            dst[x] = 0xFF000000u | channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                     channel(p, image->blue_mask);
        }
    }
}

// False when the extension is missing, the segment cannot be made or the server reports an error.
// The caller's rows are untouched in those cases, so Read can go on to ReadPlain.
bool ReadShm(XConnection& x, int left, int top, int width, int height, BYTE* topRow, std::ptrdiff_t pitch)
{
    static const bool available = XShmQueryExtension(x.display());
    if (!available) return false;
    ShmImage& shm = TheShmImage();
    if (!shm.Prepare(x, width, height)) return false;
    bool ok = false;
    const int error = x.Trapped([&] { ok = XShmGetImage(x.display(), x.root(), shm.image, left, top, AllPlanes); });
    if (!ok || error) return false;
    CopyImage(shm.image, width, height, topRow, pitch);
    return true;
}

bool ReadPlain(XConnection& x, int left, int top, int width, int height, BYTE* topRow, std::ptrdiff_t pitch)
{
    XImage* image = nullptr;
    // The trap keeps an X error from reaching Xlib's default handler, which would end the process;
    // a failure shows as a null image.
    x.Trapped([&] { image = XGetImage(x.display(), x.root(), left, top, width, height, AllPlanes, ZPixmap); });
    if (!image) return false;
    CopyImage(image, width, height, topRow, pitch);
    XDestroyImage(image);
    return true;
}

// The portal's picture in the display's pixels: a desktop scaled above one
// gives more pixels than XWayland's screen has, and the overlay, the window
// rectangles and the pointer are all in XWayland's.
void FitTo(std::vector<uint32_t>& pixels, int& width, int& height, int toWidth, int toHeight)
{
    if (width == toWidth && height == toHeight) return;
    std::vector<uint32_t> fitted(size_t(toWidth) * size_t(toHeight));
    for (int y = 0; y < toHeight; ++y) {
        // Nearest pixel, rounded down: with a picture 3840 wide and a screen 1920 wide, column 100
        // is taken from column 200. The index stays below the picture's size because y is below
        // toHeight.
        const int sy = int(int64_t(y) * height / toHeight);
        const uint32_t* from = pixels.data() + size_t(sy) * size_t(width);
        uint32_t* to = fitted.data() + size_t(y) * size_t(toWidth);
        for (int x = 0; x < toWidth; ++x) to[x] = from[int64_t(x) * width / toWidth];
    }
    pixels.swap(fitted);
    width = toWidth;
    height = toHeight;
}

// The rectangle is checked against the X screen before the portal is asked, so a bad one never
// causes a permission question. Capture has already refused negative positions.
bool CapturePortal(int left, int top, int width, int height, BYTE* topRow, std::ptrdiff_t pitch)
{
    int screenWidth = 0;
    int screenHeight = 0;
    if (!CScreenSnapshot::GetSize(&screenWidth, &screenHeight)) return false;
    if (int64_t(left) + width > screenWidth || int64_t(top) + height > screenHeight) return false;
    std::vector<uint32_t> pixels;
    int pictureWidth = 0;
    int pictureHeight = 0;
    CString reason;
    if (!CScreenPortal::Take(&pixels, &pictureWidth, &pictureHeight, &reason)) {
        t_refusal = reason;
        return false;
    }
    FitTo(pixels, pictureWidth, pictureHeight, screenWidth, screenHeight);
    for (int y = 0; y < height; ++y) {
        // After FitTo the picture is as large as the X screen, so the rectangle checked above lies
        // within it.
        const uint32_t* from = pixels.data() + size_t(top + y) * size_t(pictureWidth) + size_t(left);
        uint32_t* to = reinterpret_cast<uint32_t*>(topRow + y * pitch);
        for (int x = 0; x < width; ++x) to[x] = from[x] | 0xFF000000u;
    }
    return true;
}

// Goes through Read and not Capture, so drawing from the screen context does not start a portal
// request.
class DisplaySource : public VsScreenSource {
public:
    bool GetSize(int* width, int* height) override { return CScreenSnapshot::GetSize(width, height); }
    bool Read(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) override
    {
        return CScreenSnapshot::Read(x, y, width, height, topRow, pitch);
    }
};

}  // namespace

bool CScreenSnapshot::IsAvailable() { return XConnection::Get() != nullptr; }

// Asks the server each time, so a changed screen size is noticed. Either pointer may be null.
bool CScreenSnapshot::GetSize(int* width, int* height)
{
    XConnection* x = XConnection::Get();
    if (!x) return false;
    std::lock_guard<std::recursive_mutex> guard(x->lock());
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x->display(), x->root(), &attributes)) return false;
    if (width) *width = attributes.width;
    if (height) *height = attributes.height;
    return true;
}

bool CScreenSnapshot::Read(int left, int top, int width, int height, BYTE* topRow, std::ptrdiff_t pitch)
{
    XConnection* x = XConnection::Get();
    if (!x || !topRow || width <= 0 || height <= 0 || left < 0 || top < 0) return false;
    int screenWidth = 0;
    int screenHeight = 0;
    if (!GetSize(&screenWidth, &screenHeight)) return false;
    // X refuses to read outside the root window. The sum is made in 64 bits so that a large left
    // or top cannot overflow and pass the test.
    if (int64_t(left) + width > screenWidth || int64_t(top) + height > screenHeight) return false;
    std::lock_guard<std::recursive_mutex> guard(x->lock());
    // Any failure of the shared-memory way, not just a missing extension, falls through to the
    // plain read.
    if (g_useShm && ReadShm(*x, left, top, width, height, topRow, pitch)) return true;
    return ReadPlain(*x, left, top, width, height, topRow, pitch);
}

bool CScreenSnapshot::CapturesThroughPortal() { return CScreenPortal::IsWaylandSession(); }

bool CScreenSnapshot::Capture(int left, int top, int width, int height, BYTE* topRow, std::ptrdiff_t pitch)
{
    // Cleared first, so that Refusal never repeats the reason of an earlier attempt.
    t_refusal.Empty();
    if (!CapturesThroughPortal()) return Read(left, top, width, height, topRow, pitch);
    if (!topRow || width <= 0 || height <= 0 || left < 0 || top < 0) return false;
    return CapturePortal(left, top, width, height, topRow, pitch);
}

CString CScreenSnapshot::Refusal() { return t_refusal; }

// Joins an outcome, the reason and a full stop, as in "No screenshot was taken: another screenshot
// is still being taken." The reason must therefore come without its own full stop.
CString CScreenSnapshot::RefusalText(Use use, const CString& why)
{
    const CString outcome = use == Use::recording ? CString(u"Screen recording did not start: ")
                                                  : CString(u"No screenshot was taken: ");
    return outcome + why + u".";
}

void CScreenSnapshot::Install()
{
    // Static because it is registered by address and has to outlive this call. Without an X
    // connection nothing is registered.
    static DisplaySource source;
    if (IsAvailable()) VsSetScreenSource(&source);
}

// Takes effect from the next Read; a segment already held is kept.
void CScreenSnapshot::UseSharedMemory(bool use) { g_useShm = use; }
