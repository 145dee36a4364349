#pragma once
// CNPRDlg: the holder of one paint style, the painterly ("NPR") settings with
// which an object's outline is drawn as brush strokes (the pen half) and its
// fill as paint on paper (the fill half). It keeps the name of the settings
// dialog it once was, but it is a plain holder: no window is ever made for it.
// It reads a preset file (".prs") and is then applied to a document and its
// objects (document/PaintStyleApply.h).

#include "platform/framework/String.h"

class CArchive;
class CDrawObject;
struct CDefaultPaintStyle;

class CNPRDlg {
public:
    // Which half of a drawing object a setting belongs to; the on flag feeds both.
    enum Half { HALF_BOTH, HALF_FILL, HALF_PEN };

    // Every setting at the default of its row in Settings().
    CNPRDlg();

    // flag 1 reads the preset file at path. 1 when the whole record was read;
    // 0 when the file is missing, does not open, or ends early or is damaged,
    // and then no setting changes. Any other flag answers 0: the program
    // never writes presets.
    int LoadSavePreset(int flag, const CString& path);
    // Reads the preset record. A record cut short raises the archive's
    // exception; the settings read before it keep their new values.
    // Nothing is written to a storing archive.
    void Serialize(CArchive& ar);

    // The settings, in the order of the table of rows.
    int PaintOn;              // 0 off, 1 on
    CString PenTexture;       // brush file in NPR/Brushes; empty = none
    CString PaperTexture;     // paper file in NPR/Paper; empty = none
    int PenColor;             // COLORREF; -1 the object's colour, -2 its dark variant
    int ColorMode;            // 0 PenColor as stored, 1 the object's colour, 2 dark
    int OverlapEnds;
    float PenStrength;
    float FillStrength;
    float PenSize;
    int PaperMode;            // DrawObjectPaperMode, 0..16
    int ShakeTexture;
    int ShakeShadow;
    int UsePaperShadow;
    int ShadowPaint;
    int TextFlags;            // 1 text, 2 liquid outline, 4 readable text, 8 no own texture, 16 bitmaps
    int ShakeCoef;
    int BlurTexture;
    int UseLayerTransp;
    int ChangeWithSize;
    int Multistage;
    int MultistageCoef;
    int Spare;                // copied unchanged; no meaning of its own

    // One row per setting: its default, its half and the object and document
    // settings it feeds. Exactly one of the three member pointers is set. The
    // on flag (HALF_BOTH) has no object copier: each half stores it apart.
    struct Setting {
        const char* name;
        Half half;
        int CNPRDlg::*intMember;
        float CNPRDlg::*floatMember;
        CString CNPRDlg::*textMember;
        double byDefault;  // text settings default to empty
        void (*toObject)(CDrawObject& object, const CNPRDlg& style);
        void (*toDocument)(CDefaultPaintStyle& style, const CNPRDlg& from);
    };
    static const Setting* Settings(int* count);

    // The colour mode a pen colour stands for: -1 gives 1, -2 gives 2, else 0.
    static int ColorModeOf(int penColor);
    // The full path of a preset in the "NPR/Presets" library category: the
    // user's copy when there is one, else the factory one; empty when neither.
    static CString FindPresetFile(const CString& name);
};
