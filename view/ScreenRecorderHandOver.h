#pragma once
// The screen recorder window and the frame-file dialog as they answer the
// canvas view's recorder commands; the start installs them.

class IRecorderHandOverServices;

IRecorderHandOverServices& ScreenRecorderHandOver();
