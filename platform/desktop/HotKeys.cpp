#include "platform/desktop/HotKeys.h"

#include "platform/desktop/ScreenPortal.h"
#include "platform/desktop/XConnection.h"
#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using vsdesk::XConnection;

namespace {

struct KeyMap {
    UINT first;
    UINT last;
    KeySym sym;  // of the first; the rest follow in order
};

// Virtual keys by meaning, not by character: "-" is 0x2D, which is Insert.
const KeyMap kKeys[] = {
    {0x08, 0x08, XK_BackSpace}, {0x09, 0x09, XK_Tab},         {0x0D, 0x0D, XK_Return},
    {0x13, 0x13, XK_Pause},     {0x1B, 0x1B, XK_Escape},      {0x20, 0x20, XK_space},
    {0x21, 0x21, XK_Prior},     {0x22, 0x22, XK_Next},        {0x23, 0x23, XK_End},
    {0x24, 0x24, XK_Home},      {0x25, 0x25, XK_Left},        {0x26, 0x26, XK_Up},
    {0x27, 0x27, XK_Right},     {0x28, 0x28, XK_Down},        {0x2C, 0x2C, XK_Print},
    {0x2D, 0x2D, XK_Insert},    {0x2E, 0x2E, XK_Delete},      {0x30, 0x39, XK_0},
    {0x41, 0x5A, XK_a},         {0x60, 0x69, XK_KP_0},        {0x6A, 0x6A, XK_KP_Multiply},
    {0x6B, 0x6B, XK_KP_Add},    {0x6D, 0x6D, XK_KP_Subtract}, {0x6E, 0x6E, XK_KP_Decimal},
    {0x6F, 0x6F, XK_KP_Divide}, {0x70, 0x87, XK_F1},          {0x90, 0x90, XK_Num_Lock},
    {0x91, 0x91, XK_Scroll_Lock}, {0xBA, 0xBA, XK_semicolon}, {0xBB, 0xBB, XK_equal},
    {0xBC, 0xBC, XK_comma},     {0xBD, 0xBD, XK_minus},       {0xBE, 0xBE, XK_period},
    {0xBF, 0xBF, XK_slash},     {0xC0, 0xC0, XK_grave},       {0xDB, 0xDB, XK_bracketleft},
    {0xDC, 0xDC, XK_backslash}, {0xDD, 0xDD, XK_bracketright}, {0xDE, 0xDE, XK_apostrophe},
};

struct Registration {
    HWND hwnd;
    int id;
    UINT modifiers;
    UINT virtualKey;
    KeyCode code;
    unsigned mask;
};

unsigned MaskOf(UINT modifiers)
{
    return (modifiers & MOD_ALT ? Mod1Mask : 0) | (modifiers & MOD_CONTROL ? ControlMask : 0) |
           (modifiers & MOD_SHIFT ? ShiftMask : 0) | (modifiers & MOD_WIN ? Mod4Mask : 0);
}

// The modifier bit Num Lock sits on (usually Mod2).
unsigned NumLockMask(Display* d)
{
    unsigned mask = 0;
    XModifierKeymap* map = XGetModifierMapping(d);
    const KeyCode numLock = XKeysymToKeycode(d, XK_Num_Lock);
    for (int m = 0; map && numLock && m < 8; ++m)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[m * map->max_keypermod + k] == numLock) mask = 1u << m;
    if (map) XFreeModifiermap(map);
    return mask;
}

// Caps Lock and Num Lock must not stop a hot-key: each is grabbed in every
// lock state.
std::vector<unsigned> LockVariants(Display* d)
{
    const unsigned numLock = NumLockMask(d);
    std::vector<unsigned> variants{0, LockMask};
    if (numLock) {
        variants.push_back(numLock);
        variants.push_back(numLock | LockMask);
    }
    return variants;
}

class Registry {
public:
    ~Registry()
    {
        m_stop = true;
        if (m_listener.joinable()) m_listener.join();
    }

    // A key the present layout lacks is refused but kept without a grab,
    // as a key a layout change took away is: the layout that brings it
    // grabs it (Regrab).
    BOOL Register(XConnection& x, HWND hwnd, int id, UINT modifiers, UINT virtualKey)
    {
        std::lock_guard<std::recursive_mutex> guard(x.lock());
        for (const Registration& r : m_keys)
            if (r.hwnd == hwnd && r.id == id) return FALSE;
        if (!CHotKeys::KeySymOf(virtualKey)) return FALSE;
        const KeyCode code = CodeOf(x, virtualKey);
        const unsigned mask = MaskOf(modifiers);
        if (m_keys.empty()) m_variants = LockVariants(x.display());
        if (code && !Grab(x, code, mask)) return FALSE;
        m_keys.push_back(Registration{hwnd, id, modifiers & ~MOD_NOREPEAT, virtualKey, code, mask});
        XSelectInput(x.display(), x.root(), KeyPressMask);
        WatchKeymap(x);
        if (!m_listener.joinable()) m_listener = std::thread([this] { Listen(); });
        return code ? TRUE : FALSE;
    }

