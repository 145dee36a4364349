#pragma once
// The recorder's pixels on a Wayland desktop: the desktop's screen stream of
// the monitor the recorder's frame is on, opened when a recording starts
// (the desktop may ask the person first) and closed when it ends. The
// desktop draws the pointer into the stream when the recording includes it.

#include "animation/RecordCapture.h"

IRecordGrabberServices& StreamRecordGrabber();
