#pragma once
// CFontObj: one font of the application's font table, which every font list
// of a run shares (face name to this record).

#include "platform/framework/Object.h"
#include "platform/framework/Types.h"

class CFontObj : public CObject {
public:
    // The font sits in the block of recently chosen fonts.
    BOOL m_inRecent = FALSE;
    // 0 another screen font, 1 TrueType, 2 a printer's device font.
    int m_type = 0;
};