    // An offscreen program has no place on the desktop, so no key of the
    // desktop can be meant for it: the keys are kept and refused as usual,
    // but nothing is grabbed from the programs on the X server DISPLAY names.
    BOOL RegisterOffscreen(HWND hwnd, int id, UINT modifiers, UINT virtualKey)
    {
        std::lock_guard<std::mutex> guard(m_offscreenLock);
        if (!CHotKeys::KeySymOf(virtualKey)) return FALSE;
        for (const Registration& r : m_offscreen)
            if (r.hwnd == hwnd && r.id == id) return FALSE;
        m_offscreen.push_back(Registration{hwnd, id, modifiers & ~MOD_NOREPEAT, virtualKey, 0, MaskOf(modifiers)});
        return TRUE;
    }

    BOOL UnregisterOffscreen(HWND hwnd, int id)
    {
        std::lock_guard<std::mutex> guard(m_offscreenLock);
        for (auto it = m_offscreen.begin(); it != m_offscreen.end(); ++it)
            if (it->hwnd == hwnd && it->id == id) {
                m_offscreen.erase(it);
                return TRUE;
            }
        return FALSE;
    }

    BOOL Unregister(XConnection& x, HWND hwnd, int id)
    {
        std::lock_guard<std::recursive_mutex> guard(x.lock());
        for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
            if (it->hwnd != hwnd || it->id != id) continue;
            const Registration gone = *it;
            m_keys.erase(it);
            bool shared = false;  // another id may hold the same combination
            for (const Registration& r : m_keys) shared = shared || (r.code == gone.code && r.mask == gone.mask);
            if (!shared && gone.code) x.Trapped([&] { Ungrab(x, gone.code, gone.mask); });
            return TRUE;
        }
        return FALSE;
    }

