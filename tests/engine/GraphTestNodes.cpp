/*
 * Binds the three run messages to the handlers through which CRecordingWnd records them.
 */
#include "engine/GraphTestNodes.h"

namespace graphtest {

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_MESSAGE(2049, &CRecordingWnd::OnProgress)
    ON_COMMAND(32813, &CRecordingWnd::OnDone)
    ON_COMMAND(32817, &CRecordingWnd::OnAborted)
END_MESSAGE_MAP()

} // namespace graphtest
