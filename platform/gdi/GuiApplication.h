#pragma once
// Fonts and painting need Qt's application object. The platform layer makes
// one on first need when the program has not made its own, so callers and
// tests never have to.

// True when a GUI application object exists (made now if there was none).
// It is a widgets application, so the windowing layer can use it as well.
bool VsEnsureGuiApplication();

// The arguments every application object of the layer is made with; Qt keeps
// them for the object's life. A process that chose no Qt platform gets X11
// when a display answers and the offscreen platform otherwise, so a host of
// the engine without a display still draws text instead of aborting.
char** VsQtArguments(int** argc);

// A program that must run on one platform names it before the application
// object exists; the choice goes into the arguments above, not the
// environment, so programs it starts keep the user's own choice.
void VsChooseToolkitPlatform(const char* name);

// True when a platform choice as QT_QPA_PLATFORM spells it (one name or a
// list split by ';') asks for a Wayland platform. The program's windows,
// grabs and key events are X11's, so such a choice is not followed.
bool VsPlatformChoiceIsWayland(const char* choice);
