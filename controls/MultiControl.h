#pragma once
// The parameter panel: a self-drawn child window showing up to 30 items
// (sliders on four scales, check boxes and switches that enable other items,
// radio lists, segments, button rows, drop lists, colour, font, file and
// texture choices, XY pads, text and integer fields, info texts, spacers).
// Every value is a double; each change is posted to the parent as WM_HSCROLL
// (code 5 while changing, 8 when an edit ends) and the parent reads the
// values back by index.
//
// The class is split by concern: MultiControl.cpp (items, scales,
// dependencies, notification), MultiControlLayout.cpp (rows and scroll
// limits), MultiControlPaint.cpp, MultiControlTracks.cpp (slider tracks, pads,
// tags, scroll bar), MultiControlMouse.cpp and MultiControlFiles.cpp
// (textures, thumbnails, fonts, file picking).
//
// The engine library compiles the same files with TORVANE_BUILD: its class
// lives in namespace torvane and is the engine's IParamPanel; it has no kinds
// 25 to 27, a flag byte in place of tags, no list operations, fixed scroll bar
// colours and a few more getters.

#include "platform/windowing/Windowing.h"

#include <functional>
#include <memory>
#include <vector>

#ifdef TORVANE_BUILD
#include "engine/ParamPanel.h"
namespace torvane {
#endif

class CBlackXYSliderInline;

// One item slot.
struct CMultiItem {
    CString label;
    int kind = 0;
    int enabled = 1;
    // Program: 0 none, 1 the red dot, 2 and more a tag style. Library: the flag byte.
    int tag = 0;
    double minimum = 0;
    double maximum = 100;
    double value = 50;
    double extra = 0;
    CRect rect;
    CPoint dragStart;
    CPoint dragLast;
};

// What one layout pass gives: each item's row, the content height and the
// lowest scroll offset.
struct CMultiLayout {
    struct Row {
        CRect rect;       // the hit rectangle (empty for an item without a row)
        int y = 0;        // the row's reference line
        int height = 0;   // advance to the next row
        int margin = 15;  // right margin M
        bool shown = false;
    };
    Row rows[30];
    int contentHeight = 0;
    int lowestOffset = 0;
    bool scrollBar = false;
};

class CMultiControl : public CWnd
#ifdef TORVANE_BUILD
    , public IParamPanel
#endif
{
    DECLARE_DYNCREATE(CMultiControl)
public:
    static constexpr int kItems = 30;
    static constexpr UINT kChildId = 123456;
    static constexpr UINT kColourAccepted = 10028;

    CMultiControl();
    ~CMultiControl() override;

    // Public settings -------------------------------------------------------------
    COLORREF m_crBackground = 0x968984;
    COLORREF m_crButtonFace = 0x645550;
    COLORREF m_crButtonText = 0xC8C8C8;
#ifndef TORVANE_BUILD
    COLORREF m_crScrollBar = 0x5A4D48;
#endif
    int m_bDiamondTags = 0;
    int m_bLock = 0;
    CString m_sTexturesFolder;
    CString m_sThumbnailFolder;
    int m_bPanelEnabled = 1;
    int m_nRowHeight = 40;
    int m_nTextureRowHeight = 40;

    // Creation --------------------------------------------------------------------
    BOOL Create(const RECT& rect, CWnd* parent);
    void SetCount(int count)
#ifdef TORVANE_BUILD
        override
#endif
        ;
    void ResetItems();

    // Items -------------------------------------------------------------------------
    void SetItem(int index, const CString& label, double value, double minimum, double maximum, int kind, double extra)
#ifdef TORVANE_BUILD
        override
#endif
        ;
    void SetValue(int index, double value)
#ifdef TORVANE_BUILD
        override
#endif
        ;
    // Out-of-range indexes are ignored (hosts and effect files reach these).
    void SetSliderPosition(int index, double position);
    double GetValue(int index) const
#ifdef TORVANE_BUILD
        override
#endif
        ;
    BOOL IsItemEnabled(int index) const;
    void ApplyDependencies();
    const CMultiItem& Item(int index) const { return m_items[index]; }
    // The item's hit rectangle at the last paint (empty before it, or for an item without a row).
    CRect GetRowRect(int index) const { return Valid(index) ? m_layout.rows[index].rect : CRect(); }

#ifdef TORVANE_BUILD
    void SetItemFlag(int index, int flag);
    double GetExtra(int index) const override;
    CString GetLabel(int index) const;
    int GetKind(int index) const override;
    int GetCount() const override { return m_nCount; }
    int GetCurrentItem() const { return m_nLastTouched; }
    double GetCurrentValue() const;
    // The seam the parameter list talks through.
    void SetItemMark(int index, int mark) override { SetItemFlag(index, mark); }
    CString GetText(int index) const override { return GetLabel(index); }
    int GetLastChangedItem() const override { return GetCurrentItem(); }
    double GetLastChangedValue() const override { return GetCurrentValue(); }
#else
    int GetCount() const { return m_nCount; }
    void EnableItem(int index, BOOL enable);
    void SetPanelEnabled(BOOL enable);
    int GetDefinedCount() const { return m_nDefinedCount; }
    int GetLastTouchedItem() const { return m_nLastTouched; }
    // Lists
    void AddListEntry(int index, const CString& text, int id);
    void ClearList(int index);
    CString GetListEntry(int index, int n) const;
    void ReplaceListEntry(int index, int n, const CString& text);
    // Kept though nothing calls it: reads back the shared id list that AddListEntry fills.
    int GetListId(int position) const;
    // Kept though nothing calls it: finds a position in the shared id list that AddListEntry fills.
    int FindListId(int id) const;
    // Tags
    void AddTagStyle(COLORREF colour, const CString& name);
    void SetItemTag(int index, int tag);
    void ClearTags();
#endif

    // Notification: WM_HSCROLL to the parent, code in the low word, the
    // current item's value truncated in the high word.
    void NotifyParent(int code);
    // The value text of a slider.
    CString FormatValueText(int index) const;

    // Layout and painting ---------------------------------------------------------------
    // The rows for a client of width x height at the scroll offset; measure
    // gives the word-wrapped height of a text at a width (info and
    // multi-line texts).
    CMultiLayout Layout(int width, int height, int scrollOffset,
                        const std::function<int(const CString&, int)>& measure) const;
    // Paints the whole panel for a client of width x height into dc, at the
    // device pixel ratio of dc; records the rows for hit testing.
    void PaintPanel(CDC* dc, int width, int height);
    // Fills a disc of the diameter centred on (cx, cy), pixel by pixel.
    static void FillDisc(CDC* dc, int diameter, int cx, int cy, COLORREF colour);

    // Textures, thumbnails, fonts and files -------------------------------------------------------------
    CString FillTextureChoices(const CString& path);
    void SelectTextureChoice(int index);
    CString GetThumbnailFile(const CString& path) const;
    void DrawThumbnail(CDC* dc, const CRect& row, const CString& path, BOOL enabled);
    void BuildFontList();
    void PickImageFile(int mode, int index);
    // Dulls a disabled thumbnail's pixel (R, G, B in and out).
    static void DullPixel(BYTE& r, BYTE& g, BYTE& b);

    const std::vector<CString>& TextureChoices() const { return m_textureChoices; }
    const std::vector<CString>& FontNames() const { return m_fontNames; }
    int ScrollOffset() const { return m_nScrollOffset; }
    int CurrentItem() const { return m_nCurrentItem; }
    int EntryItem() const { return m_nEntryItem; }
    int ExpandedXYText() const { return m_nExpandedXY; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnColourAccepted(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEditEnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListEnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEditChange(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    friend class CMultiPainter;

    static bool Valid(int index) { return index >= 0 && index < kItems; }
    // The kind an item is drawn and hit as: 150 and more lose 150; kinds the
    // build does not have count as hidden.
    int ShownKind(int index) const;
    bool IsSliderKind(int kind) const { return kind == 0 || kind == 11 || kind == 13 || kind == 14; }
    // Stores a value already clamped: the zero snap, then the linked items.
    void StoreValue(int index, double value);
    void CopyToLinked(int index);
    bool HasTag(int index) const;
    void Repaint();
    // Mouse helpers
    void PressItem(int index, UINT flags, CPoint point);
    void StartDrag(int index, CPoint point);
    void SetPadFromPoint(int index, CPoint point, bool fractions);
    void EndEntry(bool restore);
    void StartEntry(int index);
    bool ScrollBarHit(CPoint point) const;
    void ScrollFromThumb(int y, int grab);
    int ThumbLength() const;
    void ApplyEditText(int index, const CString& text, bool onlyWhenDifferent);
    int StripFirstFromPointer(int index, int y) const;
    void OpenColourPopup();

    CMultiItem m_items[kItems];
    int m_nCount = 1;
    int m_nDefinedCount = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CWnd* m_pParent = nullptr;

    // Interaction
    int m_nCurrentItem = -1;
    int m_nLastTouched = 0;
    int m_bDragging = 0;
    double m_dDragStartValue = 0;
    int m_nHovered = -1;
    int m_bOnTag = 0;
    int m_nScrollOffset = 0;
    int m_bScrollHovered = 0;
    int m_bScrollDragged = 0;
    int m_nGrabOffset = 0;
    int m_nEntryItem = -1;
    CString m_sEntryText;
    int m_bEntryAllSelected = 0;
    double m_dEntryStartValue = 0;
    int m_nPressedButton = -1;
    int m_nPressedArrow = 0;
    int m_nColourItem = -1;
    int m_nEditItem = -1;
    int m_nListItem = -1;
    int m_nExpandedXY = -1;
    int m_nStripFirst = 0;
    int m_nStripDrawnFirst = 0;
    bool m_bStripDrag = false;
    bool m_bCtrlHeld = false;
    bool m_bColourPending = false;

    // The last paint
    CMultiLayout m_layout;
    bool m_bPainted = false;

    // Lists
    std::vector<CString> m_textureChoices;
    std::vector<CString> m_fontNames;
    std::vector<int> m_hueTable;  // 0x00BBGGRR per track pixel of the rainbow styles
    int m_nHueWidth = 0;
    // The colour pads, kept between paints: the colour field once per size,
    // the picture again only when the position moves.
    struct PadKey {
        int kind = -1, width = 0, height = 0, scale = 0;
    };
    std::unique_ptr<CBlackXYSliderInline> m_pads[kItems];
    PadKey m_padKeys[kItems];
#ifndef TORVANE_BUILD
    std::vector<int> m_listIds;
    struct TagStyle {
        COLORREF colour;
        CString name;
    };
    std::vector<TagStyle> m_tagStyles;
#endif
};

// A value as an int, truncated and held to the int range (0 for NaN): item
// fields come from effect files and hosts and may hold anything.
int MultiInt(double v);
// A count held to 0..cap.
int MultiCount(double v, int cap);
// The count + 1 edges, from left to right, of a row of radio segments whose
// captions are the label's parts between vertical bars: each segment takes
// a share of the row as its mark and its caption's letters need, so a long
// caption beside a short one is not cut.
std::vector<int> MultiSegmentEdges(const CString& label, int count, int left, int right);

// A colour row's swatch: the straight part from left to right, with round
// ends of the row's height standing out on either side, and the label's
// room before it. The swatch keeps its place at the row's right end unless
// the label needs the room: then it starts after the label and is shorter,
// never shorter than a round end; a label that still does not fit ends
// before the swatch's round end.
struct MultiSwatch {
    int left;
    int right;
    int labelRight;
};
MultiSwatch MultiColourSwatch(const CRect& row, int labelWidth, int height);

// The slider scales: position from a value and back (kinds 11, 13, 14; the
// position is the value on every other kind).
double MultiPositionFromValue(int kind, double value, double minimum, double maximum);
double MultiValueFromPosition(int kind, double position, double minimum, double maximum);

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
