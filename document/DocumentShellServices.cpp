/*
 * Keeps the installed shell as an unowned pointer; callers get a shared silent shell while it is
 * null.
 */
#include "document/DocumentShellServices.h"

namespace {
IDocumentShellServices* g_shell = nullptr;
}

IDocumentShellServices& GetDocumentShellServices()
{
    static CSilentDocumentShell silent;
    return g_shell ? *g_shell : silent;
}

void SetDocumentShellServices(IDocumentShellServices* shell) { g_shell = shell; }
