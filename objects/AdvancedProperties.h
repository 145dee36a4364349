#pragma once
// "Advanced Properties": the raw settings of one drawing object in a
// property grid, grouped and labelled with the members' own names. The
// dialog edits a private copy; the caller writes it back with ApplyTo after
// OK, so a cancelled edit never reaches the object.

#include "objects/DrawObject.h"
#include "platform/uikit/KitPropertyGrid.h"
#include "platform/windowing/Windowing.h"

class CAdvancedProperties : public CDialogEx {
public:
    enum : UINT {
        IDD = 753,
        IDC_GRID = 103,
        IDC_WARNING = 1240,
        IDC_PLACEHOLDER = 1307,
    };
    static constexpr int kGridTheme = 12;

    explicit CAdvancedProperties(CWnd* parent = nullptr);

    // The object's settings become the dialog's; none leaves them.
    void SetObject(const CDrawObject* object);
    // The editable members go into the target; none does nothing.
    void ApplyTo(CDrawObject* target) const;

    const CDrawObject& GetObject() const { return m_object; }
    CKitPropertyGrid& GetGrid() { return m_grid; }
    // Every item's value into the private object, as OK does.
    void ReadBack();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillGrid();

    CKitPropertyGrid m_grid;
    CDrawObject m_object;
    CStatic m_placeholder;
};
