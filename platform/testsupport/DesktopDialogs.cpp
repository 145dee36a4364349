// GTK is read through the library the platform theme already loaded, so the
// tests neither link it nor start it themselves.

#include "platform/testsupport/DesktopDialogs.h"

#include "platform/uikit/KitIconsQt.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

// GLib's list cells, as its headers lay them out.
struct GtkListCell {
    // The item itself; the readers here pass it straight to GTK functions as a window or a filter.
    void* data;
    GtkListCell* next;
    GtkListCell* prev;
};
struct GtkSingleCell {
    void* data;
    GtkSingleCell* next;
};
// What GTK's file filter reads of a file; a name alone here.
struct GtkFilterInfo {
    // Bits telling which of the strings below are filled in. The probes set the display name's bit
    // alone and leave the other strings null.
    int contains;
    const char* filename;
    const char* uri;
    const char* displayName;
    const char* mimeType;
};
// The bit for displayName, 4 as a number, with the same value as in GTK's own flags.
constexpr int kGtkFilterDisplayName = 1 << 2;

void* LoadedGtk()
{
    // RTLD_NOLOAD yields a handle when the library is already in the process and null otherwise,
    // so asking never brings GTK in. The first answer is kept for the life of the process, so the
    // first call must come after the platform theme has loaded GTK.
    static void* const library = dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return library;
}

