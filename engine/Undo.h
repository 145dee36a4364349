#pragma once
// The stored side of a graph: its graph section is exchanged through
// Serialize. The two object lists are kept for the record's shape; nothing in
// the engine fills them, and whatever they hold is deleted with them.

#include "platform/framework/Collections.h"
#include "platform/framework/Object.h"

class CArchive;

namespace torvane {

class CUndo {
public:
    CUndo() = default;
    virtual ~CUndo() { ClearUndoLists(); }
    CUndo(const CUndo&) = delete;
    CUndo& operator=(const CUndo&) = delete;

    virtual void Serialize(CArchive& ar, int mode) { (void)ar; (void)mode; }

protected:
    void ClearUndoLists()
    {
        for (CObList* list : {&m_undo, &m_redo}) {
            while (!list->IsEmpty())
                delete list->RemoveHead();
        }
    }

    CObList m_undo;
    CObList m_redo;
};

} // namespace torvane
