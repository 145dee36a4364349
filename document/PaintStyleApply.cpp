/*
 * Copies a paint style's settings into the document and into a list of objects, driven by the
 * settings table of CNPRDlg. Each table row knows how to write itself to either target, so a
 * setting added there needs no change here. The file variant only loads a preset and passes it on.
 */
#include "document/PaintStyleApply.h"

#include "document/VistrelDoc.h"
#include "effects/NPRDlg.h"
#include "objects/DrawObject.h"

namespace {

// Text flags 1, 2, 4 and 8 pass; 16 (bitmap objects) and anything above do not.
constexpr int kAppliedTextFlags = 1 | 2 | 4 | 8;

} // namespace

void ApplyPaintStyle(const CNPRDlg& style, int listIndex, CVistrelDoc& document,
                     const std::vector<CDrawObject*>& objects)
{
    CNPRDlg applied(style);
    applied.TextFlags &= kAppliedTextFlags;
    applied.UseLayerTransp = 1;

    int count = 0;
    const CNPRDlg::Setting* rows = CNPRDlg::Settings(&count);
    CDefaultPaintStyle& global = document.DefaultPaintStyle;
    for (int i = 0; i < count; ++i) rows[i].toDocument(global, applied);
    // The preset's position in the styles pane's list rides with the style.
    global.DefaultStyleLead = listIndex;

    for (CDrawObject* object : objects) {
        if (!object) continue;
        // The halves are decided separately: an object that keeps its own fill still takes the
        // style's pen.
        const bool fill = !object->KeepsNPRFill();
        const bool pen = !object->KeepsNPRPen();
        if (fill) object->NPR_Fill_on = applied.PaintOn;
        if (pen) object->NPR_Pen_on = applied.PaintOn;
        for (int i = 0; i < count; ++i) {
            // The document took every row above; an object takes a row only through a half it
            // doesn't keep.
            const CNPRDlg::Half half = rows[i].half;
            if ((half == CNPRDlg::HALF_FILL && fill) || (half == CNPRDlg::HALF_PEN && pen))
                rows[i].toObject(*object, applied);
        }
        object->Render();
    }
}

int ApplyPaintStyleFile(const CString& path, int listIndex, CVistrelDoc& document,
                        const std::vector<CDrawObject*>& objects)
{
    // The preset is read into a local style, so a failed read is dropped before the document or an
    // object is touched.
    CNPRDlg style;
    if (style.LoadSavePreset(1, path) != 1) return 0;
    ApplyPaintStyle(style, listIndex, document, objects);
    return 1;
}