// Null when GTK is not loaded or lacks the name, so callers test the pointer before use. Nothing
// checks F against the real signature; it must match the C declaration by hand.
template <typename F>
F GtkFunction(const char* name)
{
    void* library = LoadedGtk();
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

std::string Trimmed(const char* text)
{
    // A null text, as from a filter without a name, becomes an empty string.
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// One colour channel as a signed int, so that two of them can be subtracted: shift 8 takes 0x22
// out of 0x112233.
int Channel(DWORD pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

}  // namespace

bool VsTestGtkRunning() { return LoadedGtk() != nullptr; }

VsTestGtkChooser VsTestReadGtkFileChooser(const std::vector<std::string>& probeNames)
{
    VsTestGtkChooser read;
    using ListToplevels = GtkListCell* (*)();
    using GetRole = const char* (*)(void*);
    using IsVisible = int (*)(void*);
    using ListFilters = GtkSingleCell* (*)(void*);
    using GetFilter = void* (*)(void*);
    using FilterName = const char* (*)(void*);
    using CurrentName = char* (*)(void*);
    using Action = int (*)(void*);
    using Free = void (*)(void*);
    using Filter = int (*)(void*, const GtkFilterInfo*);
    const auto toplevels = GtkFunction<ListToplevels>("gtk_window_list_toplevels");
    const auto role = GtkFunction<GetRole>("gtk_window_get_role");
    const auto visible = GtkFunction<IsVisible>("gtk_widget_get_visible");
    const auto filters = GtkFunction<ListFilters>("gtk_file_chooser_list_filters");
    const auto current = GtkFunction<GetFilter>("gtk_file_chooser_get_filter");
    const auto filterName = GtkFunction<FilterName>("gtk_file_filter_get_name");
    const auto currentName = GtkFunction<CurrentName>("gtk_file_chooser_get_current_name");
    const auto action = GtkFunction<Action>("gtk_file_chooser_get_action");
    // The GLib functions are found through GTK's handle too, since dlsym also searches the
    // libraries that one depends on.
    const auto freeList = GtkFunction<Free>("g_list_free");
    const auto freeSingleList = GtkFunction<Free>("g_slist_free");
    const auto freeText = GtkFunction<Free>("g_free");
    const auto filter = GtkFunction<Filter>("gtk_file_filter_filter");
    // One missing function is enough to give up: the result then stays as constructed, not open
    // and with action -1.
    if (!toplevels || !role || !visible || !filters || !current || !filterName || !currentName || !action ||
        !freeList || !freeSingleList || !freeText || !filter)
        return read;
    GtkListCell* windows = toplevels();
    // Setting open ends the loop, so one chooser is read even if several are shown.
    for (GtkListCell* w = windows; w && !read.open; w = w->next) {
        // The role tells the chooser from other toplevels; a window without one gives null.
        const char* r = role(w->data);
        if (!r || std::strcmp(r, "GtkFileChooserDialog") != 0 || !visible(w->data)) continue;
        read.open = true;
        GtkSingleCell* list = filters(w->data);
        for (GtkSingleCell* f = list; f; f = f->next) {
            VsTestGtkFileType type{Trimmed(filterName(f->data)), {}};
            for (const std::string& probe : probeNames) {
                // Just a display name is offered, so a filter on "*.txt" takes the probe "a.txt"
                // and refuses "a.bmp" without such files existing.
                const GtkFilterInfo info{kGtkFilterDisplayName, nullptr, nullptr, probe.c_str(), nullptr};
                if (filter(f->data, &info)) type.takes.push_back(probe);
            }
            read.types.push_back(type);
        }
        // Frees the list's cells; the filters in them still belong to the chooser.
        freeSingleList(list);
        void* c = current(w->data);
        read.chosenType = c ? Trimmed(filterName(c)) : std::string();
        read.action = action(w->data);
        // Only a save chooser has a name field.
        constexpr int kGtkSaveAction = 1;
        // The name comes as a string the caller owns, so it is copied into the result before it is
        // freed.
        if (char* name = read.action == kGtkSaveAction ? currentName(w->data) : nullptr) {
            read.name = name;
            freeText(name);
        }
    }
    freeList(windows);
    return read;
}

std::string VsTestIconThemeName() { return QIcon::themeName().toStdString(); }

bool VsTestMessageBoxIcon(const char* name, int& side, std::vector<DWORD>& argb, bool& fromTheme)
{
    const QString iconName = QString::fromLatin1(name);
    fromTheme = QIcon::hasThemeIcon(iconName);
    const QIcon icon = fromTheme ? QIcon::fromTheme(iconName) : KitNamedIcon(iconName);
    side = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    // ARGB32 holds plain, not premultiplied, colours, which is the 0xAARRGGBB the caller gets.
    const QImage image = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    // An icon may give a smaller pixmap than asked, or a larger one at a device pixel ratio above
    // 1. Either is refused, as argb has to be exactly side by side.
    if (icon.isNull() || image.width() != side || image.height() != side) return false;
    argb.resize(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::copy(row, row + side, argb.begin() + static_cast<size_t>(y) * side);
    }
    return true;
}

bool VsTestFindPicture(const std::vector<DWORD>& screen, int width, const std::vector<DWORD>& argb, int side,
                       int tolerance, POINT& at)
{
    if (width <= 0 || side <= 0 || argb.size() != static_cast<size_t>(side) * side) return false;
    // Pixels of an incomplete last row are dropped by the division.
    const int height = static_cast<int>(screen.size() / static_cast<size_t>(width));
    // Only the opaque pixels: the others mix with whatever lies under the picture.
    std::vector<std::pair<int, DWORD>> opaque;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Offsets count in the screen's rows, so one list serves every position. With width
            // 100, picture pixel (3, 2) has offset 203; at left 10, top 5 the origin is 510, and
            // 713 is column 13 of row 7.
            const DWORD p = argb[static_cast<size_t>(y) * side + x];
            if ((p >> 24) == 0xFF) opaque.emplace_back(y * width + x, p & 0xFFFFFF);
        }
    // Under an eighth of opaque pixels (288 for a side of 48) is too little to tell the picture
    // from its surroundings.
    if (opaque.size() < static_cast<size_t>(side) * side / 8) return false;
    // Both bounds keep the whole picture on the screen, so origin plus offset stays inside the
    // vector.
    for (int top = 0; top + side <= height; ++top)
        for (int left = 0; left + side <= width; ++left) {
            const size_t origin = static_cast<size_t>(top) * width + left;
            bool same = true;
            for (const auto& [offset, colour] : opaque) {
                const DWORD s = screen[origin + offset];
                // With a tolerance of 3, channel values 10 and 13 match and 10 and 14 do not; the
                // screen pixel's top byte is not compared.
                if (std::abs(Channel(s, 16) - Channel(colour, 16)) > tolerance ||
                    std::abs(Channel(s, 8) - Channel(colour, 8)) > tolerance ||
                    std::abs(Channel(s, 0) - Channel(colour, 0)) > tolerance) {
                    same = false;
                    break;
                }
            }
            if (same) {
                // The topmost match wins, and the leftmost within its row.
                at = POINT{left, top};
                return true;
            }
        }
    return false;
}
