/*
 * Shows a drawing object's appearance settings as pages of rows in one panel and writes the edited
 * values back. SetObject rebuilds the rows when the page changes, snapshots the object's
 * appearance into a scratch object and fills the rows. A finished edit arrives in OnHScroll, which
 * asks the active view to apply it. ApplyToObject then lets WriteValues edit a copy of the
 * snapshot and passes on just the settings that differ. Filling must come before writing, because
 * the effect lists compare against the position and hidden kind remembered while filling.
 */
#include "library/UniversalPropDlg.h"

#include "controls/MainFrameServices.h"
#include "controls/MiddleServices.h"
#include "library/LibraryViewServices.h"
#include "library/UniversalPropDlgPages.h"
#include "platform/uikit/KitTheme.h"

#include <cstdlib>

namespace {

const VsDialogTemplate& PanelTemplate()
{
    // The panel fills the whole dialog: the template holds no controls of its own.
    static const VsDialogTemplate t{CUniversalPropDlg::IDD, DS_CONTROL | DS_SETFONT | WS_CHILD, 0, 0, 0, 110, 300,
                                    u"", nullptr, 0, {}};
    return t;
}

// The template sits inside a function, so it is constructed by the time this object takes a
// reference to it during start-up.
const VsDialogTemplateRegistration registration(PanelTemplate());

constexpr double kTitleValue = 0.5;
const char16_t kTmb[] = u".tmb";

// The entry list ends with a null pointer; a row without a list counts 0.
int EntryCount(const PropRow& row)
{
    int n = 0;
    while (row.entries && row.entries[n])
        ++n;
    return n;
}

// An unknown setting, or one that holds text, reads as 0. SetNumber ignores the same cases, so
// such a row changes nothing.
double Number(const PropRow& row, const CDrawObject& object)
{
    const AppearanceSetting* setting = FindAppearanceSetting(row.setting);
    return setting && !setting->IsText() ? setting->get(object) : 0;
}

void SetNumber(const char* name, CDrawObject& object, double value)
{
    if (const AppearanceSetting* setting = FindAppearanceSetting(name); setting && !setting->IsText())
        setting->set(object, value);
}

// The list position of a stored texture name: the flat name or none is the
// first entry, a known name its own, anything else the custom entry.
int TexturePosition(const PropRow& row, const CString& name, bool& custom)
{
    // With four entries, 0 is the flat one, 1 and 2 are known names and 3 is the custom place.
    const int last = EntryCount(row) - 1;
    custom = false;
    if (name.IsEmpty() || name == row.flatName)
        return 0;
    for (int i = 1; i < last; ++i) {
        if (name == CString(row.entries[i]) + kTmb)
            return i;
    }
    custom = true;
    return last;
}

}  // namespace

IMPLEMENT_DYNAMIC(CUniversalPropDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CUniversalPropDlg, CDialogEx)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_SYSCOLORCHANGE, &CUniversalPropDlg::OnSysColorChange)
END_MESSAGE_MAP()

CUniversalPropDlg::CUniversalPropDlg(CWnd* parent)
    : CDialogEx(&PanelTemplate(), parent), m_pScratch(std::make_unique<CDrawObject>())
{
    m_nIDTemplate = IDD;
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    // Font heights can be negative, hence the absolute value: -12 gives a margin of 6. If the
    // query fails, the margin keeps its initial value.
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        m_nVerticalMargin = std::abs(metrics.lfMenuFont.lfHeight) / 2;
}

CUniversalPropDlg::~CUniversalPropDlg() = default;

BOOL CUniversalPropDlg::Create(CWnd* parent)
{
    return CreateIndirect(&PanelTemplate(), parent);
}

BOOL CUniversalPropDlg::PreTranslateMessage(MSG* msg)
{
    BOOL result = FALSE;
    // The view gets the key first, and its result is final when it handles it. Otherwise the
    // dialog's own key handling follows.
    if (ILibraryViewServices* view = GetPaneKeyView())
        if (view->TranslatePaneKey(result, msg))
            return result;
    return CDialogEx::PreTranslateMessage(msg);
}

BOOL CUniversalPropDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_panel.m_bDiamondTags = 1;
    SetPanelColours();
    size_t lanes = 0;
    const PropLane* lane = PropLanes(lanes);
    for (size_t i = 0; i < lanes; ++i)
        m_panel.AddTagStyle(lane[i].colour, lane[i].name);
    CRect client;
    GetClientRect(&client);
    m_panel.Create(CRect(kLeftMargin, m_nVerticalMargin, client.Width() - kLeftMargin,
                         client.Height() - 2 * m_nVerticalMargin),
                   this);
    // The panel takes typed values: Tab and F6 give it the keyboard, as to
    // any other field of a pane.
    if (m_panel.GetSafeHwnd())
        m_panel.ModifyStyle(0, WS_TABSTOP);
    return TRUE;
}

