// Resolving LOGFONT records to installed faces through Qt and fontconfig.

#include "platform/gdi/GdiFonts.h"

#include "platform/gdi/GdiRaster.h"
#include "platform/gdi/GuiApplication.h"

#include <QFontMetricsF>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vsgdi {

namespace {

// Turns a LOGFONT and a scale into a ready Qt font with its measurements, and caches the result.
// ContextFont picks the font of a device context and calls ResolveFont, which looks in the cache
// and on a miss has Resolve build the font: BaseFont chooses families and style, then size and
// stretch are set and the metrics read. FamilyFor maps requested face names to installed ones
// through the table below. The cache is shared by all threads under one mutex, and a GUI
// application must exist before a font is built.
struct Substitute {
    const char* face;    // as stored documents and dialogs name it
    const char* family;  // installed, metric-compatible where one exists
};

// Faces the program and its files name, with the installed faces that keep
// their metrics (Liberation) or at least their look.
const Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Helvetica", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Segoe UI", "Liberation Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"System", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Consolas", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
};

// The length is bounded by the array, so a name that fills it without a terminator is still read
// correctly.
QString FaceOf(const LOGFONT& lf)
{
    size_t n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
    return QString::fromUtf16(lf.lfFaceName, static_cast<qsizetype>(n));
}

// Measuring the face at a large size keeps rounding small when the ratio of cell to em height is
// worked out.
constexpr int kReferenceSize = 1000;

QFont BaseFont(const LOGFONT& lf)
{
    QFont font;
    const QString family = FamilyFor(lf);
    const QString face = FaceOf(lf);
    // The substitute comes first and the requested face second, so Arial gives Liberation Sans,
    // then Arial. Without a substitution the list holds one name.
    font.setFamilies(face.isEmpty() || face == family ? QStringList{family} : QStringList{family, face});
    // The high four bits hold the family class and the low two the pitch, so they are tested
    // separately.
    const BYTE kind = lf.lfPitchAndFamily & 0xF0;
    if ((lf.lfPitchAndFamily & 0x3) == FIXED_PITCH || kind == FF_MODERN) {
        font.setStyleHint(QFont::Monospace);
    } else if (kind == FF_ROMAN) {
        font.setStyleHint(QFont::Serif);
    } else {
        font.setStyleHint(QFont::SansSerif);
    }
    // Zero or less means no preference and becomes normal weight; other values are limited to
    // 1..1000.
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<LONG>(lf.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    // Stored layouts were measured without kerning or hinting.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The order matters: the pixel size must be set before the natural width is measured, and the
// stretch before the final metrics are read.
std::shared_ptr<ResolvedFont> Resolve(const LOGFONT& lf, double scale)
{
    auto r = std::make_shared<ResolvedFont>();
    QFont font = BaseFont(lf);
    // Negative heights give the character (em) height, positive heights the
    // cell height, which the face's ascent and descent divide.
    const double height = std::abs(lf.lfHeight) * scale;
    int em;
    if (lf.lfHeight < 0) {
        em = static_cast<int>(std::lround(height));
    } else {
        font.setPixelSize(kReferenceSize);
        const QFontMetricsF ref(font);
        const double cell = lf.lfHeight == 0 ? 16.0 : height;
        // Scales the em so that ascent plus descent fill the cell: if they measure 1150 at the
        // reference size, a cell of 23 gives 23 * 1000 / 1150 = 20.
        em = static_cast<int>(std::lround(cell * kReferenceSize / std::max(1.0, ref.ascent() + ref.descent())));
    }
    // Small heights can round to 0, which is not a valid pixel size.
    em = std::clamp(em, 1, 10000);
    font.setPixelSize(em);
    if (lf.lfWidth != 0) {
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0) {
            const double wanted = std::abs(lf.lfWidth) * scale;
            // The stretch is a percentage of the natural width: a wanted average of 8 against a
            // natural 10 gives 80.
            font.setStretch(std::clamp(static_cast<int>(std::lround(100 * wanted / natural)), 1, 4000));
        }
    }
    const QFontMetricsF m(font);
    r->font = font;
    r->em = em;
    // The small allowance keeps floating-point noise from adding a pixel: 18.0000001 stays 18,
    // while 18.2 becomes 19.
    r->ascent = static_cast<int>(std::ceil(m.ascent() - 1e-6));
    r->descent = static_cast<int>(std::ceil(m.descent() - 1e-6));
    r->externalLeading = std::max(0, static_cast<int>(std::lround(m.leading())));
    r->aveCharWidth = static_cast<int>(std::lround(m.averageCharWidth()));
    r->maxCharWidth = static_cast<int>(std::lround(m.maxWidth()));
    // Escapement is in tenths of a degree, so 900 becomes 90.0.
    r->angle = lf.lfEscapement / 10.0;
    r->antialias = lf.lfQuality != NONANTIALIASED_QUALITY;
    // Underline and strikeout are recorded here with their positions but not set on the Qt font,
    // so drawing text with it does not add the lines.
    r->underline = lf.lfUnderline != 0;
    r->strikeOut = lf.lfStrikeOut != 0;
    r->underlinePos = m.underlinePos();
    r->strikeOutPos = m.strikeOutPos();
    r->lineWidth = std::max(1.0, m.lineWidth());
    return r;
}

}  // namespace

