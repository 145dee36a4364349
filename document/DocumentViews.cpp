/*
 * Holds the installed registry as an unowned pointer, null until one is set.
 */
#include "document/DocumentViews.h"

namespace {
IDocumentViews* g_views = nullptr;
}

IDocumentViews* GetDocumentViews() { return g_views; }

void SetDocumentViews(IDocumentViews* views) { g_views = views; }
