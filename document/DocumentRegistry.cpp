/*
 * Maps rising numbers to open documents without owning them.
 */
#include "document/DocumentRegistry.h"

#include <map>

namespace {
// Being local, the map exists before its first use, even from another static's constructor.
std::map<int, CVistrelDoc*>& Documents()
{
    static std::map<int, CVistrelDoc*> documents;
    return documents;
}
int g_lastId = 0;
} // namespace

int CDocumentRegistry::Register(CVistrelDoc* document)
{
    // Incremented first, so numbering starts at 1 and 0 is never handed out.
    Documents()[++g_lastId] = document;
    return g_lastId;
}

void CDocumentRegistry::Unregister(int id) { Documents().erase(id); }

CVistrelDoc* CDocumentRegistry::Find(int id)
{
    const auto found = Documents().find(id);
    return found == Documents().end() ? nullptr : found->second;
}

void CDocumentRegistry::ForEach(const std::function<void(CVistrelDoc*)>& visit)
{
    // A copy: the visit may open or close documents.
    const std::map<int, CVistrelDoc*> documents = Documents();
    // Documents closed by an earlier visit are skipped; newly opened ones are not visited.
    for (const auto& [id, document] : documents)
        if (Find(id)) visit(document);
}
