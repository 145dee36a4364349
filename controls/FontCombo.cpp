/*
 * Lists the screen's scalable fonts in a combo box, with the recently chosen ones in a block at
 * the top and a floating sample beside the open list. The font table is shared by the lists of a
 * run and also holds the flag that a font is recent; the order of the block lives in the combo's
 * items alone. Creation fills the list and rebuilds the block from the profile, closing the list
 * moves the chosen font to the top, and destruction writes the block back.
 */
#include "controls/FontCombo.h"

#include "controls/FontArtwork.h"
#include "controls/MiddleServices.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/ComboBoxDropped.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFontCombo, CComboBox)

BEGIN_MESSAGE_MAP(CFontCombo, CComboBox)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(CBN_SETFOCUS, &CFontCombo::OnSetFocus)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, &CFontCombo::OnKillFocus)
    ON_CONTROL_REFLECT(CBN_CLOSEUP, &CFontCombo::OnCloseUp)
END_MESSAGE_MAP()

namespace {

constexpr int kDefaultMaxFont = 1000;
constexpr int kLogFontHeight = 10;

CString RecentKey(int i)
{
    CString key;
    key.Format(u"MRU%d", i);
    return key;
}

int CALLBACK CollectFont(const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM data)
{
    // Bitmap-only faces do not scale to a text object's sizes.
    if (type & RASTER_FONTTYPE)
        return 1;
    auto* table = reinterpret_cast<CFontCombo::FontTable*>(data);
    const CString face(lf->lfFaceName);
    // A face can be reported several times, for example once per character set; the first report
    // decides its kind. Returning 1 keeps the enumeration going.
    if (face.IsEmpty() || table->count(face))
        return 1;
    auto font = std::make_unique<CFontObj>();
    font->m_type = (type & TRUETYPE_FONTTYPE) ? 1 : 0;
    table->emplace(face, std::move(font));
    return 1;
}

}  // namespace

CFontCombo::~CFontCombo() = default;

CFontCombo::FontTable& CFontCombo::Fonts() { return GetMiddleServices().controlResources->SharedFontTable(); }

void CFontCombo::EnumerateFonts()
{
    FontTable& table = Fonts();
    // An earlier list has already filled the shared table.
    if (!table.empty())
        return;
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return;
    LOGFONT filter{};
    filter.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(screen, &filter, CollectFont, reinterpret_cast<LPARAM>(&table), 0);
    ::ReleaseDC(nullptr, screen);
    // Printers reach us through CUPS, which offers no device fonts of its own:
    // the table holds the screen's families only.
}

int CFontCombo::OnCreate(LPCREATESTRUCT cs)
{
    if (CComboBox::OnCreate(cs) == -1)
        return -1;
    Fill();
    return 0;
}

void CFontCombo::Fill()
{
    if (!m_tip.GetSafeHwnd())
        m_tip.Create();
    RegisterFontArtwork();
    if (!m_images.IsCreated())
        m_images.Create(IDB_FONT_KINDS, 15, 1, RGB(255, 0, 255));
    EnumerateFonts();
    const int maxFont = static_cast<int>(AfxGetAppProfile().GetProfileInt(u"Settings", u"maxFont", kDefaultMaxFont));
    int listed = 0;
    for (const auto& [face, font] : Fonts()) {
        AddString(face);
        if (++listed > maxFont)
            break;
    }
    // Each face goes in above the one before, so the key read last ends up on top. Faces are
    // looked up in the table and not in the list, so even a font cut off by maxFont can return to
    // the block.
    for (int i = 0; i < kRecentMax; ++i) {
        const CString face = AfxGetAppProfile().GetProfileString(u"Font", RecentKey(i), u"");
        if (!face.IsEmpty())
            AddRecent(face);
    }
    SetTimer(kPreviewTimer, kPreviewPeriod, nullptr);
}

