/*
 * Routes four mouse and key messages to their logging handlers.
 */
#include "platform/x11/InputLogWnd.h"

BEGIN_MESSAGE_MAP(CInputLogWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()