// The panel's ground is the desktop's face. Its titles are blue bands in the
// designed themes; the flat default theme writes them in the face's text
// colour over its accent line, as the section headers are.
void CUniversalPropDlg::SetPanelColours()
{
    const bool flat = CKitPaintManager::GetInterfaceTheme() == kitThemeOffice2003;
    m_panel.m_crBackground = GetSysColor(COLOR_BTNFACE);
    // Colours are stored as blue, green, red: 0xE99856 has blue 0xE9, green 0x98 and red 0x56.
    m_panel.m_crButtonFace = flat ? GetSysColor(COLOR_BTNFACE) : 0xE99856;
    m_panel.m_crButtonText = flat ? GetSysColor(COLOR_BTNTEXT) : 0xFFFFFF;
    m_panel.m_crScrollBar = 0xA9A9A9;
}

// The colours follow the desktop when it changes palette.
LRESULT CUniversalPropDlg::OnSysColorChange(WPARAM, LPARAM)
{
    SetPanelColours();
    if (m_panel.GetSafeHwnd())
        m_panel.Invalidate(FALSE);
    return 0;
}

void CUniversalPropDlg::OnSize(UINT type, int cx, int cy)
{
    CDialogEx::OnSize(type, cx, cy);
    // Size messages can arrive before OnInitDialog has created the panel.
    if (m_panel.GetSafeHwnd())
        m_panel.MoveWindow(kLeftMargin, m_nVerticalMargin, cx - kLeftMargin, cy - 2 * m_nVerticalMargin);
}

void CUniversalPropDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // Only the end of a scroll is taken as a finished edit; other codes go to the base class. Row
    // states are updated first, then the values are applied.
    if (code != SB_ENDSCROLL) {
        CDialogEx::OnHScroll(code, pos, bar);
        return;
    }
    UpdateRowStates();
    ApplyThroughView();
}

void CUniversalPropDlg::ApplyThroughView()
{
    // When the active view is not a library view, the cast gives null and the edit is applied to
    // nothing.
    if (auto* view = dynamic_cast<ILibraryViewServices*>(GetMiddleServices().mainFrame->GetActiveEditView()))
        view->ApplyAppearanceToSelection(m_pObject);
}

// Walks the whole settings table, so a setting added there is carried along without a change here.
// With either pointer null it does nothing, which SetObject relies on when no object is selected.
void CUniversalPropDlg::CopyAppearance(CDrawObject* destination, const CDrawObject* source)
{
    if (!destination || !source)
        return;
    size_t count = 0;
    const AppearanceSetting* settings = AppearanceSettings(count);
    for (size_t i = 0; i < count; ++i) {
        if (settings[i].IsText())
            settings[i].setText(*destination, settings[i].getText(*source));
        else
            settings[i].set(*destination, settings[i].get(*source));
    }
}

void CUniversalPropDlg::SetObject(CDrawObject* object, int page)
{
    if (!GetSafeHwnd() || page == 0)
        return;
    if (!object)
        m_panel.SetPanelEnabled(FALSE);
    // Rows are rebuilt only for a new page. This happens without an object too, so the disabled
    // panel still shows the right rows.
    if (page != m_nPage) {
        m_nPage = page;
        BuildRows(page);
    }
    m_pObject = object;
    // This snapshot is what ApplyToObject later compares against, so it must be taken from the
    // same object that fills the rows.
    CopyAppearance(m_pScratch.get(), object);
    if (object) {
        m_panel.SetPanelEnabled(TRUE);
        FillFromObject(object);
    }
}

void CUniversalPropDlg::BuildRows(int page)
{
    m_panel.ResetItems();
    m_panel.ClearTags();
    // An unknown page has no rows and leaves the panel empty.
    const PropPage* rows = FindPropPage(page);
    const int count = rows ? rows->count : 0;
    for (int i = 0; i < count; ++i) {
        const PropRow& row = rows->rows[i];
        if (row.entries) {
            m_panel.SetItem(i, u"", 0, 0, 0, row.kind, 0);
            m_panel.ClearList(i);
            for (int n = 0; row.entries[n]; ++n)
                m_panel.AddListEntry(i, row.entries[n], -1);
        } else {
            m_panel.SetItem(i, row.label, row.kind == 2 ? kTitleValue : row.minimum, row.minimum, row.maximum, row.kind,
                            0);
        }
        m_panel.SetItemTag(i, row.lane);
    }
    m_panel.SetCount(count);
    if (m_panel.GetSafeHwnd())
        m_panel.Invalidate();
}