int CFontCombo::GetSelectedLogFont(LOGFONT* lf) const
{
    const int index = GetCurSel();
    // Without a selection the caller gets CB_ERR and an untouched structure; a null pointer just
    // asks for the index.
    if (index == CB_ERR || !lf)
        return index;
    CString face;
    GetLBText(index, face);
    *lf = LOGFONT{};
    lf->lfHeight = kLogFontHeight;
    lf->lfWeight = FW_NORMAL;
    lf->lfCharSet = DEFAULT_CHARSET;
    // Longer names are cut to leave room for the closing zero, which the cleared structure already
    // holds.
    const int length = std::min(face.GetLength(), LF_FACESIZE - 1);
    std::copy(face.GetString(), face.GetString() + length, lf->lfFaceName);
    return index;
}

int CFontCombo::RecentCount() const
{
    // Counts marked items from the top and stops at the first unmarked one, so the block must stay
    // unbroken at the start of the list.
    int count = 0;
    while (count < GetCount() && GetItemData(count) == kRecentItem)
        ++count;
    return count;
}

void CFontCombo::AddRecent(const CString& face)
{
    auto found = Fonts().find(face);
    // A face missing from the table, such as an uninstalled font or an empty name, is not added.
    if (found == Fonts().end())
        return;
    CFontObj& font = *found->second;
    if (font.m_inRecent) {
        // Chosen again: its older entry gives way, so the font moves to the top.
        const int block = RecentCount();
        // Only the block is searched, so the font's ordinary entry further down stays.
        for (int i = 0; i < block; ++i) {
            CString text;
            GetLBText(i, text);
            if (text == face) {
                DeleteString(static_cast<UINT>(i));
                break;
            }
        }
    }
    font.m_inRecent = TRUE;
    InsertString(0, face);
    SetItemData(0, kRecentItem);
    // When the block was already full, the insertion pushed its oldest entry to index kRecentMax.
    // That entry goes, and its flag with it, so the font is no longer coloured as recent.
    if (GetCount() > kRecentMax && GetItemData(kRecentMax) == kRecentItem) {
        CString oldest;
        GetLBText(kRecentMax, oldest);
        auto old = Fonts().find(oldest);
        if (old != Fonts().end() && oldest != face)
            old->second->m_inRecent = FALSE;
        DeleteString(kRecentMax);
    }
}

void CFontCombo::StoreRecent()
{
    if (Fonts().empty())
        return;
    // The block's order is the order of recency: the next run reads the
    // entries back bottom up, so it rebuilds the same block.
    CProfile& profile = AfxGetAppProfile();
    // For a block A, B, C with A the newest, MRU0 gets C, MRU1 gets B and MRU2 gets A. Fill then
    // builds C, then B, C, then A, B, C. The remaining keys are written empty, which Fill skips.
    const int block = std::min(RecentCount(), kRecentMax);
    for (int i = 0; i < kRecentMax; ++i) {
        CString face;
        if (i < block)
            GetLBText(block - 1 - i, face);
        profile.WriteProfileString(u"Font", RecentKey(i), face);
    }
}

void CFontCombo::OnDestroy()
{
    KillTimer(kPreviewTimer);
    // The block is read from the items, so it is stored while the combo still has them.
    StoreRecent();
    if (m_tip.GetSafeHwnd())
        m_tip.DestroyWindow();
    CComboBox::OnDestroy();
}

void CFontCombo::OnSetFocus()
{
    // The text to return to if the user types something that matches no item.
    GetWindowText(m_lastGood);
}

void CFontCombo::ValidateText()
{
    // A text that some item has stands for that item, selected or not.
    CString text;
    GetWindowText(text);
    if (FindStringExact(-1, text) == CB_ERR)
        SetWindowText(m_lastGood);
}

void CFontCombo::OnKillFocus()
{
    ValidateText();
}

void CFontCombo::OnCloseUp()
{
    ValidateText();
    CString chosen;
    const int index = GetCurSel();
    // With nothing selected the name stays empty, and AddRecent ignores it.
    if (index != CB_ERR)
        GetLBText(index, chosen);
    auto found = Fonts().find(chosen);
    // Read before AddRecent, which sets the flag for each font it accepts. For a recent font
    // AddRecent deletes the older entry, possibly the selected one, so the selection is set anew
    // below.
    const bool wasRecent = found != Fonts().end() && found->second->m_inRecent;
    AddRecent(chosen);
    // A font chosen again stands selected at the top of the block.
    if (wasRecent)
        SetCurSel(0);
    HidePreview();
}

