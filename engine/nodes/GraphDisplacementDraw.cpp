// Displacement's face: the two-input box with the picture and the map named.

#include "engine/nodes/GraphRemapNodes.h"
#include "engine/nodes/NodeFaces.h"

namespace torvane {

int CGraphDisplacement::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    if (!dc)
        return 0;
    DrawNamedInputsBox(*this, dc, offsetX, offsetY, currentId, zoom, u"Image", u"Displacement Map", 10);
    return 1;
}

} // namespace torvane
