// The effect-engine wrapper: each member is one export of the engine.

#include "effects/NodfxProcess.h"

#include "effects/TorvaneImports.h"

#include <string>

namespace {

// The engine takes texts as wchar_t, which holds whole code points here.
std::wstring ToWide(const CString& text)
{
    // A code point above U+FFFF takes two units in the source. A high half followed by a low half
    // is joined into one; a half without its partner is copied as it stands, so no text is
    // rejected. The result never has more characters than there are units, which makes the reserve
    // sufficient.
    const std::u16string& units = text.Str();
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step
            // of i skips the low half, which would otherwise be put out a second time.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        out += wchar_t(c);
    }
    return out;
}

} // namespace

CNodfxProcess::CNodfxProcess()
{
    Torvane().ReInitGraph();
}

CNodfxProcess::~CNodfxProcess()
{
    const TorvaneImports& engine = Torvane();
    engine.CleanMemory();
    // The shutdown comes after CleanMemory and only for an engine that reports a static imaging
    // kit.
    if (engine.IsIS6Static()) engine.DeInitializeIS6();
}

int CNodfxProcess::LoadNodfx(const CString& path)
{
    std::wstring buffer = ToWide(path);
    const int loaded = Torvane().LoadNodfx(buffer.c_str());
    // After a failed load the stored path still names the last file that did load.
    if (loaded) m_loadedPath = path;
    return loaded;
}

CString CNodfxProcess::FileNameFromPath(const CString& path)
{
    const int slash = path.ReverseFind(u'\\');
    // A text ending in a backslash gives an empty name. Forward slashes do not count as
    // separators.
    return slash < 0 ? path : path.Mid(slash + 1);
}

void CNodfxProcess::SetMessages(unsigned done, unsigned aborted, unsigned progress)
{
    Torvane().SetMessages(done, aborted, progress);
}

void CNodfxProcess::CreateMultiControl(CWnd* parent, const RECT& rect, COLORREF background)
{
    // The panel exports may be null; each panel method tests its own first and then does nothing.
    if (Torvane().CreateMultiControl) Torvane().CreateMultiControl(parent, rect, background);
}

void CNodfxProcess::SetMultiControlLabelColor(COLORREF color1, COLORREF color2)
{
    if (Torvane().SetMultiControlLabelColor) Torvane().SetMultiControlLabelColor(color1, color2);
}

void CNodfxProcess::UpdateMultiControl(int flag, CWnd* wnd)
{
    if (Torvane().UpdateMultiControl) Torvane().UpdateMultiControl(flag, wnd);
}

void CNodfxProcess::MultiControlLock(int flag)
{
    if (Torvane().MultiControlLock) Torvane().MultiControlLock(flag);
}

int CNodfxProcess::ProcessQuickImageNoMT(BYTE* bits, int width, int height, CWnd* notify, int mainWidth,
                                         int mainHeight, double scale)
{
    return Torvane().ProcessQuickImageNoMT(bits, width, height, notify, mainWidth, mainHeight, scale);
}

int CNodfxProcess::ProcessFullImage(BYTE* bits, int width, int height, CWnd* notify)
{
    return Torvane().ProcessFullImage(bits, width, height, notify);
}

int CNodfxProcess::IsRunning()
{
    return Torvane().IsRunning();
}

int CNodfxProcess::IsFinalImage()
{
    return Torvane().IsFinalImage();
}

void CNodfxProcess::Abort(int wait)
{
    Torvane().Abort(wait);
}

void CNodfxProcess::GetOutputSize(int& width, int& height)
{
    // Cleared first, so the caller gets 0 by 0 when the engine leaves the references untouched.
    width = 0;
    height = 0;
    Torvane().GetOutputSize(width, height);
}

int CNodfxProcess::GetOutputBuffer(BYTE* dst, int width, int height)
{
    return Torvane().GetOutputBuffer(dst, width, height);
}

CString CNodfxProcess::GetVersionText()
{
    // The engine counts its version in hundredths: 200 becomes 2.0 and is printed as 2.00.
    const float version = float(Torvane().GetVersion() / 100.0);
    CString text;
    text.Format(u"Version %.2f", double(version));
    if (Torvane().IsIS6Static()) text += u"S";
    return text;
}
