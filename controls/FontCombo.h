#pragma once
// CFontCombo: the owner-drawn list of the system's fonts. Up to six recently
// chosen fonts head the list (item data 1) above the sorted full list (item
// data 0) and are remembered under "Font"/"MRU0".."MRU5"; the highlighted
// font of the open list is shown in its own face in a tip beside the list;
// a typed name that is no font gives way to the text the box had when it
// got the focus. Every combo of a run shares the application's font table.

#include "controls/ControlResourceServices.h"
#include "controls/FontObj.h"
#include "controls/TipWnd.h"
#include "platform/windowing/Windowing.h"

#include <map>
#include <memory>

class CFontCombo : public CComboBox {
    DECLARE_DYNAMIC(CFontCombo)
public:
    enum : UINT { IDB_FONT_KINDS = 357 };
    static constexpr UINT_PTR kPreviewTimer = 1;
    static constexpr UINT kPreviewPeriod = 250;
    static constexpr int kRecentMax = 6;
    // Item data of the recent block's entries.
    static constexpr DWORD_PTR kRecentItem = 1;
    // Room for the kind mark before a face name.
    static constexpr int kTextIndent = 17;
    // The recent block's background and that of a recent font in the full list (0x00BBGGRR).
    static constexpr COLORREF kRecentBlockBack = 0xFFFFE8;
    static constexpr COLORREF kRecentInListBack = 0xE0FFFF;

    using FontTable = IControlResourceServices::FontTable;

    CFontCombo() = default;
    ~CFontCombo() override;

    // The shared table (see ControlResources.h), filled from the screen's families the first time.
    static FontTable& Fonts();
    static void EnumerateFonts();

    void Fill();
    // The selected index (CB_ERR with none, lf untouched); lf gets height
    // 10, normal weight, the default character set and the selected face.
    int GetSelectedLogFont(LOGFONT* lf) const;
    // The font heads the recent block; unknown names change nothing.
    void AddRecent(const CString& face);
    // Number of entries of the recent block.
    int RecentCount() const;

    CTipWnd m_tip;
    CString m_lastGood;
    CImageList m_images;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSetFocus();
    afx_msg void OnKillFocus();
    afx_msg void OnCloseUp();
    DECLARE_MESSAGE_MAP()

private:
    void ValidateText();
    void ShowPreview();
    void HidePreview();
    void StoreRecent();
};
