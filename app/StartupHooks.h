#pragma once
// The hooks the program installs into the layers below it once the main
// window exists (StartupHooks.cpp): the real screen and other programs'
// windows, messages from other programs, the question before an effect
// starts an outside program, the document's shell and the image loader.

void InstallStartupHooks();
