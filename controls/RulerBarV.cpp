#include "controls/RulerBarV.h"

IMPLEMENT_DYNAMIC(CRulerBarV, CRulerBase)

// Its canvas starts empty at the origin; the horizontal ruler's data fills it.
CRulerBarV::CRulerBarV() : CRulerBase(true) {}
