// Recall Parameters shows as the usual box captioned "Recall"; its name
// stays "Recall Parameters" outside the drawing.

#include "engine/nodes/GraphRecall.h"

namespace torvane {

int CGraphRecall::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_name = u"Recall";
    const int result = DrawWithIcon(dc, offsetX, offsetY, currentId, zoom);
    m_name = u"Recall Parameters";
    return result;
}

} // namespace torvane