private:
    static KeyCode CodeOf(XConnection& x, UINT virtualKey)
    {
        const KeySym sym = CHotKeys::KeySymOf(virtualKey);
        return sym ? XKeysymToKeycode(x.display(), sym) : 0;
    }

    // A grab another client holds fails with BadAccess, seen only after a sync.
    bool Grab(XConnection& x, KeyCode code, unsigned mask)
    {
        const int error = x.Trapped([&] {
            for (unsigned lock : m_variants)
                XGrabKey(x.display(), code, mask | lock, x.root(), False, GrabModeAsync, GrabModeAsync);
        });
        if (error) x.Trapped([&] { Ungrab(x, code, mask); });
        return !error;
    }

    void Ungrab(XConnection& x, KeyCode code, unsigned mask)
    {
        for (unsigned lock : m_variants) XUngrabKey(x.display(), code, mask | lock, x.root());
    }

    // A grab holds a key code, which a keyboard layout change gives to
    // another key: the change is watched and every key grabbed anew.
    void WatchKeymap(XConnection& x)
    {
        if (m_xkbEvents >= 0) return;
        int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        m_xkbEvents = 0;
        if (XkbQueryExtension(x.display(), &opcode, &m_xkbEvents, &error, &major, &minor)) {
            const unsigned long which = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
            XkbSelectEvents(x.display(), XkbUseCoreKbd, which, which);
            // A key held down repeats as presses alone, without releases
            // between them, so a repeat can be told from a new press.
            Bool detectable = False;
            XkbSetDetectableAutoRepeat(x.display(), True, &detectable);
        } else {
            m_xkbEvents = 0;
        }
    }

    // True for an event that says the key codes now mean other keys.
    bool RefreshesKeymap(XEvent& event) const
    {
        if (event.type == MappingNotify && event.xmapping.request != MappingPointer) {
            XRefreshKeyboardMapping(&event.xmapping);
            return true;
        }
        if (m_xkbEvents <= 0 || event.type != m_xkbEvents) return false;
        auto& xkb = reinterpret_cast<XkbEvent&>(event);
        if (xkb.any.xkb_type == XkbMapNotify) {
            XkbRefreshKeyboardMapping(&xkb.map);
            return true;
        }
        return xkb.any.xkb_type == XkbNewKeyboardNotify;
    }

    // Every key let go, then grabbed where the keymap now has it. A key the
    // keymap lost stays registered without a grab until it is back.
    void Regrab(XConnection& x)
    {
        x.Trapped([&] {
            for (const Registration& r : m_keys)
                if (r.code) Ungrab(x, r.code, r.mask);
        });
        m_variants = LockVariants(x.display());
        for (Registration& r : m_keys) {
            const bool hadKey = r.code != 0;
            r.code = CodeOf(x, r.virtualKey);
            bool held = false;  // by an earlier id of the same combination
            for (const Registration& other : m_keys) {
                if (&other == &r) break;
                held = held || (other.code == r.code && other.mask == r.mask);
            }
            if (r.code && !held && !Grab(x, r.code, r.mask)) r.code = 0;
            // The window says the key is assigned again.
            if (r.code && !hadKey) PostMessage(r.hwnd, WM_HOTKEY_GRABBED, WPARAM(r.id), 0);
        }
    }

    // A hot-key held down counts once: its repeats would start the same
    // capture again and again (each restarting the capture's wait) for as
    // long as the key is down. A repeat is a press of the key held, coming
    // within the keyboard's repeat delay of the one before; a press long
    // after that is new, should the release have been lost.
    bool Repeats(const XKeyEvent& press)
    {
        const bool repeat = press.keycode == m_held && press.time - m_heldAt < 1000;
        m_held = press.keycode;
        m_heldAt = press.time;
        return repeat;
    }

    // Reads key presses from the desktop connection and posts them.
    void Listen()
    {
        XConnection* x = XConnection::Get();
        const unsigned relevant = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
        while (!m_stop) {
            {
                std::lock_guard<std::recursive_mutex> guard(x->lock());
                while (XPending(x->display())) {
                    XEvent event;
                    XNextEvent(x->display(), &event);
                    if (RefreshesKeymap(event)) {
                        Regrab(*x);
                        continue;
                    }
                    if (event.type == KeyRelease && event.xkey.keycode == m_held) m_held = 0;
                    if (event.type != KeyPress || Repeats(event.xkey)) continue;
                    for (const Registration& r : m_keys)
                        if (r.code && r.code == event.xkey.keycode && r.mask == (event.xkey.state & relevant))
                            PostMessage(r.hwnd, WM_HOTKEY, WPARAM(r.id), MAKELPARAM(r.modifiers, r.virtualKey));
                }
            }
            pollfd fd{ConnectionNumber(x->display()), POLLIN, 0};
            poll(&fd, 1, 50);
        }
    }

    std::vector<Registration> m_keys;
    std::vector<unsigned> m_variants;  // the lock states the grabs were made in
    unsigned m_held = 0;               // the key code last pressed, until its release
    Time m_heldAt = 0;                 // the server time of its last press or repeat
    int m_xkbEvents = -1;              // the keyboard extension's first event; -1 before watching
    std::mutex m_offscreenLock;
    std::vector<Registration> m_offscreen;
    std::thread m_listener;
    std::atomic<bool> m_stop{false};
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

unsigned long CHotKeys::KeySymOf(UINT virtualKey)
{
    for (const KeyMap& k : kKeys)
        if (virtualKey >= k.first && virtualKey <= k.last) return k.sym + (virtualKey - k.first);
    return 0;
}

bool CHotKeys::IsOnKeyboard(UINT virtualKey)
{
    const KeySym sym = KeySymOf(virtualKey);
    if (!sym || VsToolkitOffscreen()) return sym != 0;
    XConnection* x = XConnection::Get();
    if (!x) return false;
    std::lock_guard<std::recursive_mutex> guard(x->lock());
    return XKeysymToKeycode(x->display(), sym) != 0;
}

bool CHotKeys::AreGlobal() { return !CScreenPortal::IsWaylandSession(); }

BOOL CHotKeys::Register(HWND hwnd, int id, UINT modifiers, UINT virtualKey)
{
    if (VsToolkitOffscreen()) return TheRegistry().RegisterOffscreen(hwnd, id, modifiers, virtualKey);
    XConnection* x = XConnection::Get();
    return x ? TheRegistry().Register(*x, hwnd, id, modifiers, virtualKey) : FALSE;
}

BOOL CHotKeys::Unregister(HWND hwnd, int id)
{
    if (VsToolkitOffscreen()) return TheRegistry().UnregisterOffscreen(hwnd, id);
    XConnection* x = XConnection::Get();
    return x ? TheRegistry().Unregister(*x, hwnd, id) : FALSE;
}
