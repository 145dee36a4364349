/*
 * One node saves its input as an extra file, one hands DPI and format settings to the master, and
 * one shrinks a picture whose compared side exceeds a limit. The writer saves on full-size runs,
 * which SetViewContext detects before Process builds a path and writes; a failed save shows in
 * m_state, not in the return value. The DPI node passes its values on when it is applied or
 * edited, and its Process merely copies the picture. The resizer stores the last input size in
 * Process for its button to use later.
 */
#include "engine/nodes/GraphWriteFile.h"

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/UserData.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/NodeResize.h"

#include <algorithm>

namespace torvane {

namespace {

// Pads to at least four digits: 7 becomes 0007, while 12345 keeps all five.
CString FourDigits(int n)
{
    CString text;
    text.Format(u"%04d", n);
    return text;
}

bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

} // namespace

// Write File ---------------------------------------------------------------------------------

CGraphWriteFile::CGraphWriteFile()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Write a secondary file with alternative name. Good for example for Thumbnails when you combine it "
                    u"with Scale tool.";
    AddParameter(u"File Name", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Name", 0, 0, 1, kParamOnOff, 3);
    AddParameter(u"MyFile", 0, 0, 1, kParamEdit, 0);
    AddParameter(u"Suffix", 1, 0, 1, kParamOnOff, 5);
    AddParameter(u"_thumb", 0, 0, 1, kParamEdit, 0);
    AddParameter(u"Add Number", 1, 0, 1, kParamOnOff, 7);
    AddParameter(u"Start Number", 1, 0, 4000, kParamInteger, 0);
    AddParameter(u"This works only during final Export. The file will be written to the folder where you save the Full "
                 u"Output",
                 0, 0, 1, kParamInfoText, 0);
}

int CGraphWriteFile::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left,
                                    double top, double right, double bottom, double scale)
{
    if (!CGraphViewNode::SetViewContext(fullWidth, fullHeight, imageWidth, imageHeight, left, top, right, bottom,
                                        scale))
        return 0;
    // Reached only when the base accepted the sizes; a rejected call leaves the earlier flag in
    // place.
    m_fullSizeRun = fullWidth == imageWidth && fullHeight == imageHeight ? 1 : 0;
    return 1;
}

// Dropping separators and dots keeps typed text from changing the folder or the extension: "a/b.c"
// becomes "abc". Spaces and underscores stay, and the result may be empty.
CString CGraphWriteFile::CleanName(const CString& text)
{
    static const std::u16string kRemoved = u"#%;/\\\"'><.?:,&*|[]()-+=@";
    std::u16string cleaned;
    for (char16_t c : text.Str())
        if (kRemoved.find(c) == std::u16string::npos)
            cleaned += c;
    return CString(cleaned.c_str());
}

// Builds a name in the folder of the main output, with the same extension. For "/out/pic.jpg",
// suffix "_thumb" and number 1 it gives "/out/pic_thumb0001.jpg". It is not const because it also
// advances the start number, so call it once per file.
CString CGraphWriteFile::PathBeside(const CString& outputPath)
{
    const std::u16string& path = outputPath.Str();
    const size_t dot = path.rfind(u'.');
    const std::u16string extension = dot == std::u16string::npos ? std::u16string() : path.substr(dot + 1);
    const std::u16string stem = dot == std::u16string::npos ? path : path.substr(0, dot);
    // Ends just past the last separator, or at 0 when there is none, which leaves the folder part
    // empty.
    size_t slash = stem.size();
    while (slash > 0 && !IsSeparator(stem[slash - 1]))
        --slash;
    CString result(stem.substr(0, slash).c_str());
    const bool nameOn = IsParamOn(kNameOn) != 0;
    const bool suffixOn = IsParamOn(kSuffixOn) != 0;
    const bool numberOn = IsParamOn(kNumberOn) != 0;
    // Typed text is cleaned, but a stem taken from the output path is used as it stands.
    result += nameOn ? CleanName(GetParamText(kName)) : CString(stem.substr(slash).c_str());
    if (suffixOn)
        result += CleanName(GetParamText(kSuffix));
    if (numberOn) {
        const int n = static_cast<int>(GetParamValue(kStart));
        result += FourDigits(n);
        // The number advances before the file is saved, so a failed save uses one up too.
        SetParamValue(kStart, n + 1);
    } else if (!nameOn && !suffixOn) {
        // With name, suffix and number all off, the path would equal the main output's own, so the
        // node's id sets it apart: node 12 adds "_ID12".
        CString id;
        id.Format(u"_ID%d", m_id);
        result += id;
    }
    return result + u"." + CString(extension.c_str());
}

