#pragma once
// Makes the screen recorder window and the frame-file dialog answer the
// canvas view's recorder commands.

void InstallScreenRecorder();
