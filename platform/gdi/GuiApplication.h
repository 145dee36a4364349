#pragma once
// Fonts and painting need Qt's application object. The platform layer makes
// one on first need when the program has not made its own, so callers and
// tests never have to.

// True when a GUI application object exists (made now if there was none).
// It is a widgets application, so the windowing layer can use it as well.
bool VsEnsureGuiApplication();
