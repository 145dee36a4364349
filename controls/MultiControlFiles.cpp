// The panel's file-system side: the texture choices of texture items, the
// ".tmb" thumbnails that keep the texture strip fast, the installed font
// families of font items and the open-file dialog of file and texture items.

#include "controls/MultiControl.h"

#include "platform/windowing/FileDialog.h"

#ifdef TORVANE_BUILD
#include "engine/imaging/ISImageEx.h"
#else
#include "raster/ISImageEx.h"
#endif

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

namespace fs = std::filesystem;

// Compared with the last four characters of a lower-cased file name, so an entry has to be a dot
// and three lower-case characters; a longer type such as ".jpeg" could not match.
const char16_t* const kTextureTypes[] = {u".jpg", u".bmp", u".png", u".gif", u".tga",
                                         u".tif", u".pcx", u".pn1", u".pt1", u".pn0"};

fs::path PathOf(const CString& s)
{
    return fs::path(s.ToUtf8());
}

CString FromPath(const fs::path& p)
{
    return CString(p.string());
}

bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

int LastSeparator(const CString& s)
{
    // Gives -1 when the text holds neither separator, so Mid(result + 1) then yields the whole
    // text as the file name.
    return std::max(s.ReverseFind(u'\\'), s.ReverseFind(u'/'));
}

bool FileExists(const CString& path)
{
    // With an error code the query does not throw: a path that cannot be examined simply counts as
    // no file.
    std::error_code ec;
    return !path.IsEmpty() && fs::is_regular_file(PathOf(path), ec);
}

CString Lower(CString s)
{
    s.MakeLower();
    return s;
}

// The image object of this build, as far as the thumbnails need it.
#ifdef TORVANE_BUILD
bool LoadImage(CISImageEx& image, const CString& path, bool bmp)
{
    if (image.LoadFile(path, bmp ? CISImageEx::typeBmp : CISImageEx::typeUnknown) != 0 || !image.HasPixels())
        return false;
    // DrawThumbnail steps through the pixels three bytes at a time, so another depth is converted
    // here and a failed conversion counts as a failed load.
    return image.GetBits() == 24 || image.To24Bit() == 0;
}
int Width(const CISImageEx& image) { return image.GetWidth(); }
int Height(const CISImageEx& image) { return image.GetHeight(); }
const BYTE* Pixels(const CISImageEx& image) { return image.GetPixels(); }
bool ResizeTo(CISImageEx& image, int w, int h) { return image.Resize(CSize(w, h), 20, FALSE) == 0; }
bool CropTo(CISImageEx& image, int w, int h) { return image.CropTopLeft(w, h, FALSE) == 0; }
bool SaveBmp(CISImageEx& image, const CString& path) { return image.SaveFile(path, CISImageEx::typeBmp) == 0; }
#else
bool LoadImage(CISImageEx& image, const CString& path, bool bmp)
{
    if (image.LoadFile(path, bmp ? IS_TYPE_BMP : IS_TYPE_UNKNOWN) != 0 || image.IsEmpty())
        return false;
    return image.GetRGBBits() != nullptr || image.ConvertTo24() == 0;
}
int Width(const CISImageEx& image) { return image.GetSize().cx; }
int Height(const CISImageEx& image) { return image.GetSize().cy; }
const BYTE* Pixels(const CISImageEx& image) { return image.GetBits(); }
bool ResizeTo(CISImageEx& image, int w, int h) { return image.Resize(CSize(w, h), 20, false) == 0; }
bool CropTo(CISImageEx& image, int w, int h) { return image.Crop(static_cast<UINT>(w), static_cast<UINT>(h)) == 0; }
bool SaveBmp(CISImageEx& image, const CString& path) { return image.SaveFile(path, IS_TYPE_BMP) == 0; }
#endif

} // namespace

