/*
 * Hosts a node whose behaviour lives in a shared library opened at run time. Loading creates the
 * plug-in object, copies what it declares into the node, and turns its records into node
 * parameters. After that m_table is the shared state: UpdateTable carries parameters into it, the
 * plug-in reads or changes it during a call, and TakeControlValue brings a control's value back.
 * Processing, drawing and input events each test m_plugin first, so a node without its library
 * still passes its input through. The object has to be released while its library is still open.
 */
#include "engine/nodes/GraphPlugin.h"

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/WorkspacePaint.h"
#include "engine/nodes/GraphRunEx.h"
#include "platform/framework/Paths.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/Wnd.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace torvane {

namespace {

// Bounds for the width a plug-in declares: 20 becomes 50 and 300 becomes 100.
constexpr int kMinWidth = 50;
constexpr int kMaxWidth = 100;
// A control plug-in's records 0 and 1 are its two leading parameters.
constexpr int kControlLeading = 2;
// Text bytes a record's name may hold, the closing NUL not counted.
constexpr int kRecordNameBytes = 255;

// Zeroing the whole record first also supplies the closing NUL, because strncpy stops one byte
// short of the array and adds none to a name that fills it.
void ClearRecord(PluginParam& record, const char* name)
{
    std::memset(&record, 0, sizeof record);
    std::strncpy(record.name, name, sizeof record.name - 1);
}

// The record's name as the plug-in left it: a name without NUL ends at 255 bytes.
CString RecordName(const PluginParam& record)
{
    return CString::FromUtf8(std::string_view(record.name, strnlen(record.name, kRecordNameBytes)));
}

// A text into a record's name, cut at 255 bytes on a character boundary.
void PutRecordText(PluginParam& record, const CString& text)
{
    // The limit counts UTF-8 bytes, not characters, so the text is narrowed before it is measured.
    std::string narrow = text.ToUtf8();
    if (narrow.size() > kRecordNameBytes) {
        // Bytes of the form 10xxxxxx continue a character. If a two-byte character occupies bytes
        // 254 and 255, narrow[255] is such a byte, so the cut moves back to 254 and the character
        // is dropped whole.
        size_t cut = kRecordNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(narrow[cut]) & 0xC0) == 0x80)
            --cut;
        narrow.resize(cut);
    }
    // Copies the NUL as well, at most 256 bytes in all.
    std::memcpy(record.name, narrow.c_str(), narrow.size() + 1);
}

// Text returned by the plug-in: null gives an empty string, and reading stops after 4096 bytes if
// no NUL turns up before that.
CString PluginText(const char* text)
{
    return text ? CString::FromUtf8(std::string_view(text, strnlen(text, 4096))) : CString();
}

// Kinds that carry a second number in the record's extra field; UpdateTable refreshes extra for
// these alone.
bool IsPadKind(int kind)
{
    return kind == kParamTwoValueSlider || kind == kParamPadA || kind == kParamPadB;
}

} // namespace

// The whole table starts zeroed and named "empty", so a field the plug-in leaves unset in
// GetParams reads as zero.
CGraphPlugin::CGraphPlugin()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"plugin";
    m_icon.Empty();
    for (PluginParam& record : m_table)
        ClearRecord(record, "empty");
}

CGraphPlugin::~CGraphPlugin()
{
    Unload();
}

// Releases the object before dlclose, since the release function is code inside the library and
// would be unmapped otherwise. Clearing the pointers makes a second call harmless, which matters
// because both LoadFromPath and the destructor come through here.
void CGraphPlugin::Unload()
{
    if (m_plugin && m_release)
        m_release(m_plugin);
    m_plugin = nullptr;
    m_release = nullptr;
    if (m_library)
        dlclose(m_library);
    m_library = nullptr;
}

