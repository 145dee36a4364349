// The plain-file writers: a CSS sprite sheet with the page that plays it, and
// a numbered JPEG sequence.

#include "animation/AnimExportServices.h"
#include "animation/AnimExportWriter.h"
#include "animation/AnimFrameRenderer.h"
#include "animation/FormatFileSize.h"
#include "animation/LibraryPaths.h"
#include "animation/UserDiffData.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/ReplacementFile.h"
#include "raster/ISImageEx.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Bounds the buffer ReadTemplate allocates: a file of exactly 1048576 bytes is still read, one
// byte more is refused.
constexpr int64_t kMaxTemplateBytes = 1 << 20;
// The sheet is a JPEG file: no side may pass the format's limit.
constexpr int64_t kMaxSheetSide = 65500;

// Goes through the source once, character by character, so the ampersand that begins a replacement
// is not itself escaped again.
CString HtmlEscaped(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (text[i]) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&#39;"; break;
        default: out += text[i];
        }
    }
    return out;
}

// Takes 64 bits because the sheet's total width is an int64_t.
CString Number(int64_t value)
{
    return CString::FromUtf8(std::to_string(value));
}

} // namespace

CString TemplateText(const std::string& bytes)
{
    // compare looks at no more bytes than there are, so a text shorter than three bytes, even an
    // empty one, counts as unmarked and is kept whole.
    const bool marked = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    return CString::FromUtf8(std::string_view(bytes).substr(marked ? 3 : 0));
}

// The two names come from the path the user chose and may hold characters that mean something in
// HTML; the other five values are numbers and go in as they are.
CString FillSpritePage(const CString& page, const CSpritePageValues& values)
{
    CString duration;
    // Tenths become seconds with one decimal: 33 is written as 3.3.
    duration.Format(u"%0.1f", double(values.durationTenths) / 10.0);
    CString text = page;
    text.Replace(u"##FRAMEW##", Number(values.frameWidth));
    text.Replace(u"##FRAMEH##", Number(values.frameHeight));
    text.Replace(u"##IMAGENAME##", HtmlEscaped(values.imageName));
    text.Replace(u"##TOTALW##", Number(values.totalWidth));
    text.Replace(u"##ANIMATIONNAME##", HtmlEscaped(values.animationName));
    text.Replace(u"##DURATION##", duration);
    text.Replace(u"##STEPS##", Number(values.steps));
    return text;
}

CString CAnimExportWriter::AnimationName(const CString& pagePath)
{
    const int separator = std::max(pagePath.ReverseFind(u'/'), pagePath.ReverseFind(u'\\'));
    // A separator at position 0 counts as no folder too, so both "walk.html" and "/walk.html" give
    // "my". With a folder, "C:\out\my walk.v2.html" gives "my-walkv2".
    if (separator < 1) return CString(u"my");
    CString name = RemoveExtension(GetPathFileName(pagePath));
    name.Replace(u' ', u'-');
    name.Remove(u'.');
    return name;
}

