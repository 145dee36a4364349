#pragma once
// Fonts of the drawing layer: a LOGFONT resolved to an installed face at a
// device size, with the metrics the system reports for it.

#include "platform/gdi/GdiInternal.h"

#include <QFont>
#include <QString>

#include <memory>

namespace vsgdi {

struct ResolvedFont {
    QFont font;  // pixel size in device pixels; underline and strike-out drawn by us
    int em = 0;
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    double angle = 0;  // escapement in degrees, counter-clockwise on the screen
    bool antialias = true;
    bool underline = false;
    bool strikeOut = false;
    double underlinePos = 0;  // below the baseline
    double strikeOutPos = 0;  // above the baseline
    double lineWidth = 1;
    int Height() const { return ascent + descent; }
};

using FontRef = std::shared_ptr<const ResolvedFont>;

// Null when no GUI application can be had (no fonts without one).
FontRef ResolveFont(const LOGFONT& lf, double deviceScale);

// Faces resolved before the installed fonts changed resolve again.
void ForgetResolvedFonts();

// The context's font resolved at its mapping's vertical scale.
FontRef ContextFont(const DcObj& dc);

// The installed family that stands for a stored face name ("Arial", "MS Sans Serif").
QString FamilyFor(const LOGFONT& lf);

// Device advance of a text in the font, in pixels, without kerning.
double TextAdvance(const ResolvedFont& f, const QString& text);

}  // namespace vsgdi