// Replaces any earlier plug-in. Each early return leaves m_plugin null, the state that the other
// methods treat as a node without its library.
void CGraphPlugin::LoadFromPath(const CString& path)
{
    Unload();
    // RTLD_NOW resolves the library's symbols here, so an unresolved one fails the load instead of
    // a later call; RTLD_LOCAL keeps its symbols from being used to resolve those of libraries
    // loaded afterwards.
    void* library = dlopen(path.ToUtf8().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    // Stored before the entry points are checked, so that Unload closes the library even when the
    // load stops at one of the returns below.
    m_library = library;
    auto getId = reinterpret_cast<GetPluginIdProc>(dlsym(library, "GetPluginID"));
    auto create = reinterpret_cast<CreatePluginProc>(dlsym(library, "Create_Plugin"));
    auto release = reinterpret_cast<ReleasePluginProc>(dlsym(library, "Release_Plugin"));
    if (!create || !release)
        return;
    LoadPreview(path);
    // The id function is optional, unlike the create and release functions. It is asked before the
    // object is created, so the id is kept even when creation fails.
    if (getId)
        m_icon = PluginText(getId());
    m_plugin = create();
    if (!m_plugin)
        return;
    // Set only once an object exists; Unload needs both pointers before it releases anything.
    m_release = release;
    m_pluginName = PluginText(m_plugin->GetName());
    m_name = m_pluginName + u" (Plug-In)";
    m_description = PluginText(m_plugin->GetDescription());
    // The flags come before the record count below, because the room in the table depends on
    // m_isControl.
    ApplyFlags(m_plugin->GetFlags());
    // Pin counts are held to what the node can run: at most two inputs, matching Process and
    // ProcessPair, and one output. A declared 5 becomes 2 and -1 becomes 0.
    SetNumInputs(std::min(std::max(m_plugin->GetNumInputs(), 0), 2));
    SetNumOutputs(std::min(std::max(m_plugin->GetNumOutputs(), 0), 1));
    m_color = m_plugin->GetColor();
    m_color2 = m_plugin->GetCaptionColor();
    m_width = std::min(std::max(m_plugin->GetWidth(), kMinWidth), kMaxWidth);
    m_drawMode = m_plugin->GetDrawMode();
    // The plug-in's count is not trusted: the table holds 30 records, two of
    // them a control's own.
    const int room = m_isControl ? kPluginParamCount - kControlLeading : kPluginParamCount;
    RebuildParameters(std::min(std::max(m_plugin->GetParams(m_table.data()), 0), room));
}

// Looks for a picture beside the library under the same base name and falls back to the generic
// one in Modules. An empty path asks for the generic picture directly, as DrawError does.
void CGraphPlugin::LoadPreview(const CString& libraryPath)
{
    const int dot = libraryPath.ReverseFind(u'.');
    const int slash = libraryPath.ReverseFind(u'/');
    // Only a dot after the last slash starts an extension: "/x/glow.so" gives "/x/glow.png", while
    // "/a.b/glow" keeps its folder name and gives "/a.b/glow.png".
    CString picture = (dot > slash ? libraryPath.Left(dot) : libraryPath) + u".png";
    m_noSmallIcon = 0;
    if (libraryPath.IsEmpty() || !VsFileExists(picture)) {
        picture = VsJoinPath(VsJoinPath(VsProgramFolder(), u"Modules"), u"plugin.png");
        m_noSmallIcon = 1;
    }
    CISImageEx image;
    // Only 24-bit pictures are taken, as FromRGB24 expects three bytes per pixel; anything else
    // ends in the plain 10 by 10 picture.
    if (image.LoadFile(picture) == CISImageEx::resultOk && image.GetBits() == 24) {
        m_preview.FromRGB24(image.GetPixels(), image.GetWidth(), image.GetHeight());
    } else {
        m_preview.Create(10, 10);
        m_preview.Fill(0, 0);
        m_noSmallIcon = 0;
    }
}

void CGraphPlugin::ApplyFlags(unsigned flags)
{
    if (flags & kPluginStoredOption)
        SetStoredOption();
    // A utility also asks to hear of parameter changes; without m_wantsParamChanges,
    // OnParamChanged returns before it reaches the plug-in.
    if (flags & kPluginUtility) {
        SetUtilityFlag();
        m_wantsParamChanges = 1;
    }
    if (flags & kPluginControl) {
        SetControlFlag();
        // Index 1 is the "Value" slider that RebuildParameters adds as a control's second
        // parameter.
        SetValueParamIndex(1);
    }
    if (flags & kPluginNotProcessed)
        SetNotProcessedFlag();
    if (flags & kPluginPreviewOnly)
        SetPreviewOnlyFlag();
    if (flags & kPluginSlow)
        SetSlowFlag();
    m_wantsViewContext = (flags & kPluginViewContext) ? 1 : 0;
    m_wantsMouse = (flags & kPluginMouse) ? 1 : 0;
    m_windowMode = (flags & kPluginWindowMode) ? 1 : 0;
}

// Expects count to be clamped already, since it indexes the table directly. The old parameters are
// set aside, the list is built anew, and the old values are then copied over it.
void CGraphPlugin::RebuildParameters(int count)
{
    // Values read from a file survive where the kinds agree.
    CGraphParameter saved;
    const bool hadParameters = GetParamCount() > 0;
    if (hadParameters)
        saved.CopyFrom(GetParams());
    GetParams().RemoveAll();
    if (m_isControl) {
        AddParameter(u"<no link>", 0, 0, 0, kParamSelector, 0);
        AddParameter(u"Value", 0, 0, 1, kParamSlider, 0);
    }
    for (int i = 0; i < count; ++i) {
        const PluginParam& record = m_table[static_cast<size_t>(i)];
        AddParameter(RecordName(record), record.value, record.min, record.max, record.kind, record.extra);
    }
    // Counts the node's parameters, including a control's leading two: 5 records give 7 for a
    // control and 5 otherwise. The clamp to 28 for a control keeps this within the table's 30.
    m_count = count + (m_isControl ? kControlLeading : 0);
    if (hadParameters)
        GetParams().CopyValuesFrom(saved);
}

void CGraphPlugin::UpdateTable()
{
    // The node's own value goes into parameter 1 first, so the loop below carries it into record 1
    // along with the rest.
    if (m_isControl)
        SetParamValue(1, GetValue());
    // The smaller count guards both sides: no record beyond the declared ones is written and no
    // parameter beyond the list is read.
    const int count = std::min(m_count, GetParamCount());
    for (int i = 0; i < count; ++i) {
        PluginParam& record = m_table[static_cast<size_t>(i)];
        record.value = GetParamValue(i);
        if (ParamKindIs(record.kind, kKindText))
            PutRecordText(record, GetParamText(i));
        if (IsPadKind(record.kind))
            record.extra = GetParamExtra(i);
    }
}

// The way back from UpdateTable, for controls only.
void CGraphPlugin::TakeControlValue()
{
    if (!m_isControl)
        return;
    const double v = m_table[1].value;
    // Holds the value to 0..1: 1.7 becomes 1 and -0.2 becomes 0. A NaN fails the comparison and
    // becomes 0 too.
    SetValue(v >= 0 ? std::min(v, 1.0) : 0.0);
    SetParamValue(1, GetValue());
}

int CGraphPlugin::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    UpdateTable();
    // The output starts as a copy of the input, so it is already a valid result if no plug-in runs
    // or window mode gives up early.
    m_output.CopyFrom(*in);
    if (!m_plugin)
        return 1;
    if (m_windowMode)
        return ProcessWindowMode(in);
    m_plugin->Process(m_output.GetBits(), in->GetBits(), in->GetWidth(), in->GetHeight(), m_table.data());
    return 1;
}