// Used when the master has no output path. Unlike PathBeside it does not advance the start number,
// so repeated runs with unchanged settings produce the same path.
CString CGraphWriteFile::PathInDocuments(const CString& documents) const
{
    CString name;
    if (IsParamOn(kNameOn))
        name += CleanName(GetParamText(kName));
    if (IsParamOn(kSuffixOn))
        name += CleanName(GetParamText(kSuffix));
    if (IsParamOn(kNumberOn))
        name += FourDigits(static_cast<int>(GetParamValue(kStart)));
    // The switches may all be off, or the cleaned texts empty; the file still needs a name.
    if (name.IsEmpty())
        name = u"temp";
    CString folder = documents;
    // The empty test must come first, since back() is undefined on an empty string.
    if (folder.IsEmpty() || !IsSeparator(folder.Str().back()))
        folder += u"/";
    return folder + name + u".png";
}

int CGraphWriteFile::Process(const CQuickBitmap* in)
{
    // The input is checked but not copied, as this node only reads it.
    if (!CheckInput(in))
        return 0;
    // Runs on a part or a reduced size return success here without writing anything.
    if (!m_fullSizeRun || !m_master)
        return 1;
    if (!m_master->m_outputPath.IsEmpty()) {
        const CString path = PathBeside(m_master->m_outputPath);
        CISImageEx image;
        // result carries the first failure down to m_state: if Create fails, the conversion and
        // the save are skipped.
        int result = image.Create(in->GetWidth(), in->GetHeight(), 24);
        if (result == CISImageEx::resultOk) {
            in->ToRGB24(image.GetPixels(), in->GetWidth(), in->GetHeight());
            image.m_writeResX = image.m_writeResY = m_master->m_outputDpi;
            image.m_writeResUnit = 2;
            image.m_jpegQuality = 92;
            result = image.SaveFile(path, CISImageEx::typeUnknown);
        }
        // A failed write marks the node, yet Process still returns 1, as it does for a successful
        // one.
        m_state = result == CISImageEx::resultOk ? 0 : 1;
        return 1;
    }
    const CString path = PathInDocuments(CUserData(u"Torvane", 0).GetDocumentsFolder());
    m_state = CISImageEx::SaveBGRAAsPNG(path, in->GetBits(), in->GetWidth(), in->GetHeight()) ? 0 : 1;
    return 1;
}

// The typed name and suffix texts are kept; only the switches and the number go back.
void CGraphWriteFile::ResetParams()
{
    SetParamValue(kNameOn, 0);
    SetParamValue(kSuffixOn, 1);
    SetParamValue(kNumberOn, 1);
    SetParamValue(kStart, 1);
}

// Set DPI --------------------------------------------------------------------------------------

CGraphSetDPI::CGraphSetDPI()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Sets DPI during final writing";
    // The bypass it lives in is the evaluation's business: the workspace shows the node.
    m_settingShown = 1;
    AddParameter(u"DPI", 300, 0, 4000, kParamInteger, 0);
    AddParameter(u"Copy DPI From Input Image", 0, 0, 1, kParamOnOff, -1);
    AddParameter(u"Set Default Format", 0, 0, 2, kParamLabel, 0);
    AddParameter(u"JPG|PNG|PNG 32 bit|BMP", 0, 0, 3, kParamSelector, 0);
    AddParameter(u"Preselect this format in Export Full Size, Save Dialog", 0, 0, 2, kParamInfoText, 0);
}

