#pragma once
// Private to the UI kit: the toolkit's widgets behind the kit's windows. The
// kit's frame is a main window; its menu bar, tool bars, docking panes and
// status bar are that main window's own bars and docks, each still a window
// of ours (an HWND) so the framework's calls reach it. Only .cpp files of
// platform/uikit include this header.

#include "platform/windowing/WindowCore.h"

#include <QIcon>
#include <QMainWindow>

#include <functional>

class CWnd;
class CKitImageManager;

// A window class whose windows are one toolkit widget made by a factory. The
// widget handles its own input (the framework's handlers still see it first).
// factory sets window.outer and window.client when they differ.
typedef std::function<QWidget*(VsWindow& window, const CREATESTRUCT& cs, QWidget* parent)> KitWidgetFactory;
LPCTSTR KitRegisterWidgetClass(const char16_t* name, KitWidgetFactory factory);

// The main window behind a kit frame; null for any other window.
QMainWindow* KitMainWindowOf(const CWnd* frame);
QMainWindow* KitMainWindowOf(HWND hwnd);
// The widget of a window of ours; null for none.
QWidget* KitWidgetOf(HWND hwnd);
// Keeps a window's WS_VISIBLE in step with its widget when the toolkit hides
// or shows it (the user closing a dock or a bar).
void KitNoteShown(HWND hwnd, bool shown);

// The picture of a command: the icon set first, then the pictures of the
// tool-bar strips; null when it has neither.
QIcon KitIconForCommand(UINT command, const CKitImageManager* images);
// B, G, R, A pixels as a picture.
QIcon KitIconFromPixels(const std::vector<BYTE>& pixels, int width, int height);

// The desktop's application font and palette.
QFont KitApplicationFont();

// Glyphs of the pane captions, drawn in the palette's text colour.
enum class KitGlyph { Close, Pin, Unpin };
QIcon KitGlyphIcon(KitGlyph glyph, const QColor& color);

// Captions with the toolkit's mnemonic mark ('&' is the same) and the keys
// after a tab shown as the shortcut.
QString KitToolkitText(const CString& text);