// Runs the plug-in on the whole main image instead of the node's input, then cuts out the visible
// part. The input supplies only the final size. Each early return leaves the copy of the input
// that Process made.
int CGraphPlugin::ProcessWindowMode(const CQuickBitmap* in)
{
    const CString path = m_master ? m_master->m_mainImagePath : CString();
    // The decoded image is kept between runs and loaded again only when the main image path
    // changes.
    if (!path.IsEmpty() && path != m_windowImagePath) {
        m_windowImage.FreeImage();
        if (m_windowImage.LoadFile(path) == CISImageEx::resultOk && m_windowImage.HasPixels()) {
            if (m_windowImage.GetBits() == 24)
                m_windowImage.ConvertTo32();
            m_windowImagePath = path;
        }
        if (m_windowImage.GetBits() != 32)
            m_windowImage.FreeImage();
    }
    if (!m_windowImage.HasPixels())
        return 1;
    // Filled after UpdateTable on every run, so the window handle replaces whatever that record
    // held.
    PluginParam& window = m_table[kPluginWindowRecord];
    ClearRecord(window, "window");
    CWnd* main = AfxGetMainWnd();
    HWND handle = main ? main->GetSafeHwnd() : nullptr;
    static_assert(sizeof handle == sizeof window.kind + sizeof window.reserved, "a handle fills kind and padding");
    // Copied as raw bytes because the handle spans two fields; the assertion above stops the build
    // if their sizes no longer add up.
    std::memcpy(&window.kind, &handle, sizeof handle);

    // The plug-in writes into this copy while the cached image serves as its source, so the next
    // run starts from the unprocessed picture again.
    CISImageEx copy;
    if (copy.CopyFrom(m_windowImage) != CISImageEx::resultOk)
        return 1;
    m_plugin->Process(copy.GetPixels(), m_windowImage.GetPixels(), m_windowImage.GetWidth(),
                      m_windowImage.GetHeight(), m_table.data());
    // A view of 0, 0, 1, 1 is the whole image and needs no crop; left 0.25 with right 0.75 keeps
    // the middle half of the width.
    if (m_view.left != 0 || m_view.top != 0 || m_view.right != 1 || m_view.bottom != 1)
        copy.CropFractions(m_view.left, m_view.top, m_view.right, m_view.bottom);
    if (copy.GetBits() == 24)
        m_output.FromRGB24(copy.GetPixels(), copy.GetWidth(), copy.GetHeight());
    else
        m_output.FromRGBAFlipped(copy.GetPixels(), copy.GetWidth(), copy.GetHeight());
    CGraphRunEx::FitToSize(m_output, in->GetWidth(), in->GetHeight());
    return 1;
}