// Rebuilds m_textureChoices from the texture folder and returns the text to show for path: the
// path itself if that file exists, else a file of the same name found in the folder, case ignored,
// else "Missing: " and the lower-cased name. A path without a file name part gives an empty text.
CString CMultiControl::FillTextureChoices(const CString& path)
{
    const int cut = LastSeparator(path);
    const CString name = Lower(cut >= 0 ? path.Mid(cut + 1) : path);
    CString result = FileExists(path) ? path : CString();
    // Indices into the old list, such as a strip item's value, lose their meaning here;
    // SelectTextureChoice finds the row again by its label.
    m_textureChoices.clear();
    CString match;
    std::error_code ec;
    if (!m_sTexturesFolder.IsEmpty()) {
        // A folder that cannot be opened sets ec and leaves the list empty. An error while
        // stepping ends the scan but keeps the files found so far.
        fs::directory_iterator it(PathOf(m_sTexturesFolder), ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code kind;
            if (it->is_directory(kind))
                continue;
            const CString file = FromPath(it->path().filename());
            const CString lower = Lower(file);
            const CString type = lower.Right(4);
            if (std::none_of(std::begin(kTextureTypes), std::end(kTextureTypes),
                             [&](const char16_t* t) { return type == CString(t); }))
                continue;
            const CString full = FromPath(it->path());
            m_textureChoices.push_back(full);
            // Where the file system tells case apart, several files may match; the last one the
            // directory yields wins.
            if (lower == name)
                match = full;
        }
    }
    // The key drops the four-character type, so wood.bmp and wood.png in one folder compare equal
    // and the stable sort leaves them in directory order.
    auto key = [](const CString& p) { return Lower(p.Left(std::max(0, p.GetLength() - 4))); };
    std::stable_sort(m_textureChoices.begin(), m_textureChoices.end(),
                     [&](const CString& a, const CString& b) { return key(a) < key(b); });
    if (result.IsEmpty() && !match.IsEmpty())
        result = match;
    if (result.IsEmpty() && !name.IsEmpty())
        result = CString(u"Missing: ") + name;
    return result;
}

// Points a texture strip at the row whose path equals the item's label, case ignored, and scrolls
// it into view. Without a match the value and the scroll position stay as they are.
void CMultiControl::SelectTextureChoice(int index)
{
    if (!Valid(index))
        return;
    CMultiItem& item = m_items[index];
    const int rows = MultiCount(item.extra, 1000);
    const CString label = Lower(item.label);
    const int choices = static_cast<int>(m_textureChoices.size());
    for (int k = 0; k < choices; ++k) {
        if (Lower(m_textureChoices[static_cast<size_t>(k)]) != label)
            continue;
        item.value = k;
        // A row already in view does not move the strip. One outside is brought to the middle:
        // with 5 rows and k = 12 the first row becomes 12 - 2 = 10.
        if (k < m_nStripFirst || k > m_nStripFirst + rows - 1)
            m_nStripFirst = k - rows / 2;
        // Zero is applied last and wins when the choices do not fill the strip: 3 choices in 5
        // rows give an upper limit of -2, and the result is 0.
        m_nStripFirst = std::max(0, std::min(m_nStripFirst, choices - rows));
        return;
    }
}

