/*
 * Generates the paint style media and presets below the program folder and paints a thumbnail for
 * each preset. Brush and paper pictures are computed from seeded noise, so the same seeds give the
 * same pixels. WritePaintStyles makes the media first, then for each table row writes the preset,
 * applies that file to a sample object and saves the rendered result beside it. Presets refer to
 * media by bare file name, so the names in the table and in the writing calls must agree. Failures
 * are gathered into one result.
 */
#include "tools/factory/FactoryPaintStyles.h"

#include "animation/LibraryPaths.h"
#include "document/ObjectThumbnail.h"
#include "document/VistrelDoc.h"
#include "effects/NPRDlg.h"
#include "document/PaintStyleApply.h"
#include "objects/DrawObject.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "raster/ISImageEx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace factory {
namespace {

namespace fs = std::filesystem;

// A small fixed pseudo-random sequence, so every build draws the same media.
struct Noise {
    // Holds the whole sequence: the same starting state gives the same numbers, and the order of
    // the draws decides which pixel gets which.
    uint32_t state;
    double Next()
    {
        // The unsigned product wraps modulo 2^32, which the generator relies on. The low eight
        // bits are dropped because they repeat quickly in such a sequence; the other 24 give a
        // value from 0 up to but not including 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    }
};

// A 24-bit picture from a function of (x, y, channel) giving 0..255.
bool WritePicture(const fs::path& path, int w, int h, const std::function<int(int, int, int)>& value)
{
    CISImageEx image;
    if (image.Create(UINT(w), UINT(h), 24) != 0)
        return false;
    // The pointer runs on from row to row without skipping padding. The widths used here, 64, 96
    // and 128, give rows of 192, 288 and 384 bytes, all multiples of four; keep that in mind for a
    // new width.
    BYTE* p = image.GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                *p++ = BYTE(std::clamp(value(x, y, c), 0, 255));
    // The data is PNG whatever the extension, including the .pn0 brushes and .pt1 to .pt3 papers.
    // Zero means success, as with Create.
    return image.SaveFile(CString::FromUtf8(path.string()), IS_TYPE_PNG) == 0;
}

// A brush strip: rows across the stroke are bristles of their own density,
// fading at both edges; each channel is one variant (0 full ink, 255 none).
bool WriteBrush(const fs::path& path, int length, int thickness, double coverage, double streak, uint32_t seed)
{
    // One density per bristle row and channel, between 0.6 and 1.0 times coverage. These are drawn
    // before the grain from the same sequence, so swapping the two steps changes the pictures.
    std::vector<double> rows(size_t(thickness) * 3);
    Noise noise{seed};
    for (double& r : rows)
        r = coverage * (0.6 + 0.4 * noise.Next());
    std::vector<double> grain(size_t(length) * thickness * 3);
    for (double& g : grain)
        g = noise.Next();
    return WritePicture(path, length, thickness, [&](int x, int y, int c) {
        // The half samples the middle of the pixel row, so the outermost rows keep a little ink:
        // at thickness 8 the first row has a factor of about 0.2.
        const double edge = std::sin(M_PI * (y + 0.5) / thickness);
        // Each channel completes 1, 2 or 3 whole waves over the length, so the strip's ends meet
        // without a jump when it repeats.
        const double along = 0.85 + 0.15 * std::sin(2 * M_PI * x / length * (1 + c));
        double ink = rows[size_t(y) * 3 + c] * edge * along;
        // Grain can only take ink away. With coverage 0.7 the ink stays below 0.7, so no pixel
        // gets darker than 76.
        ink *= 1 - streak * grain[(size_t(y) * length + x) * 3 + c];
        return int(255 * (1 - ink));
    });
}

// A plain paper: a warm tone with fibres.
bool WritePaper(const fs::path& path, int r, int g, int b, double fibre, uint32_t seed)
{
    const int side = 128;
    std::vector<double> grain(size_t(side) * side);
    Noise noise{seed};
    for (double& v : grain)
        v = noise.Next();
    return WritePicture(path, side, side, [&](int x, int y, int c) {
        // Fibres: the grain smeared along x, tileable.
        double v = 0;
        // The index wraps at the right edge: x 126 averages columns 126, 127, 0, 1 and 2, so the
        // fibres carry on across the seam.
        for (int k = 0; k < 5; ++k)
            v += grain[size_t(y) * side + (x + k) % side];
        // Centred on zero so that the fibres lighten as much as they darken. A fibre of 0.10 moves
        // the tone by up to about 13 levels, equally in the three channels; WritePicture clamps
        // what passes 255.
        v = v / 5 - 0.5;
        const int base = c == 0 ? r : c == 1 ? g : b;
        return int(base + v * fibre * 255);
    });
}

// A tonal paper set: three pictures whose channels hold the three tone levels
// (darkest in blue), each level a hatching of its own density.
bool WriteTonalPaper(const fs::path& folder, const char* title, double angle, uint32_t seed)
{
    bool ok = true;
    for (int part = 1; part <= 3; ++part) {
        Noise noise{seed + uint32_t(part)};
        const int side = 128;
        std::vector<double> jitter(size_t(side) * side);
        for (double& v : jitter)
            v = noise.Next();
        // Each part is turned 30 degrees further: a start of 45 gives hatchings at 75, 105 and
        // 135.
        const double a = (angle + 30 * part) * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
        const fs::path path = folder / (std::string(title) + ".pt" + std::to_string(part));
        // The picture is written before ok is tested, so one failed part does not stop the others.
        ok = WritePicture(path, side, side, [&](int x, int y, int c) {
                 // Red lightest: few lines; blue darkest: dense lines.
                 const double density = c == 0 ? 0.25 : c == 1 ? 0.5 : 0.8;
                 // Position across the hatching within an 8 pixel period, scaled to 0..1.
                 const double t = std::fmod(std::abs(x * ca + y * sa), 8.0) / 8.0;
                 // The channels share t and the jitter and differ only in density, so a line pixel
                 // in a lighter level is also one in the darker levels. The limit lies between
                 // 0.15 and 0.35 for red and between 0.48 and 0.68 for blue.
                 const bool line = t < density * 0.6 + 0.2 * jitter[size_t(y) * side + x];
                 return line ? 40 + int(60 * jitter[size_t(y) * side + x]) : 245;
             }) &&
             ok;
    }
    return ok;
}

// The record the program reads: the on flag; when on, the settings in order,
// a marker of the newer layout, the colour mode and a closing value.
bool WritePreset(const fs::path& path, const CNPRDlg& s)
{
    // With painting off the file holds nothing but the flag, so a reader must stop there.
    CFile file;
    if (!file.Open(CString::FromUtf8(path.string()), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    CArchive ar(&file, CArchive::store);
    ar << s.PaintOn;
    if (s.PaintOn != 0) {
        // The record has no field names, so order and field types are the format. Changing either
        // here breaks reading unless the reader changes too.
        ar << s.PenTexture << s.PenColor << s.OverlapEnds << s.PenStrength << s.FillStrength << s.PenSize
           << s.PaperTexture << s.PaperMode << s.ShakeTexture << s.ShakeShadow << s.UsePaperShadow << s.ShadowPaint
           << s.TextFlags << s.ShakeCoef << s.BlurTexture << s.Spare << s.UseLayerTransp << s.ChangeWithSize
           << s.Multistage << s.MultistageCoef;
        ar << int(0) << s.ColorMode << int(0);
    }
    // The archive is closed before the file so that data it still buffers reaches the disk.
    ar.Close();
    file.Close();
    return true;
}

// One row of the preset table. The title becomes the stem of the .prs and .tmb files, and settings
// without a field here are fixed in WritePaintStyles or keep the defaults of CNPRDlg.
struct Preset {
    const char* title;
    const char16_t* brush;
    const char16_t* paper;
    int paperMode;
    float penSize;
    float penStrength;
    float fillStrength;
    int multistage;
    int penColor; // -1 the object's colour, -2 its dark variant, else a colour
};

// Row order sets the index passed when a style is applied, counting from 1. The three rows on the
// tonal paper name its first part and are the ones with multistage on.
const Preset kPresets[] = {
    {"Watercolour", u"Soft Round.pn0", u"Cold Press.png", WATERCOLOR, 1.0f, 0.6f, 1.0f, 0, -2},
    {"Tempera", u"Flat Bristle.pn0", u"Cream Paper.png", TEMPERA, 1.2f, 0.9f, 1.0f, 0, -2},
    {"Acrylic", u"Flat Bristle.pn0", u"Canvas.png", ACRYLIC, 1.4f, 1.0f, 1.0f, 0, -1},
    {"Chalk", u"Chalk.pn0", u"Grey Board.png", CHALK, 1.2f, 0.9f, 0.9f, 0, -1},
    {"Oil", u"Flat Bristle.pn0", u"Canvas.png", OIL, 1.6f, 1.0f, 1.0f, 0, -2},
    {"Gouache", u"Soft Round.pn0", u"Cream Paper.png", GOUACHE, 1.0f, 0.8f, 1.0f, 0, -2},
    {"Pencil", u"Pencil.pn0", u"Sketch.pt1", PENCIL, 0.6f, 0.9f, 0.8f, 1, RGB(50, 50, 55)},
    {"Coloured Pencil", u"Pencil.pn0", u"Sketch.pt1", PENCILCOL, 0.6f, 0.9f, 0.8f, 1, -2},
    {"Smudged Pencil", u"Pencil.pn0", u"Sketch.pt1", SMEARPENCIL, 0.7f, 0.8f, 0.8f, 1, RGB(60, 60, 70)},
    {"Coloured Ink", u"Ink Pen.pn0", u"Cold Press.png", COLOREDINK, 0.8f, 1.0f, 0.9f, 0, RGB(20, 30, 60)},
    {"Colour Wash", u"Soft Round.pn0", u"Cold Press.png", COLORWASH, 1.0f, 0.5f, 0.8f, 0, -1},
};

// Shared by the painted samples and the plain one, so the thumbnails differ by the style alone.
void MakeSample(CDrawObject& sample)
{
    sample.MakeRoundRect(RECT{0, 0, 150, 150}, 60);
    sample.sTextureName = u"Linear Gradient.tmb";
    sample.FillColor = RGB(250, 190, 40);
    sample.BackColor = RGB(40, 90, 200);
    sample.GradientAngle = 45;
}

} // namespace

bool WritePaintStyles(CVistrelDoc& doc, const fs::path& program)
{
    const fs::path npr = program / "NPR";
    const fs::path brushes = npr / "Brushes", papers = npr / "Paper", presets = npr / "Presets";
    for (const fs::path& folder : {brushes, papers, presets})
        fs::create_directories(folder);
    // The chain stops at the first failure, leaving later media unwritten, yet the presets below
    // are still attempted and the result stays false.
    bool ok = WriteBrush(brushes / "Soft Round.pn0", 96, 28, 0.7, 0.2, 11) &&
              WriteBrush(brushes / "Flat Bristle.pn0", 128, 32, 0.95, 0.6, 23) &&
              WriteBrush(brushes / "Chalk.pn0", 96, 24, 0.8, 0.8, 37) &&
              WriteBrush(brushes / "Pencil.pn0", 64, 8, 0.9, 0.5, 41) &&
              WriteBrush(brushes / "Ink Pen.pn0", 64, 10, 1.0, 0.05, 53) &&
              WritePaper(papers / "Cold Press.png", 250, 248, 240, 0.10, 61) &&
              WritePaper(papers / "Cream Paper.png", 246, 236, 210, 0.08, 67) &&
              WritePaper(papers / "Canvas.png", 236, 228, 212, 0.22, 71) &&
              WritePaper(papers / "Grey Board.png", 90, 94, 100, 0.15, 79) &&
              WriteTonalPaper(papers, "Sketch", 45, 83);

    CNPRDlg none;
    none.PaintOn = 0;
    ok = WritePreset(presets / "None.prs", none) && ok;
    int index = 1;
    for (const Preset& p : kPresets) {
        CNPRDlg s;
        s.PaintOn = 1;
        s.PenTexture = p.brush;
        s.PaperTexture = p.paper;
        s.PaperMode = p.paperMode;
        s.PenSize = p.penSize;
        s.PenStrength = p.penStrength;
        s.FillStrength = p.fillStrength;
        s.Multistage = p.multistage;
        s.PenColor = p.penColor;
        // Derived from the pen colour so that the two stored values agree.
        s.ColorMode = CNPRDlg::ColorModeOf(p.penColor);
        s.ShakeTexture = 1;
        s.UsePaperShadow = 1;
        s.UseLayerTransp = 1;
        const fs::path path = presets / (std::string(p.title) + ".prs");
        const CString name = CString::FromUtf8(path.string());
        if (!WritePreset(path, s)) {
            std::fprintf(stderr, "make_factory_library: cannot write %s\n", path.string().c_str());
            ok = false;
            // Without a preset file there is nothing to apply, so the thumbnail is skipped too and
            // index does not advance.
            continue;
        }
        // The thumbnail: a rounded square running from warm yellow to blue,
        // painted with the preset (strokes and paper show on two colours).
        CDrawObject sample;
        MakeSample(sample);
        sample.ObjectId = u"0ABD12345678";
        // Reads the style from the preset path, so it must follow WritePreset; a result of 1
        // counts as success for the single sample. Rendering comes next, then the thumbnail is
        // saved under the preset's name with the tmb extension.
        ok = ApplyPaintStyleFile(name, index++, doc, {&sample}) == 1 && ok;
        sample.Render();
        ok = SaveObjectThumbnailFile(doc, &sample, ReplaceExtension(name, u"tmb"), false,
                                     ThumbnailLook{kFactoryThumbnailSide}) == 0 &&
             ok;
    }
    // "None" shows the sample as it is.
    CDrawObject plain;
    // No style is applied here, which matches the preset whose flag is off.
    MakeSample(plain);
    plain.Render();
    ok = SaveObjectThumbnailFile(doc, &plain, CString::FromUtf8((presets / "None.tmb").string()), false,
                                 ThumbnailLook{kFactoryThumbnailSide}) == 0 &&
         ok;
    return ok;
}

} // namespace factory
