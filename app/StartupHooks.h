#pragma once
// What the program installs into the floors below it (StartupHooks.cpp):
// every floor's services, once, as the application starts; and, once the
// main window exists, the real screen and other programs' windows, messages
// from other programs, the question before an effect starts an outside
// program and the dialogs' runners.

void InstallProgramServices();
// Puts back every floor's own answers, as the application goes.
void RemoveProgramServices();

void InstallStartupHooks();
