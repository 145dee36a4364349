#pragma once
// A pen that knows the context it was selected into and, when it goes,
// selects the stock black pen there first, so no context is ever left
// holding a deleted pen, however a painting routine returns.

#include "platform/gdi/Gdi.h"

class CSmartPen : public CPen {
public:
    CSmartPen(int style, int width, COLORREF colour) : CPen(style, width, colour) {}
    ~CSmartPen() override
    {
        if (m_dc)
            m_dc->SelectStockObject(BLACK_PEN);
    }
    CSmartPen(const CSmartPen&) = delete;
    CSmartPen& operator=(const CSmartPen&) = delete;

    void SelectInto(CDC* dc)
    {
        m_dc = dc;
        if (dc)
            dc->SelectObject(this);
    }

private:
    CDC* m_dc = nullptr;
};