// Names the thumbnail of an image. With textures in /art/My Wood and thumbnails in /tmp/t, the
// image /art/My Wood/oak.png gives /tmp/t/TMB_My_Wood_oak.png.tmb. The prefix follows
// m_sTexturesFolder and not the image's own folder, so a change of that folder changes the name.
CString CMultiControl::GetThumbnailFile(const CString& path) const
{
    CString prefix;
    if (!m_sTexturesFolder.IsEmpty()) {
        CString folder = m_sTexturesFolder;
        // Without this a folder written as "/art/wood/" would have an empty last part and the
        // prefix would lose its name.
        while (!folder.IsEmpty() && IsSeparator(folder[folder.GetLength() - 1]))
            folder = folder.Left(folder.GetLength() - 1);
        const int cut = LastSeparator(folder);
        prefix = (cut >= 0 ? folder.Mid(cut + 1) : folder) + u"\\";
        prefix.Trim();
        prefix.Replace(u"\\", u"_");
        prefix.Replace(u" ", u"_");
    }
    const int cut = LastSeparator(path);
    // A bare file name, or a file directly under the root where cut is 0, gets its thumbnail
    // beside it even when a thumbnail folder is set.
    if (cut > 0 && !m_sThumbnailFolder.IsEmpty()) {
        CString folder = m_sThumbnailFolder;
        if (!IsSeparator(folder[folder.GetLength() - 1]))
            folder += u"/";
        return folder + u"TMB_" + prefix + path.Mid(cut + 1) + u".tmb";
    }
    return path + u".tmb";
}

// Reduces the colour to its average and moves that halfway towards 132, 137, 150, which are also
// the upper limits. Black becomes 66, 68, 75; white is cut to 132, 137, 150.
void CMultiControl::DullPixel(BYTE& r, BYTE& g, BYTE& b)
{
    const int average = (r + g + b) / 3;
    r = static_cast<BYTE>(std::min((average + 132) / 2, 132));
    g = static_cast<BYTE>(std::min((average + 137) / 2, 137));
    b = static_cast<BYTE>(std::min((average + 150) / 2, 150));
}

// Draws one strip row from the stored thumbnail or, if that does not load, from the image itself,
// whose reduced copy is then stored. If neither can be used, only the file name appears.
void CMultiControl::DrawThumbnail(CDC* dc, const CRect& row, const CString& path, BOOL enabled)
{
    if (!dc)
        return;
    // The picture's box is c high and e wide: a row height of 45 gives 40 by 60.
    const int c = m_nTextureRowHeight - 5;
    const int e = static_cast<int>(1.5 * c);
    const CString thumbFile = GetThumbnailFile(path);
    CISImageEx image;
    bool have = FileExists(thumbFile) && LoadImage(image, thumbFile, true);
    if (!have && FileExists(path) && LoadImage(image, path, false) && Width(image) > 0 && c > 0) {
        // Scales the image to cover the box and crops the rest. With a box 60 wide and 40 high, an
        // image 100 wide and 200 high has a = 2: full height would make it only 20 wide, so it
        // becomes 60 by 120 and is cropped to 60 by 40.
        const double a = static_cast<double>(Height(image)) / Width(image);
        int tw = static_cast<int>(c / a), th = c;
        if (tw < e) {
            tw = e;
            th = static_cast<int>(e * a);
        }
        bool ok = true;
        if (tw != Width(image) || th != Height(image))
            ok = ResizeTo(image, std::max(1, tw), std::max(1, th));
        ok = ok && CropTo(image, std::min(e, Width(image)), std::min(c, Height(image)));
        if (ok) {
            // The result is ignored on purpose of drawing: the picture in memory is still shown,
            // and without a stored file the next paint builds it again.
            SaveBmp(image, thumbFile);
            have = true;
        }
    }
    if (have && Pixels(image) && c > 0) {
        // A stored thumbnail may date from a larger row height; cropping keeps it inside this row.
        if (Width(image) > e || Height(image) > c)
            CropTo(image, std::min(e, Width(image)), std::min(c, Height(image)));
        const int w = Width(image), h = Height(image);
        std::vector<uint32_t> words(static_cast<size_t>(w) * static_cast<size_t>(h));
        const BYTE* p = Pixels(image);
        for (size_t k = 0; k < words.size(); ++k, p += 3) {
            BYTE r = p[0], g = p[1], b = p[2];
            if (!enabled)
                DullPixel(r, g, b);
            words[k] = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height marks the rows as running from top to bottom, the order in which words
        // was filled.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc->GetSafeHdc(), row.left + 1, row.top + 1, static_cast<DWORD>(w), static_cast<DWORD>(h), 0,
                          0, 0, static_cast<UINT>(h), words.data(), &info, DIB_RGB_COLORS);
    }
    CString name = path.Mid(LastSeparator(path) + 1);
    const int dot = name.ReverseFind(u'.');
    // A name that begins with its only dot is kept whole.
    if (dot > 0)
        name = name.Left(dot);
    CRect text(row.left + e + 5, row.top, row.right, row.bottom - 2);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(u" " + name + u" ", &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SetBkMode(oldMode);
}

namespace {

struct FontCollector {
    std::vector<CString> names;
};

// Called by EnumFontFamiliesEx for each font it reports; a family name is collected once, case
// ignored. Zero would stop the enumeration, so skipped fonts return 1 as well.
int CALLBACK CollectFont(const LOGFONT* font, const TEXTMETRIC*, DWORD type, LPARAM data)
{
    auto* collector = reinterpret_cast<FontCollector*>(data);
    CString name(font->lfFaceName);
    // Windows marks the vertical variants of East Asian fonts with a leading "@"; without it they
    // fall together with their family.
    name.Remove(u'@');
    const CString lower = Lower(name);
    for (const CString& known : collector->names)
        if (Lower(known) == lower)
            return 1;
    if (type == DEVICE_FONTTYPE || type == TRUETYPE_FONTTYPE)
        collector->names.push_back(name);
    return 1;
}

} // namespace

// Leaves "Default" at index 0 and the installed families after it. The list is thus not empty
// afterwards, which PressItem uses to build it only on first need.
void CMultiControl::BuildFontList()
{
    FontCollector collector;
    HDC hdc = ::GetDC(nullptr);
    LOGFONT filter{};
    filter.lfCharSet = DEFAULT_CHARSET;
    filter.lfPitchAndFamily = 0x20;
    if (hdc) {
        EnumFontFamiliesEx(hdc, &filter, CollectFont, reinterpret_cast<LPARAM>(&collector), 0);
        ::ReleaseDC(nullptr, hdc);
    }
    std::vector<CString>& names = collector.names;
    // By UTF-16 code units.
    std::stable_sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
        // The order tells case apart, so "Zapf" comes before "arial".
        return std::u16string(static_cast<LPCTSTR>(a)) < std::u16string(static_cast<LPCTSTR>(b));
    });
    if (names.size() < 2)
        names.clear();
    names.insert(names.begin(), CString(u"Default"));
    m_fontNames = std::move(names);
}