void CUniversalPropDlg::FillFromObject(CDrawObject* object)
{
    const PropPage* page = FindPropPage(m_nPage);
    if (!object || !page)
        return;
    for (int i = 0; i < page->count; ++i) {
        const PropRow& row = page->rows[i];
        switch (row.rule) {
        case PropRowRule::None:
            break;
        case PropRowRule::Plain:
            // WriteValues multiplies by the same scale. With a scale of 10, a stored 25 shows as
            // 2.5 and goes back as 25.
            m_panel.SetValue(i, Number(row, *object) / row.scale);
            break;
        case PropRowRule::TextureList: {
            const CString name = FindAppearanceSetting(row.setting)->getText(*object);
            bool custom = false;
            const int position = TexturePosition(row, name, custom);
            const int last = EntryCount(row) - 1;
            // The last entry shows the object's own texture name, or gets its standard text back,
            // so that a name from the object shown before does not linger. WriteValues tells the
            // two cases apart by this text.
            m_panel.ReplaceListEntry(i, last, custom ? name : CString(row.entries[last]));
            m_panel.SetValue(i, position);
            // An animated texture plays in place of the fill.
            if (m_nPage == 4)
                m_panel.EnableItem(i, object->FBFID <= 0);
            break;
        }
        case PropRowRule::ShadowList: {
            const int kind = object->DropType;
            // A lens shows as "<LENSES>" and is kept aside; the list position
            // is what the next write compares against, so an unchanged page
            // keeps the lens.
            m_nHiddenEffect = kind >= kLensesEntry ? kind : 0;
            m_nLastEffect = kind >= kLensesEntry ? kLensesEntry : kind;
            m_panel.SetValue(i, m_nLastEffect);
            break;
        }
        case PropRowRule::LensList: {
            const int kind = object->DropType;
            int position = 0;
            m_nHiddenEffect = 0;
            // The reverse of the shadow list: a non-zero kind outside the lens range shows as the
            // shadows entry and is kept aside, so that writing an unchanged page puts it back.
            if (kind != 0 && (kind < kFirstLensKind || kind > kLastLensKind)) {
                m_nHiddenEffect = kind;
                position = kShadowsEntry;
            } else {
                // entryKinds runs parallel to entries. A kind that is not listed leaves position
                // 0.
                for (int n = 0; n < EntryCount(row); ++n) {
                    if (row.entryKinds[n] == kind)
                        position = n;
                }
            }
            m_nLastEffect = position;
            m_panel.SetValue(i, position);
            break;
        }
        case PropRowRule::UnevenEdges:
            // With the flag off the row shows 0, even if an amount is still stored.
            m_panel.SetValue(i, object->NPRShakeTexture ? object->NPRShakeCoef : 0);
            break;
        }
    }
    // Must follow the loop, since the states depend on the values just set.
    UpdateRowStates();
}