int CGraphPlugin::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckInputs(a, b))
        return 0;
    UpdateTable();
    m_output.CopyFrom(*a);
    if (m_plugin)
        m_plugin->ProcessPair(m_output.GetBits(), a->GetBits(), b->GetBits(), a->GetWidth(), a->GetHeight(),
                              m_table.data());
    return 1;
}

int CGraphPlugin::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    // The name is swapped only while drawing, so the caption shows it without the " (Plug-In)"
    // suffix, which is put back before returning.
    m_name = m_plugin ? m_pluginName : CString(u"Error");
    int result = 1;
    if (!m_plugin) {
        result = DrawError(dc, offsetX, offsetY, currentId, zoom);
    } else if (m_drawMode == 0) {
        result = DrawBoxedLook(dc, offsetX, offsetY, currentId, zoom, [&](COLORREF fill) {
            DrawIcon(dc, offsetX, offsetY, fill, zoom);
            DrawSmallIcon(dc, offsetX, offsetY, fill, zoom);
        });
    } else if (m_drawMode >= 1 && m_drawMode <= 3) {
        const auto drawInto = [&](COLORREF) {
            // Brings the records up to date first, so the plug-in draws the current parameter
            // values.
            UpdateTable();
            m_plugin->Draw(dc ? static_cast<void*>(dc->GetSafeHdc()) : nullptr, offsetX + m_x, offsetY + m_y,
                           m_width, m_height, zoom, currentId == m_id ? 1 : 0, m_table.data());
        };
        // 1: the box with its caption, the small icon and the plug-in's
        // drawing in it; 2: the same box without caption or divider; 3: the
        // plug-in's drawing alone.
        const int showCaption = m_showCaption;
        if (m_drawMode != 1)
            m_showCaption = 0;
        if (!dc) {
            // No picture to draw into: the plug-in still hears of the drawing.
            drawInto(m_color);
        } else if (m_drawMode == 1) {
            DrawBoxedLook(dc, offsetX, offsetY, currentId, zoom, [&](COLORREF fill) {
                DrawSmallIcon(dc, offsetX, offsetY, fill, zoom);
                drawInto(fill);
            });
        } else if (m_drawMode == 2) {
            DrawUndividedLook(dc, offsetX, offsetY, currentId, zoom, [&](COLORREF fill) {
                DrawSmallIcon(dc, offsetX, offsetY, fill, zoom);
                drawInto(fill);
            });
        } else {
            drawInto(m_color);
            DrawPins(dc, offsetX, offsetY, zoom);
            DrawStatus(dc, offsetX, offsetY, zoom);
        }
        m_showCaption = showCaption;
    }
    m_name = m_pluginName + u" (Plug-In)";
    return result;
}

