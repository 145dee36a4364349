#pragma once
#include <functional>
// The open documents by number. A package editor keeps its parent document's
// number rather than a pointer: a parent that was closed is simply not found.

class CVistrelDoc;

class CDocumentRegistry {
public:
    // A number never handed out before (UI thread only, as documents are).
    static int Register(CVistrelDoc* document);
    static void Unregister(int id);
    // nullptr when no open document has the number.
    static CVistrelDoc* Find(int id);
    // Every open document in the order they were made.
    static void ForEach(const std::function<void(CVistrelDoc*)>& visit);
};
