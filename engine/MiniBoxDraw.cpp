#include "engine/MiniBoxDraw.h"

#include "engine/GraphMaster.h"
#include "engine/WorkspacePaint.h"

namespace torvane {

void CMiniBoxDraw::Ask(const CString& question, const CString& firstAnswer, const CString& secondAnswer, int x, int y)
{
    m_question = question;
    m_firstAnswer = firstAnswer;
    m_secondAnswer = secondAnswer;
    m_x = x;
    m_y = y;
    m_active = 1;
}

void CMiniBoxDraw::Draw(CDC* dc, int ox, int oy, float zoom)
{
    if (!dc || !m_active)
        return;
    {
        WorkspacePainter paint(dc);
        paint.Brush(m_boxColour);
        paint.Pen(PS_SOLID, ZoomPx(2.5f, zoom), RGB(32, 32, 32));
        paint.RoundRect(CGraphNode::ScaleRect(RECT{m_x, m_y, m_x + 100, m_y + 85}, ox, oy, zoom), ZoomPx(15, zoom));
        paint.Font(ZoomPx(-11, zoom), paint::kNormal);
        paint.TextColour(RGB(0, 0, 0));
        paint.Text(m_question, CGraphNode::ScaleRect(RECT{m_x + 5, m_y + 5, m_x + 95, m_y + 51}, ox, oy, zoom),
                   DT_CENTER | DT_WORDBREAK);
    }
    const int line = m_y + 65;
    if (m_secondAnswer.IsEmpty()) {
        CGraphMaster::DrawLabel(dc, m_firstAnswer, m_x + 50, line, ox, oy, m_buttonColour, RGB(0, 0, 0), zoom, 0);
    } else {
        CGraphMaster::DrawLabel(dc, m_firstAnswer, m_x + 33, line, ox, oy, m_buttonColour, RGB(0, 0, 0), zoom, 0);
        CGraphMaster::DrawLabel(dc, m_secondAnswer, m_x + 67, line, ox, oy, m_buttonColour, RGB(0, 0, 0), zoom, 0);
    }
}

} // namespace torvane
