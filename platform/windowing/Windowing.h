#pragma once
// Everything of the windowing layer: windows and messages, dialogs and their
// data exchange, standard controls, boxes and common dialogs, threads, the
// application object, and the device contexts of windows.

#include "platform/gdi/Gdi.h"
#include "platform/windowing/CmdTarget.h"
#include "platform/windowing/ControlIds.h"
#include "platform/windowing/DataExchange.h"
#include "platform/windowing/Dialog.h"
#include "platform/windowing/DialogTemplate.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/MessageBox.h"
#include "platform/windowing/MessageIds.h"
#include "platform/windowing/MessageMap.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/ScrollBar.h"
#include "platform/windowing/Sync.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WaitCursor.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WinThread.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowStyles.h"
#include "platform/windowing/WindowTypes.h"
#include "platform/windowing/WorkerThread.h"
#include "platform/windowing/Wnd.h"
