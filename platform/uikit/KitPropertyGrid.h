#pragma once
// The kit's property grid: categories (expanded or collapsed, each with an
// optional description) holding items of six kinds: yes/no, whole number,
// list of named values, colour, text and decimal. The value column is edited
// in place: a list or yes/no item offers its choices, a colour item opens the
// colour popup, the others an edit field. A changed value is told to the
// parent (WM_KIT_PROPERTYGRID_NOTIFY); a typed value that does not parse is
// refused and the old value stays.

#include "platform/framework/String.h"
#include "platform/windowing/Edit.h"

#include <memory>
#include <utility>
#include <vector>

inline constexpr UINT WM_KIT_PROPERTYGRID_NOTIFY = 0x2A10;
// wParam of the notification; lParam is the item.
inline constexpr WPARAM KITPGN_ITEMVALUECHANGED = 1;

enum class KitPropertyKind { Category, Bool, Number, Enum, Color, Text, Double };

class CKitPropertyGrid;

class CKitPropertyGridItem {
public:
    CKitPropertyGridItem(KitPropertyKind kind, const CString& caption);
    ~CKitPropertyGridItem();
    CKitPropertyGridItem(const CKitPropertyGridItem&) = delete;
    CKitPropertyGridItem& operator=(const CKitPropertyGridItem&) = delete;

    KitPropertyKind GetKind() const { return m_kind; }
    const CString& GetCaption() const { return m_caption; }
    const CString& GetDescription() const { return m_description; }
    void SetDescription(const CString& text) { m_description = text; }
    BOOL GetReadOnly() const { return m_readOnly; }
    void SetReadOnly(BOOL readOnly) { m_readOnly = readOnly; }

    // Categories.
    CKitPropertyGridItem* AddChildItem(std::unique_ptr<CKitPropertyGridItem> item);
    CKitPropertyGridItem* AddChild(KitPropertyKind kind, const CString& caption);
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    CKitPropertyGridItem* GetChild(int index) const;
    void Expand();
    void Collapse();
    BOOL IsExpanded() const { return m_expanded; }

    // Values by kind.
    BOOL GetBool() const { return m_number != 0; }
    void SetBool(BOOL value) { m_number = value ? 1 : 0; }
    long long GetNumber() const { return m_number; }
    void SetNumber(long long value) { m_number = value; }
    double GetDouble() const { return m_double; }
    void SetDouble(double value) { m_double = value; }
    COLORREF GetColor() const { return static_cast<COLORREF>(m_number); }
    void SetColor(COLORREF color) { m_number = color; }
    const CString& GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }
    // Lists: the named values; the value is the chosen one's.
    void AddConstraint(const CString& name, long long value);
    int GetConstraintCount() const { return static_cast<int>(m_constraints.size()); }
    const CString& GetConstraintName(int index) const { return m_constraints[static_cast<size_t>(index)].first; }
    long long GetEnum() const { return m_number; }
    void SetEnum(long long value) { m_number = value; }

    // The value as the grid shows it, and from typed text (FALSE when the
    // text does not parse for the kind; the value stays).
    CString GetValueText() const;
    BOOL SetValueText(const CString& text);

private:
    friend class CKitPropertyGrid;
    KitPropertyKind m_kind;
    CString m_caption;
    CString m_description;
    BOOL m_readOnly = FALSE;
    BOOL m_expanded = FALSE;
    long long m_number = 0;
    double m_double = 0;
    CString m_text;
    std::vector<std::pair<CString, long long>> m_constraints;
    std::vector<std::unique_ptr<CKitPropertyGridItem>> m_children;
};

class CKitPropertyGrid : public CWnd {
    DECLARE_DYNAMIC(CKitPropertyGrid)
public:
    CKitPropertyGrid();
    ~CKitPropertyGrid() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT nID);
    // The kit's grid look by number; any number is accepted.
    void SetTheme(int theme);
    int GetTheme() const { return m_theme; }
    CKitPropertyGridItem* AddCategory(const CString& caption);
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    CKitPropertyGridItem* GetCategory(int index) const;
    // The nth item of a caption (categories' items in order); null for none.
    CKitPropertyGridItem* FindItem(const CString& caption, int nth = 0) const;

    // Rows as shown (expanded categories show their items).
    int GetRowCount() const;
    CKitPropertyGridItem* GetRow(int row) const;
    CRect GetRowRect(int row) const;
    CRect GetValueRect(int row) const;
    CKitPropertyGridItem* GetSelectedItem() const { return m_selected; }
    // Starts editing the value of a row, as a click on it does.
    void EditRow(int row);
    // Commits or drops the running in-place edit.
    void EndEdit(BOOL commit);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void Changed(CKitPropertyGridItem* item);
    int RowHeight() const;
    int DescriptionHeight() const;

    std::vector<std::unique_ptr<CKitPropertyGridItem>> m_categories;
    CKitPropertyGridItem* m_selected = nullptr;
    CKitPropertyGridItem* m_editing = nullptr;
    CKitPropertyGridItem* m_colorItem = nullptr;
    std::unique_ptr<CEdit> m_edit;
    int m_theme = 0;
    int m_top = 0;
};