int CAnimExportWriter::ReadTemplate(CString& text, const CString& name)
{
    const CString path = CUserDiffData(u"Vistrel5", u"Animation").FindFile(name);
    if (path.IsEmpty() || !FileExists(path)) return 0;
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    if (!in) return 0;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 when the size cannot be found, which must not reach the size_t conversion
    // below. A size of 0 passes and yields an empty text with result 1.
    if (size < 0 || size > kMaxTemplateBytes) return 0;
    std::string bytes(size_t(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return 0;
    text = TemplateText(bytes);
    return 1;
}

int CAnimExportWriter::WriteTextFile(const CString& path, const CString& text)
{
    CReplacementFile file(path.ToUtf8());
    FILE* stream = file.Open();
    if (!stream) return 0;
    const std::string bytes = text.ToUtf8();
    // A short write returns before Commit, so 1 is reported only when all bytes were accepted and
    // Commit succeeded. An empty text skips fwrite and is still committed.
    if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) return 0;
    return file.Commit() ? 1 : 0;
}

void CAnimExportWriter::ExportJpgSequence()
{
    CString path;
    if (!AskOutputFile(u"JPG Sequence (*.jpg)|*.jpg||", u"jpg", u"Export JPG Sequence Animation", path)) return;
    if (!TakePreviewFrames()) return;
    m_host.ClearStopRequest();
    const CStringArray& list = m_frames.previewJpegs;
    const CString base = RemoveExtension(path);

    m_host.SetProgressRange(int(list.GetSize()));
    CAnimTimeBase timeBase(m_settings, int(list.GetSize()));
    // Forgets the size of an earlier export; the first frame that loads here sets the size for all
    // the files.
    m_outputSize = CSize();
    int k = 0, written = 0;
    WalkFrames(list, timeBase, [&](Prepared& frame) {
        ++k; // a frame that does not load keeps its number
        if (frame.loaded) {
            CString name;
            // Choosing walk.jpg gives walk000001.jpg, walk000002.jpg and so on; when the second
            // frame does not load, walk000002.jpg is not written and the next file is still
            // walk000003.jpg.
            name.Format(u"%s%06d.jpg", static_cast<LPCTSTR>(base), k);
            const UINT code = frame.picture->SaveFile(name, IS_TYPE_JPEG);
            if (code != IS_ERR_OK) {
                ReportWriteError(name, code);
                return false;
            }
            ++written;
            m_host.ShowPreview(*frame.picture, 0);
        }
        // The bar runs over the rendered frames, not the files written, because the time base may
        // skip or repeat rendered frames.
        m_host.SetProgressPos(frame.before.Index());
        m_host.PumpMessages();
        return !m_host.IsStopRequested();
    });
    m_host.SetProgressPos(0);
    CString info;
    info.Format(u"Exported %d JPG files", written);
    m_host.SetInfoText(info);
}

void CAnimExportWriter::ExportCssSprite()
{
    CString pagePath;
    if (!AskOutputFile(u"CSS Animation (*.html+jpg)|*.html||", u"html", u"Export HTML Animation", pagePath)) return;
    if (!TakePreviewFrames()) return;
    m_host.ClearStopRequest();
    const CStringArray& list = m_frames.previewJpegs;
    const int count = int(list.GetSize());
    // Truncated to tenths, exactly.
    const int documentFps = std::max(m_settings.documentFps, 1);
    // Multiplied before the integer division to keep the tenths: 100 frames at 30 per second give
    // 1000 / 30 = 33, that is 3.3 seconds.
    const int64_t durationTenths = int64_t(count) * 10 / documentFps;
    const CString sheetPath = RemoveExtension(pagePath) + u".jpg";
    m_host.SetCaption(CString());
    m_host.SetProgressRange(count);

    CAnimTimeBase timeBase(m_settings, count);
    // Counted before the walk moves the time base, since the sheet has to be allocated at its full
    // width first.
    const int cells = timeBase.CountCells();

    CISImageEx first;
    // Loaded just for its size, which becomes the cell size when no resize applies. Unlike a later
    // frame that fails, this one ends the export.
    if (LoadExportFrame(list[0], first) != IS_ERR_OK) {
        AfxMessageBox(u"Error reading frame from temporary disk", MB_OK);
        return;
    }
    CSize cell = first.GetSize();
    if (m_settings.resize && m_settings.newWidth > 0 && m_settings.newHeight > 0)
        cell = CSize(m_settings.newWidth, m_settings.newHeight);
    first.FreeImage();

    // Widened to 64 bits before multiplying, so the limit is tested on the true width: 100 cells
    // of 640 make 64000 and pass, 120 make 76800 and are refused before the cast to UINT.
    const int64_t sheetWidth = int64_t(cell.cx) * cells;
    CISImageEx sheet;
    if (sheetWidth > kMaxSheetSide || cell.cy > kMaxSheetSide ||
        sheet.Create(UINT(sheetWidth), UINT(cell.cy), 24) != IS_ERR_OK) {
        AfxMessageBox(u"The Sprite is too big - memory error", MB_OK);
        return;
    }
    // Cells that get no frame are black, never stale memory.
    std::memset(sheet.GetBits(), 0, sheet.ByteCount());

    // Set before the walk, so every loaded frame is brought to the cell size and fits its place in
    // the sheet.
    m_outputSize = cell;
    int j = 0;
    WalkFrames(list, timeBase, [&](Prepared& frame) {
        if (frame.loaded) {
            sheet.PasteTile(*frame.picture, j);
            m_host.ShowPreview(*frame.picture, 0);
        }
        // Counts a frame that did not load as well: its cell stays black and the later frames keep
        // their places.
        ++j;
        m_host.SetProgressPos(frame.before.Index());
        m_host.PumpMessages();
        return !m_host.IsStopRequested();
    });

    const UINT saved = sheet.SaveFile(sheetPath, IS_TYPE_JPEG);
    m_host.SetProgressPos(0);
    if (saved != IS_ERR_OK) {
        ReportWriteError(sheetPath, saved);
        return;
    }
    CString info;
    info.Format(u"Exported HTML + JPG (%s)", static_cast<LPCTSTR>(FormatFileSize(GetFileSizeOf(sheetPath))));
    m_host.SetInfoText(info);

    CString page;
    // The sheet is already saved by now and stays on disk when the page cannot be made.
    if (!ReadTemplate(page, u"template.html")) {
        AfxMessageBox(u"Can't read html template file: template.html", MB_OK);
        return;
    }
    CSpritePageValues values;
    values.frameWidth = cell.cx;
    values.frameHeight = cell.cy;
    values.imageName = GetPathFileName(sheetPath);
    values.totalWidth = sheetWidth;
    values.animationName = AnimationName(pagePath);
    values.durationTenths = durationTenths;
    values.steps = j - 1;
    page = FillSpritePage(page, values);
    if (!WriteTextFile(pagePath, page)) ReportWriteError(pagePath, 0);
}
