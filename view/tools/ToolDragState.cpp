/*
 * Empties the stroke list, deleting each untyped pointer as a CBezierItem.
 */
#include "view/tools/ToolDragState.h"

#include "objects/Bezier.h"

void ToolDragState::FreeStrokePoints()
{
    while (!strokePoints.IsEmpty()) delete static_cast<CBezierItem*>(strokePoints.RemoveHead());
}
