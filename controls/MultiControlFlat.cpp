// The parameter panel's flat look, the default interface theme's: boxes,
// radio marks, switches and buttons drawn flat on the panel's ground in the
// desktop palette's colours, its selection colour the one accent. The other
// themes keep the designed gradients.

#include "controls/MultiControlPaint.h"

#include "platform/uikit/KitTheme.h"

#ifdef TORVANE_BUILD
namespace torvane {
#endif

// The theme is asked on each call, so no flag here has to be refreshed when it changes.
bool MultiFlatLook()
{
    return CKitPaintManager::GetInterfaceTheme() == kitThemeOffice2003;
}

// Only the ground and the ink come from the caller, and the five blended or copied tones follow
// them. Field and accent are taken from the system palette together with their own text colours,
// so each pair stays matched.
CMultiFlatInks MultiFlatInks(COLORREF ground, COLORREF ink)
{
    CMultiFlatInks f{};
    f.ground = ground;
    f.ink = ink;
    f.muted = MultiBlend(ground, ink, 0.45);
    f.line = MultiBlend(ground, ink, 0.35);
    f.faint = MultiBlend(ground, ink, 0.18);
    f.raised = MultiBlend(ground, ink, 0.07);
    f.field = GetSysColor(COLOR_WINDOW);
    f.fieldText = GetSysColor(COLOR_WINDOWTEXT);
    f.accent = GetSysColor(COLOR_HIGHLIGHT);
    f.accentText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    return f;
}

void CMultiPainter::FlatBox(const CRect& box, bool on, bool enabled)
{
    // A disabled box is not filled: the ground shows through and only a faint frame and a muted
    // mark are drawn.
    if (!enabled) {
        cv.Frame(box, m_ink.faint);
        if (on)
            CheckMark(box, m_ink.muted);
        return;
    }
    cv.Fill(box, on ? m_ink.accent : m_ink.field);
    cv.Frame(box, on ? m_ink.accent : m_ink.line);
    if (on)
        CheckMark(box, m_ink.accentText);
}

void CMultiPainter::FlatRadioMark(const CRect& cell, bool chosen, bool enabled)
{
    const double cx = cell.left + 6, cy = cell.top + 6;
    const COLORREF ring = !enabled ? m_ink.faint : chosen ? m_ink.accent : m_ink.line;
    // Each disc covers the middle of the one before, so the order matters: 11 across, then 9,
    // leaves a ring one pixel wide, and the dot of 4 lies on top.
    cv.Disc(cx, cy, 11, ring);
    cv.Disc(cx, cy, 9, !enabled ? m_ink.ground : chosen ? m_ink.accent : m_ink.field);
    if (chosen)
        cv.Disc(cx, cy, 4, enabled ? m_ink.accentText : m_ink.muted);
}

void CMultiPainter::FlatSwitch(const CRect& box, bool on, bool enabled)
{
    // A pill, the knob at the end its state names.
    const double cy = box.top + box.Height() / 2.0, h = box.Height();
    // The ends are discs centred half a height inside the box: 30 by 14 at x = 0 puts them at 7
    // and 23, with the rectangle filling the part between.
    const double left = box.left + h / 2, right = box.right - h / 2;
    const COLORREF pill = !enabled ? m_ink.faint : on ? m_ink.accent : m_ink.line;
    cv.Fill(CRect(static_cast<int>(left), box.top, static_cast<int>(right), box.bottom), pill);
    cv.Disc(left, cy, h, pill);
    cv.Disc(right, cy, h, pill);
    // Three pixels less than the pill leave a rim of 1.5 around the knob.
    cv.Disc(on ? right : left, cy, h - 3, enabled ? m_ink.field : m_ink.ground);
}

void CMultiPainter::FlatButtonBox(const CRect& r, const CString& caption, bool pressed, bool emphasised, bool enabled)
{
    // Disabled outranks pressed, and emphasis alone changes only the frame.
    cv.Fill(r, !enabled ? m_ink.ground : pressed ? m_ink.accent : m_ink.raised);
    cv.Frame(r, !enabled ? m_ink.faint : pressed || emphasised ? m_ink.accent : m_ink.line);
    Text(caption, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
         !enabled ? m_ink.muted : pressed ? m_ink.accentText : m_ink.ink);
}

void CMultiPainter::FlatPushButton(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    if (!enabled) {
        cv.Fill(r, m_ink.raised);
        Text(item.label, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, m_ink.muted);
        return;
    }
    if (item.value == 1 || item.value == 2) {
        cv.Fill(r, m_ink.accent);
        Text(item.label, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, m_ink.accentText);
        return;
    }
    // The owner's label colours over the accent line of the section headers.
    cv.Fill(r, m.m_crButtonFace);
    // Drawn after the face, which would otherwise cover these two bottom pixels.
    cv.Fill(CRect(r.left, r.bottom - 2, r.right, r.bottom), m_ink.accent);
    Text(item.label, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, m.m_crButtonText);
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