// Sends all three settings together, so the master receives a matching set whichever one changed.
// Without a master it does nothing.
void CGraphSetDPI::HandOver()
{
    if (m_master)
        m_master->SetOutputDPI(static_cast<int>(GetParamValue(kDpi)), IsParamOn(kCopyDpi),
                               static_cast<int>(GetParamValue(kFormat)));
}

void CGraphSetDPI::ApplySetting()
{
    HandOver();
    // An input id of 0 marks the node's state, although the settings have already been handed
    // over.
    if (GetInputId(0) == 0)
        m_state = 1;
}

int CGraphSetDPI::Process(const CQuickBitmap* in)
{
    return CopyInput(in);
}

void CGraphSetDPI::ResetParams()
{
    SetParamValue(kDpi, 300);
}

// The index is ignored because HandOver sends every setting.
int CGraphSetDPI::OnParamChanged(int)
{
    HandOver();
    return 0;
}

int CGraphSetDPI::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left,
                                 double top, double right, double bottom, double scale)
{
    if (!CGraphViewNode::SetViewContext(fullWidth, fullHeight, imageWidth, imageHeight, left, top, right, bottom,
                                        scale))
        return 0;
    // Set again on each accepted context, so clearing the bypass elsewhere lasts only until the
    // next such call.
    m_bypass = 1;
    return 1;
}

// Scale If ------------------------------------------------------------------------------------

CGraphScaleIf::CGraphScaleIf()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Scale image if it is bigger than predefined value";
    m_keywords = u"resize";
    AddParameter(u"Scale Image If", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Larger Size|Smaller Size", 0, 0, 1, kParamSelector, 0);
    AddParameter(u"Is Bigger than", 1080, 0, 4000, kParamInteger, 0);
    AddParameter(kResizeFilterItems, 0, 0, 17, kParamDropDown, 0);
    AddParameter(u"Set Current Preview Size", 0, 0, 1, kParamButton, 0);
    AddParameter(u"Correlate Effects in Preview", 1, 0, 1, kParamOnOff, 0);
}

int CGraphScaleIf::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int w = in->GetWidth();
    const int h = in->GetHeight();
    // Stored ahead of the early return below, so the button also knows the size of pictures that
    // were not scaled.
    m_lastWidth = w;
    m_lastHeight = h;
    const bool smaller = static_cast<int>(GetParamValue(kSide)) == 1;
    const int compared = smaller ? std::min(w, h) : std::max(w, h);
    const int limit = static_cast<int>(GetParamValue(kLimit));
    // A picture at or under the limit keeps its size, so this node never enlarges.
    if (limit >= compared)
        return 1;
    const double aspect = static_cast<double>(w) / h;
    // The compared side gets the limit and the other follows the aspect, with fractions dropped.
    // In Larger mode with limit 1080, 1920 x 1080 becomes 1080 x 607. In Smaller mode with limit
    // 250, 1000 x 500 becomes 500 x 250. A square takes the false branch, where both sides equal
    // the limit.
    const bool widthCompared = smaller ? w < h : h < w;
    const int newWidth = widthCompared ? limit : static_cast<int>(limit * aspect);
    const int newHeight = widthCompared ? static_cast<int>(limit / aspect) : limit;
    ResizeBitmapWithFilter(this, &m_output, newWidth, newHeight, KitFilterForItem(static_cast<int>(GetParamValue(kFilter))));
    return 1;
}

void CGraphScaleIf::ResetParams()
{
    SetParamValue(kSide, 0);
    SetParamValue(kLimit, 500);
}

int CGraphScaleIf::OnButton(int index, int)
{
    if (index == kSetPreview) {
        const bool smaller = static_cast<int>(GetParamValue(kSide)) == 1;
        // Takes the side that Process would compare, so another run on a picture of that size
        // leaves it unscaled.
        SetParamValue(kLimit, smaller ? std::min(m_lastWidth, m_lastHeight) : std::max(m_lastWidth, m_lastHeight));
    }
    return 1;
}

} // namespace torvane
