// Fonts given to windows with WM_SETFONT, as the toolkit's fonts.

#include "platform/gdi/GdiInternal.h"
#include "platform/windowing/WindowCore.h"

#include <QApplication>
#include <QFont>

QFont VsToolkitFont(HFONT font)
{
    vsgdi::FontObj* f = vsgdi::LookupFont(font);
    if (!f)
        return QApplication::font();
    const LOGFONT& lf = f->logFont;
    int length = 0;
    while (length < LF_FACESIZE && lf.lfFaceName[length])
        ++length;
    QFont q = QApplication::font();
    if (length > 0)
        q.setFamily(QString::fromUtf16(lf.lfFaceName, length));
    // A negative height is the character height (the em); a positive one the
    // cell height, about 1.15 em for the common faces.
    if (lf.lfHeight < 0)
        q.setPixelSize(-lf.lfHeight);
    else if (lf.lfHeight > 0)
        q.setPixelSize(std::max(1, static_cast<int>(lf.lfHeight / 1.15 + 0.5)));
    const int weight = lf.lfWeight <= 0 ? 400 : std::clamp<int>(lf.lfWeight, 100, 900);
    q.setWeight(static_cast<QFont::Weight>(weight));
    q.setItalic(lf.lfItalic != 0);
    q.setUnderline(lf.lfUnderline != 0);
    q.setStrikeOut(lf.lfStrikeOut != 0);
    return q;
}

void VsApplyFont(VsWindow& window)
{
    if (!window.outer || !window.font)
        return;
    window.outer->setFont(VsToolkitFont(window.font));
}
