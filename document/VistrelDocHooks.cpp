// Operations the document calls whose real work comes with the undo lists
// and with the drawing renderer; until then they change nothing.

#include "document/VistrelDoc.h"

void CVistrelDoc::SaveUndoState(int kind) { (void)kind; }

void CVistrelDoc::RerenderPushBackObjects() {}
