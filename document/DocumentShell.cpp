/*
 * Answers the installed shell, or a shared silent one while none is set.
 */
#include "document/DocumentShell.h"

namespace {
IDocumentShell* g_shell = nullptr;
}

IDocumentShell& GetDocumentShell()
{
    static CSilentDocumentShell silent;
    return g_shell ? *g_shell : silent;
}

void SetDocumentShell(IDocumentShell* shell) { g_shell = shell; }