QString FamilyFor(const LOGFONT& lf)
{
    const QString face = FaceOf(lf);
    for (const Substitute& s : kSubstitutes) {
        // The whole name must match, ignoring case, so Arial Narrow is not taken for Arial. Names
        // not in the table are returned as they are, and pitch and family class decide only when
        // the name is empty.
        if (face.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0) return QString::fromLatin1(s.family);
    }
    if (!face.isEmpty()) return face;
    const BYTE kind = lf.lfPitchAndFamily & 0xF0;
    if ((lf.lfPitchAndFamily & 0x3) == FIXED_PITCH || kind == FF_MODERN) return QStringLiteral("Liberation Mono");
    if (kind == FF_ROMAN) return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

namespace {
std::mutex g_cacheLock;
std::map<std::string, FontRef> g_cache;
}  // namespace

// Only the cache's references go; a FontRef that a caller still holds stays usable.
void ForgetResolvedFonts()
{
    std::lock_guard<std::mutex> guard(g_cacheLock);
    g_cache.clear();
}

FontRef ResolveFont(const LOGFONT& lf, double scale)
{
    if (!VsEnsureGuiApplication()) return nullptr;
    std::mutex& lock = g_cacheLock;
    std::map<std::string, FontRef>& cache = g_cache;
    // The key is the raw bytes of the record and the scale. Records that differ only after the
    // face name's terminator get separate entries, which costs a repeat but never gives a wrong
    // font.
    std::string key(reinterpret_cast<const char*>(&lf), sizeof(lf));
    key.append(reinterpret_cast<const char*>(&scale), sizeof(scale));
    // Held while the font is built, so two threads do not resolve the same one twice. Nothing
    // called by Resolve may take this lock again.
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Zooming views ask for many sizes; the cache starts over when it grows.
    if (cache.size() >= 512) cache.clear();
    FontRef font = Resolve(lf, scale);
    cache.emplace(key, font);
    return font;
}

FontRef ContextFont(const DcObj& dc)
{
    const FontObj* f = dc.state.font ? dc.state.font : static_cast<FontObj*>(Stock(SYSTEM_FONT));
    // The vertical scale is negative when the axis points up, but a font size needs its magnitude.
    // The result is null when no GUI application can be set up.
    return ResolveFont(f->logFont, std::abs(DeviceScaleY(dc.state)));
}

double TextAdvance(const ResolvedFont& f, const QString& text)
{
    // The width is left unrounded and is in pixels of the scaled font, not logical units.
    return QFontMetricsF(f.font).horizontalAdvance(text);
}

}  // namespace vsgdi