// The counterpart of FillFromObject, row by row. It returns 0 without writing when there is no
// object or no such page. requestedPage stays 0 unless the user has just picked the entry that
// leads to the other effect page.
int CUniversalPropDlg::WriteValues(CDrawObject* object, int& requestedPage, int& page)
{
    requestedPage = 0;
    page = m_nPage;
    const PropPage* rows = FindPropPage(m_nPage);
    if (!object || !rows)
        return 0;
    for (int i = 0; i < rows->count; ++i) {
        const PropRow& row = rows->rows[i];
        const int position = MultiInt(m_panel.GetValue(i));
        switch (row.rule) {
        case PropRowRule::None:
            break;
        case PropRowRule::Plain:
            SetNumber(row.setting, *object, m_panel.GetValue(i) * row.scale);
            break;
        case PropRowRule::TextureList: {
            const AppearanceSetting* setting = FindAppearanceSetting(row.setting);
            const int last = EntryCount(row) - 1;
            const CString entry = m_panel.GetListEntry(i, position);
            if (position <= 0)
                // An empty name renders no transparency at all: an amount asks for the flat profile.
                setting->setText(*object, row.flatName && m_nPage == 1 && m_panel.GetValue(2) > 0 ? CString(row.flatName)
                                                                                                 : CString());
            else if (position < last)
                setting->setText(*object, entry + kTmb);
            else if (entry != row.entries[last])
                setting->setText(*object, entry);
            // The custom entry without a name of its own keeps the object's texture.
            break;
        }
        case PropRowRule::ShadowList: {
            int effect = position;
            // Starting values are set only when the choice changes; on later writes they would
            // overwrite what the user typed.
            if (effect != m_nLastEffect) {
                m_nLastEffect = effect;
                // Starting values that suit the newly chosen effect.
                struct Start {
                    COLORREF colour;
                    double width;
                    int offset;
                };
                // Colour, width and offset: effect 3 starts with 255 (pure red), 3 and 0, while an
                // effect not named below keeps 0, 2 and 3.
                Start start{0, 2, 3};
                if (effect == 3 || effect == 4)
                    start = {255, 3, 0};
                else if (effect == 5)
                    start = {0xFFFFFF, 3, 0};
                else if (effect == 6 || effect == 7)
                    start = {0, 3, 0};
                // The row numbers are positions in the page's table and must move with it. Rows
                // after the list are read later in this same loop, so they pick up these values at
                // once.
                m_panel.SetValue(2, start.colour);
                m_panel.SetValue(3, start.width);
                m_panel.SetValue(5, start.offset);
                // Newly picking the lenses entry asks for page 6 and writes no effect for now.
                // Because effect becomes 0 here, the test further down holds only when the entry
                // was already selected, and then restores the lens kept aside.
                if (effect == kLensesEntry) {
                    requestedPage = 6;
                    effect = 0;
                }
                if (m_panel.GetSafeHwnd())
                    m_panel.Invalidate();
            }
            if (effect == kLensesEntry)
                effect = m_nHiddenEffect;
            object->DropType = effect;
            break;
        }
        case PropRowRule::LensList: {
            int entry = position;
            // Any new choice, the shadows entry included, first puts the shared effect fields back
            // to fixed starting values, so nothing set for the previous effect carries over.
            if (entry != m_nLastEffect) {
                m_nLastEffect = entry;
                object->DropImage.MakeEmpty();
                object->DropImageMargin = 0;
                object->DropOffset = 9;
                object->DropWidthD = 2.0;
                object->DropWidth = 2;
                object->DropIntensity = 255;
                object->DropAngle = 45;
                // Newly picked, this entry leads to page 3 and falls back to entry 0. Already
                // selected, it keeps its position and the kind kept aside is written.
                if (entry == kShadowsEntry) {
                    requestedPage = 3;
                    entry = 0;
                }
                if (m_panel.GetSafeHwnd())
                    m_panel.Invalidate();
            }
            const int entries = EntryCount(row);
            if (entry == kShadowsEntry)
                object->DropType = m_nHiddenEffect;
            else if (entry >= 0 && entry < entries)
                object->DropType = row.entryKinds[entry];
            break;
        }
        case PropRowRule::UnevenEdges: {
            const int amount = MultiInt(m_panel.GetValue(i));
            // The amount also drives the flag: 5 stores 5 and switches it on, 0 switches it off.
            object->NPRShakeCoef = amount;
            object->NPRShakeTexture = amount > 0 ? 1 : 0;
            break;
        }
        }
    }
    // The effect width keeps a whole-number copy.
    if (m_nPage == 3)
        object->DropWidth = MultiInt(object->DropWidthD);
    return 1;
}

// Passes an edit on to an object that may differ from the one shown. If the snapshot and the
// edited copy both have width 2, an object of width 5 keeps 5; if the edit made it 4, the object
// gets 4.
int CUniversalPropDlg::ApplyToObject(CDrawObject* object, int& requestedPage, int& page)
{
    requestedPage = 0;
    page = m_nPage;
    if (!object)
        return 0;
    CDrawObject edited;
    // Starting from the snapshot makes settings that have no row on this page equal on both sides,
    // so they are not passed on.
    CopyAppearance(&edited, m_pScratch.get());
    const int written = WriteValues(&edited, requestedPage, page);
    if (!written)
        return 0;
    size_t count = 0;
    const AppearanceSetting* settings = AppearanceSettings(count);
    for (size_t i = 0; i < count; ++i) {
        const AppearanceSetting& s = settings[i];
        if (s.IsText()) {
            if (s.getText(edited) != s.getText(*m_pScratch))
                s.setText(*object, s.getText(edited));
        } else if (s.get(edited) != s.get(*m_pScratch)) {
            s.set(*object, s.get(edited));
        }
    }
    return written;
}

void CUniversalPropDlg::UpdateRowStates()
{
    if (m_nPage == 4) {
        // On page 4, row 1 decides: 0 disables rows 4 and 5, 1 enables both, and any other value
        // enables row 4 only.
        const int fill = MultiInt(m_panel.GetValue(1));
        m_panel.EnableItem(4, fill != 0);
        m_panel.EnableItem(5, fill == 1);
        if (m_panel.GetSafeHwnd())
            m_panel.Invalidate();
    } else if (m_nPage == 8) {
        // On page 8, row 4 can be edited only while row 5 is zero.
        m_panel.EnableItem(4, MultiInt(m_panel.GetValue(5)) == 0);
        if (m_panel.GetSafeHwnd())
            m_panel.Invalidate();
    }
}
