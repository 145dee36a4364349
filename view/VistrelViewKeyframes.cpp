// CVistrelView: keyframes of what an edit changed, in animation mode.

#include "view/VistrelView.h"

#include "document/VistrelDoc.h"

void CVistrelView::RecordKeyframes(int, int)
{
    // Edits record keyframes only in animation mode; outside it the timeline
    // is left alone.
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->AnimationMode || doc->PackageEditing)
        return;
}
