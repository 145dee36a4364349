/*
 * Asks the installed function for the view on each request; until one is installed the answer is
 * null.
 */
#include "library/LibraryViewServices.h"

#include <utility>

namespace {

PaneKeyViewSource g_source = nullptr;

}  // namespace

PaneKeyViewSource SetPaneKeyViewSource(PaneKeyViewSource source) { return std::exchange(g_source, source); }

ILibraryViewServices* GetPaneKeyView() { return g_source ? g_source() : nullptr; }