void CFontCombo::HidePreview()
{
    if (!m_tip.GetSafeHwnd())
        return;
    m_tip.ShowWindow(SW_HIDE);
    // The next opening shows its first sample again.
    m_tip.m_strText.Empty();
}

void CFontCombo::ShowPreview()
{
    const int s = GetCurSel();
    const int t = VsComboTopIndex(*this);
    const CRect r = VsComboDroppedRect(*this);
    // At least 1, because the visibility test below divides by it.
    const int h = std::max(1, GetItemHeight(0));
    // Gives up when the selected row is scrolled out of view. With a height of 200, rows of 20 and
    // top index 5, the last visible row is (200 - 20) / 20 + 5 = 14.
    if (s == CB_ERR || t > s || s > (r.Height() - h) / h + t)
        return;
    CString face;
    GetLBText(s, face);
    // The sample stands 5 units right of the list, at the lower edge of the selected row: for row
    // 7 with top index 5 and rows of 20, that is 20 * 3 = 60 below the list's top.
    m_tip.ShowFontSample(CPoint(r.right + 5, h * (s - t + 1) + r.top), face);
}

void CFontCombo::OnTimer(UINT_PTR id)
{
    // The timer runs for the life of the window, but only an open list shows a sample; OnCloseUp
    // hides it.
    if (id == kPreviewTimer && GetDroppedState())
        ShowPreview();
    Default();
}

void CFontCombo::MeasureItem(LPMEASUREITEMSTRUCT) {}

void CFontCombo::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect item(dis->rcItem);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    if (dis->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&item);
    COLORREF back = dc->GetBkColor();
    if (selected) {
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        back = GetSysColor(COLOR_HIGHLIGHT);
    }
    const int index = static_cast<int>(dis->itemID);
    // An empty combo asks for item -1, which gets a background and no text.
    const bool valid = index >= 0 && index < GetCount();
    CString face;
    const CFontObj* font = nullptr;
    if (valid) {
        GetLBText(index, face);
        auto found = Fonts().find(face);
        if (found != Fonts().end())
            font = found->second.get();
        // The item data marks an entry of the block, while the font's flag marks its ordinary
        // entry further down, so the two get different colours. The selection colour wins over
        // both.
        if (!selected && dis->itemData == kRecentItem)
            back = kRecentBlockBack;
        else if (!selected && font && font->m_inRecent)
            back = kRecentInListBack;
    }
    dc->FillSolidRect(&item, back);
    dc->SetBkMode(TRANSPARENT);
    if (!valid)
        return;
    if (font && m_images.IsCreated()) {
        if (font->m_type & 1)
            m_images.Draw(dc, 1, CPoint(item.left, item.top + 1), ILD_TRANSPARENT);
        else if (font->m_type & 2)
            m_images.Draw(dc, 0, CPoint(item.left, item.top + 1), ILD_TRANSPARENT);
    }
    dc->TextOut(item.left + kTextIndent, item.top + 1, face);
    // The separator under the recent block (not in the selection field).
    const bool inList = (dis->itemState & ODS_COMBOBOXEDIT) == 0;
    // Only the last entry of the block draws the double line: the next item is unmarked, or there
    // is none.
    if (inList && dis->itemData == kRecentItem && (index + 1 >= GetCount() || GetItemData(index + 1) != kRecentItem)) {
        const int y = item.top + 1 + dc->GetTextExtent(face).cy;
        CPen pen(PS_SOLID, 1, dc->GetTextColor());
        CPen* old = dc->SelectObject(&pen);
        for (int line : {y, y + 2}) {
            dc->MoveTo(item.left, line);
            dc->LineTo(item.right, line);
        }
        dc->SelectObject(old);
    }
}
