// Screen Mask's face: the two-input box with the picture and the screen named.

#include "engine/nodes/GraphScreenNodes.h"
#include "engine/nodes/NodeFaces.h"

namespace torvane {

int CGraphLinescreen::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    if (!dc)
        return 0;
    DrawNamedInputsBox(*this, dc, offsetX, offsetY, currentId, zoom, u"Image", u"Screen Mask", -10);
    return 1;
}

} // namespace torvane