int CGraphPlugin::DrawError(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    if (!dc)
        return 0;
    // The generic picture, never the icon file named by the plug-in id: a
    // failed icon lookup would forget the id, and the library could not be
    // found again when the graph is saved and read back.
    if (!m_preview.IsValid())
        LoadPreview(CString());
    return DrawBoxedLook(dc, offsetX, offsetY, currentId, zoom, [&](COLORREF fill) {
        DrawIcon(dc, offsetX, offsetY, fill, zoom);
        // Two lines below the caption: the narrowest box is 50 units wide.
        const RECT box = GetScreenRect(offsetX, offsetY, zoom);
        // The text area starts 18 units below the top and is split in half: at zoom 1 a box from
        // 100 to 158 puts "Plugin" in 118..138 and "Error" in 138..158.
        const LONG top = box.top + static_cast<LONG>(18 * zoom);
        const LONG middle = top + (box.bottom - top) / 2;
        WorkspacePainter paint(dc);
        paint.Font(ZoomPx(-11, zoom), paint::kBold);
        paint.TextColour(RGB(255, 255, 255));
        paint.Text(u"Plugin", RECT{box.left, top, box.right, middle}, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
        paint.Text(u"Error", RECT{box.left, middle, box.right, box.bottom}, DT_CENTER | DT_TOP | DT_SINGLELINE);
    });
}

void CGraphPlugin::DrawSmallIcon(CDC* dc, int offsetX, int offsetY, COLORREF tint, float zoom)
{
    if (!dc || m_noSmallIcon)
        return;
    if (!m_smallIconTried) {
        // Set before loading, so a missing or unusable icon is tried once and not on every redraw.
        m_smallIconTried = true;
        CISImageEx image;
        const CString path = GetIconPath(m_smallIcon);
        if (!path.IsEmpty() && image.LoadFile(path) == CISImageEx::resultOk &&
            (image.GetBits() == 24 || image.To24Bit() == CISImageEx::resultOk) && image.GetBits() == 24)
            m_smallIconPicture.FromRGB24(image.GetPixels(), image.GetWidth(), image.GetHeight());
    }
    if (!m_smallIconPicture.IsValid())
        return;
    const RECT box = GetScreenRect(offsetX, offsetY, zoom);
    const double aspect = static_cast<double>(m_smallIconPicture.GetWidth()) / m_smallIconPicture.GetHeight();
    const int height = static_cast<int>(16 * zoom);
    // Width follows the picture's proportions but stays 3 units narrower than the box: at zoom 1,
    // a 4:1 icon in a 50-unit box gets 47 instead of 64, with its height still 16.
    const int width = std::min(static_cast<int>(height * aspect), static_cast<int>((box.right - box.left) - 3 * zoom));
    const int margin = static_cast<int>(2 * zoom);
    if (width <= 0 || height <= 0)
        return;
    m_smallIconPicture.EnableGdiCache();
    m_smallIconPicture.SetDisplayOffset(tint);
    m_smallIconPicture.DrawWithOffset(dc, box.right - margin - width, box.bottom - margin - height, width, height);
}

int CGraphPlugin::OnLButtonDown(CPoint point, UINT)
{
    if (!m_wantsMouse || !m_plugin)
        return 0;
    // The press refreshes the records, and the plug-in gets the point relative to the node's
    // corner. A nonzero answer means it changed something, so a control then takes its new value
    // from the table.
    UpdateTable();
    const int changed = m_plugin->OnMouseDown(point.x - m_x, point.y - m_y, m_width, m_height, m_table.data());
    if (changed)
        TakeControlValue();
    return changed;
}

int CGraphPlugin::OnMouseMove(CPoint point, UINT)
{
    if (!m_wantsMouse || !m_plugin)
        return 0;
    const int changed = m_plugin->OnMouseMove(point.x - m_x, point.y - m_y, m_width, m_height, m_table.data());
    if (changed)
        TakeControlValue();
    return changed;
}

int CGraphPlugin::OnLButtonUp(CPoint point, UINT)
{
    if (!m_wantsMouse || !m_plugin)
        return 0;
    const int changed = m_plugin->OnMouseUp(point.x - m_x, point.y - m_y, m_width, m_height, m_table.data());
    if (changed)
        TakeControlValue();
    return changed;
}

// Without a plug-in the answer is 1, where the mouse and parameter events answer 0.
int CGraphPlugin::OnButton(int index, int value)
{
    if (!m_plugin)
        return 1;
    const int result = m_plugin->OnButton(index, value, m_table.data());
    if (result)
        TakeControlValue();
    return result;
}

int CGraphPlugin::OnParamChanged(int index)
{
    if (!m_wantsParamChanges || !m_plugin)
        return 0;
    UpdateTable();
    return m_plugin->OnParamChanged(m_table.data(), index);
}

int CGraphPlugin::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left,
                                 double top, double right, double bottom, double scale)
{
    // The view is stored whether or not the plug-in asked for it, because window mode crops by it.
    // A refused view is not forwarded.
    if (!m_view.Store(fullWidth, fullHeight, imageWidth, imageHeight, left, top, right, bottom, scale))
        return 0;
    if (m_wantsViewContext && m_plugin)
        m_plugin->SetViewContext(fullWidth, fullHeight, imageWidth, imageHeight, left, top, right, bottom, scale);
    return 1;
}

} // namespace torvane