// Mode 10 picks a program, other modes an image. The path goes to the label of m_nCurrentItem, so
// the caller must keep that set until this returns, and index receives the value -1 for mode 100,
// otherwise 1. Cancelling changes nothing.
void CMultiControl::PickImageFile(int mode, int index)
{
    const bool program = mode == 10;
    // Programs on this system carry no extension: the filter lists every file
    // that may be run.
    CFileDialog dialog(TRUE, program ? u"*.exe" : u"*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd", nullptr,
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       program ? u"Application|*||"
                               : u"All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD|PNG "
                                 u"Files (*.PNG)|*.PNG|JPEG Files (*.JPG)|*.JPG|All files (*.*)|*.*||",
                       this);
    dialog.m_ofn.lpstrTitle = u"Load image file";
    if (!program && !m_sTexturesFolder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = m_sTexturesFolder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString chosen = dialog.GetPathName();
    if (!program) {
        const CString thumb = GetThumbnailFile(chosen);
        std::error_code ec;
        // Without its thumbnail the chosen image is read afresh by DrawThumbnail. A removal that
        // fails is passed over.
        fs::remove(PathOf(thumb), ec);
        if (mode != 100)
            m_sTexturesFolder = FromPath(PathOf(chosen).parent_path());
    }
    if (Valid(m_nCurrentItem))
        m_items[m_nCurrentItem].label = chosen;
    if (Valid(index))
        m_items[index].value = mode == 100 ? -1 : 1;
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
