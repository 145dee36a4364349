#include "document/DocumentRegistry.h"

#include <map>

namespace {
std::map<int, CVistrelDoc*>& Documents()
{
    static std::map<int, CVistrelDoc*> documents;
    return documents;
}
int g_lastId = 0;
} // namespace

int CDocumentRegistry::Register(CVistrelDoc* document)
{
    Documents()[++g_lastId] = document;
    return g_lastId;
}

void CDocumentRegistry::Unregister(int id) { Documents().erase(id); }

CVistrelDoc* CDocumentRegistry::Find(int id)
{
    const auto found = Documents().find(id);
    return found == Documents().end() ? nullptr : found->second;
}
