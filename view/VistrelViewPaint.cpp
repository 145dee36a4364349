// CVistrelView: painting. Until the canvas paint is joined, the view shows
// its background only.

#include "view/VistrelView.h"

#include "platform/gdi/DC.h"

void CVistrelView::OnDraw(CDC*) {}
