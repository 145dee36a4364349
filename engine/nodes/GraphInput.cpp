#include "engine/nodes/GraphInput.h"

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/TorvaneApi.h"
#include "engine/UserData.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/Paths.h"
#include "platform/gdi/GdiApi.h"
#include "platform/windowing/SystemMetrics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace torvane {

namespace {

constexpr char16_t kNoFile[] = u"<file>";

// The name part of a stored path, whichever separator it uses.
CString FileNameOf(const CString& path)
{
    const std::u16string& s = path.Str();
    const size_t slash = s.find_last_of(u"\\/");
    return CString(slash == std::u16string::npos ? s.c_str() : s.substr(slash + 1).c_str());
}

// 64-bit FNV-1a taken over whole UTF-16 units. It depends on nothing but the text, so equal keys
// give equal file names.
uint64_t Fnv1a(const std::u16string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (char16_t c : text) {
        hash ^= static_cast<uint64_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

CGraphInput::CGraphInput()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Secondary Input Image. In order for all Secondary Images to work, the Main Image has to be "
                    u"defined first (either a file or empty canvas). All Secondary images will be resized accordingly "
                    u"to fit the main image.";
    m_keywords = u"file";
    // The order must match Param, as the rest of the class reaches entries by index, and the mode
    // list must match Fit: its default 2 is Fit Outside.
    AddParameter(u"Image", 0, 0, 0, kParamLabel, 0);
    AddParameter(kNoFile, 0, 0, 0, kParamFile, 0);
    AddParameter(u"Stretch|Fit Inside|Fit Outside|Tile|Size and Place", 2, 0, 4, kParamSelector, 0);
    AddParameter(u"Tile Factor", 1, 1, 10, kParamSlider, 0);
    AddParameter(u"Background Color", 0, 0, 16777215, kParamColor, 0);
    AddParameter(u"Preserve Transparency", 1, 0, 1, kParamOnOff, -5);
    AddParameter(u"Size and Place", 0, 0, 0, kParamLabel, 0);
    AddParameter(u"Size", 25, 0, 100, kParamSlider, 0);
    AddParameter(u"X offset", 10, 0, 50, kParamSlider, 0);
    AddParameter(u"Y offset", 10, 0, 50, kParamSlider, 0);
    AddParameter(u"Align Top Left|Align Top Right|Align Bottom Left|Align Bottom Right|Middle", 0, 0, 4,
                 kParamDropDown, 0);
    AddParameter(u"Edit Crop and Rotation", 0, 0, 1, kParamButton, 0);
    AddParameter(u"Flip Horizontal", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Flip Vertical", 0, 0, 1, kParamOnOff, 0);
    GetParams().AddEntry(u"Relative path: put the image in 'textures' folder", 0, 0, 4, kParamInfoText, 0, 0, 0);
    // The placing parameters show only in Size and Place mode.
    for (int i = kPlaceLabel; i <= kAlign; ++i)
        GetParams().SetType(i, kParamPlaceholder);
}

CGraphInput::~CGraphInput()
{
    for (const CString& file : m_tempFiles) {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::u8path(file.ToUtf8()), ignored);
    }
}

void CGraphInput::SerializeExtra(CArchive& ar, int)
{
    if (GetParamKind(kEditCrop) != kParamButton)
        return;
    // Storing and loading must keep one order: five crop and turn values, eight spare values, one
    // int. The spares are carried through unchanged, so a load and save keeps them.
    double* const values[5] = {&m_cropLeft, &m_cropRight, &m_cropTop, &m_cropBottom, &m_rotation};
    if (ar.IsStoring()) {
        for (double* v : values)
            ar << *v;
        for (double v : m_spare)
            ar << v;
        ar << 0;
        return;
    }
    for (double* v : values)
        ar >> *v;
    for (double& v : m_spare)
        ar >> v;
    int unused = 0;
    ar >> unused;
}

int CGraphInput::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    // A placeholder counts as an output: the node goes into state 1 but still returns 1 when the
    // picture is valid.
    if (m_missing)
        m_state = 1;
    if (m_output.IsValid())
        return 1;
    m_output.Free();
    return 0;
}

int CGraphInput::OnButton(int index, int)
{
    if (index == kEditCrop && m_master)
        m_master->SendNodeRequest(this, kTorvaneRequestEditCrop);
    return 1;
}

void CGraphInput::ShowFitParams(int fit)
{
    CGraphParameter& params = GetParams();
    if (fit == kSizeAndPlace) {
        // The label at 6 is outside the show and hide range 7 to 10, so its type alone switches it
        // between caption and placeholder.
        for (int i = kSize; i <= kAlign; ++i)
            params.ShowEntry(i, 1);
        params.SetType(kSize, kParamSlider);
        params.SetType(kOffsetX, kParamSlider);
        params.SetType(kOffsetY, kParamSlider);
        params.SetType(kAlign, kParamDropDown);
        params.SetType(kPlaceLabel, kParamLabel);
        params.ShowEntry(kTileFactor, 0);
        return;
    }
    for (int i = kSize; i <= kAlign; ++i)
        params.ShowEntry(i, 0);
    for (int i = kPlaceLabel; i <= kAlign; ++i)
        params.SetType(i, kParamPlaceholder);
    params.ShowEntry(kTileFactor, fit == kTile ? 1 : 0);
}

int CGraphInput::OnParamChanged(int index)
{
    if (index == kFile) {
        // The crop and turn belong to the picture before, so a new file starts whole and unturned.
        m_cropLeft = m_cropTop = 0;
        m_cropRight = m_cropBottom = 1;
        m_rotation = 0;
    } else if (index == kFit) {
        ShowFitParams(static_cast<int>(GetParamValue(kFit)));
    }
    return 0;
}

CString CGraphInput::ResolveFile(const CString& stored)
{
    if (stored.IsEmpty() || stored == kNoFile)
        return CString();
    const CString local = VsLocalPathFromStored(stored, CString());
    if (VsFileExists(local))
        return local;
    // From here on only the file name counts, so a path whose folder does not exist here can still
    // match a texture by name.
    const CString name = FileNameOf(stored);
    const CString factory = VsFindFileNoCase(VsJoinPath(VsProgramFolder(), u"textures"), name);
    if (!factory.IsEmpty() && VsFileExists(factory))
        return factory;
    const CString user = CUserData(u"Torvane", 0).GetFilePath(u"Textures", name);
    if (!user.IsEmpty() && VsFileExists(user))
        return user;
    return CString();
}

CString CGraphInput::RawCopyFolder()
{
    // One folder of this process, readable by its user alone, made on first use.
    static std::once_flag made;
    // Constructed before the exit handler is registered, so it is still alive when that handler
    // runs.
    static CString folder;
    std::call_once(made, [] {
        std::string pattern = VsJoinPath(VsTempFolder(), u"torvane-raw-XXXXXX").ToUtf8();
        // call_once does not run again after this return, so a failure leaves the folder empty for
        // the rest of the process and RawCopyPath returns an empty path.
        if (!mkdtemp(pattern.data()))
            return;
        folder = CString(pattern);
        // Gone at exit once every node has deleted its own copies.
        std::atexit([] {
            std::error_code ignored;
            // Removes the folder only when it is empty; one that still holds files stays.
            std::filesystem::remove(std::filesystem::u8path(folder.ToUtf8()), ignored);
        });
    });
    return folder;
}

CString CGraphInput::RawCopyPath(const CString& rawPath)
{
    const CString folder = RawCopyFolder();
    if (folder.IsEmpty())
        return CString();
    CFileStatus status;
    CFile::GetStatus(rawPath.GetString(), status);
    CString key;
    // Size and time are in the key so that an edited file gets a new name and the old copy is not
    // taken for it. A file shot.raw becomes shot-, sixteen hex digits and .jpg.
    key.Format(u"%s|%llu|%lld", rawPath.GetString(), static_cast<unsigned long long>(status.m_size),
               static_cast<long long>(status.m_mtime));
    std::u16string base = FileNameOf(rawPath).Str();
    const size_t dot = base.rfind(u'.');
    if (dot != std::u16string::npos)
        base.erase(dot);
    CString name;
    name.Format(u"%s-%016llx.jpg", base.c_str(), static_cast<unsigned long long>(Fnv1a(key.Str())));
    return VsJoinPath(folder, name);
}

void CGraphInput::MakePlaceholder(const CString& path, int width, int height)
{
    m_output.Create(width, height);
    m_output.Fill(0, 0);
    if (path.IsEmpty() || !m_output.IsValid())
        return;
    // White text drawn on black, then turned into black text whose alpha is
    // the drawn brightness, so only the text shows.
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    // The output's own bitmap header gives the drawing the same size and row order, so both
    // buffers can be walked in step below.
    HBITMAP bitmap = CreateDIBSection(dc, m_output.GetBitmapInfo(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    std::memset(bits, 0, static_cast<size_t>(width) * height * 4);
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONT face = metrics.lfMenuFont;
    // A fortieth of the width, 5 at least: 2000 gives 50, 100 gives 5.
    face.lfHeight = std::max(5, width / 40);
    face.lfWeight = 400;
    face.lfQuality = ANTIALIASED_QUALITY;
    HFONT font = CreateFontIndirect(&face);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    RECT area{0, 0, width, height};
    const CString text = CString(u"Missing: ") + path;
    DrawText(dc, text.GetString(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // GDI may batch its drawing; the flush makes the text arrive in bits before they are read.
    GdiFlush();
    const BYTE* drawn = static_cast<const BYTE*>(bits);
    BYTE* out = m_output.GetBits();
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i, drawn += 4, out += 4) {
        // An edge pixel of 200 becomes colour 55 with alpha 200; a background of 0 becomes white
        // with alpha 0.
        const BYTE brightness = std::max({drawn[0], drawn[1], drawn[2]});
        out[0] = out[1] = out[2] = static_cast<BYTE>(255 - brightness);
        out[3] = brightness;
    }
    // The font and bitmap must be deselected before they can be deleted.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace torvane
