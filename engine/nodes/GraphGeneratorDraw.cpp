// The Generator's face: a solid colour shows as the box's fill, every other
// mode as the generator's colour with its icon; the mode's name in a tag.

#include "engine/nodes/GraphGenerator.h"
#include "engine/nodes/NodeParams.h"

namespace torvane {

int CGraphGenerator::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    const int mode = ItemWithin(*this, kMode, 0, 12);
    const bool solid = mode == kSolidColour;
    m_color = solid ? ColourParam(*this, kSetColour) : kBoxColour;
    if (!dc)
        return 0;
    if (solid)
        DrawStandard(dc, offsetX, offsetY, currentId, zoom);
    else
        DrawWithIcon(dc, offsetX, offsetY, currentId, zoom);
    DrawTag(dc, GetParamListItem(kMode, mode), offsetX, offsetY, GetPaletteColor(mode), RGB(0, 0, 0), zoom);
    return 1;
}

} // namespace torvane
