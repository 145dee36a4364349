/*
 * Finds the key view by calling the installed function on each request, keeping no view pointer.
 */
#include "library/LibraryView.h"

#include <utility>

namespace {

PaneKeyViewSource g_source = nullptr;

} // namespace

PaneKeyViewSource SetPaneKeyViewSource(PaneKeyViewSource source) { return std::exchange(g_source, source); }

ILibraryView* GetPaneKeyView() { return g_source ? g_source() : nullptr; }
