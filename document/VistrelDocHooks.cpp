// Operations the document calls whose real work comes with the drawing
// renderer; until then they change nothing.

#include "document/VistrelDoc.h"

void CVistrelDoc::RerenderPushBackObjects() {}
