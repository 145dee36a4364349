#pragma once
// A small question box with one or two answers, painted on top of the
// workspace while a question is pending. Nothing in the library asks it a
// question, so it stays hidden unless Ask is called; answering belongs to a
// host that handles the mouse.

#include "platform/framework/String.h"
#include "platform/gdi/GdiTypes.h"

class CDC;

namespace torvane {

class CMiniBoxDraw {
public:
    virtual ~CMiniBoxDraw() = default;

    void Ask(const CString& question, const CString& firstAnswer, const CString& secondAnswer, int x, int y);
    // Nothing while no question is pending.
    void Draw(CDC* dc, int ox, int oy, float zoom);

    int m_active = 0;
    CString m_question = u"Default Question ?";
    CString m_firstAnswer = u"No";
    CString m_secondAnswer = u"Yes";
    int m_x = 0, m_y = 0;
    COLORREF m_boxColour = RGB(218, 183, 101);
    COLORREF m_buttonColour = RGB(53, 113, 202);
};

} // namespace torvane
