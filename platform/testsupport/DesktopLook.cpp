/*
 * Swaps the application's icon theme or palette for one a test chooses, and puts the earlier one
 * back. The first change of either kind saves what was in force in a function's static optional,
 * and later changes leave that copy alone. A restore applies the copy and empties it, so the next
 * change saves afresh; theme and palette are kept apart.
 */
#include "platform/testsupport/DesktopLook.h"

#include "platform/windowing/DarkPalette.h"
#include "platform/windowing/WindowCore.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QStringList>

#include <optional>

namespace {

struct SavedTheme {
    QStringList searchPaths;
    QString name;
};

std::optional<SavedTheme>& SavedIconTheme()
{
    static std::optional<SavedTheme> saved;
    return saved;
}

std::optional<QPalette>& SavedPalette()
{
    static std::optional<QPalette> saved;
    return saved;
}

QColor Color(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace

void VsTestUseIconTheme(LPCTSTR searchFolder, LPCTSTR themeName)
{
    VsEnsureToolkit();
    if (!SavedIconTheme())
        SavedIconTheme() = SavedTheme{QIcon::themeSearchPaths(), QIcon::themeName()};
    QIcon::setThemeSearchPaths({QString::fromStdU16String(std::u16string(searchFolder))});
    QIcon::setThemeName(QString::fromStdU16String(std::u16string(themeName)));
}

void VsTestRestoreIconTheme()
{
    // Without an earlier change there is nothing to put back.
    if (!SavedIconTheme())
        return;
    QIcon::setThemeSearchPaths(SavedIconTheme()->searchPaths);
    QIcon::setThemeName(SavedIconTheme()->name);
    SavedIconTheme().reset();
}

void VsTestUsePalette(COLORREF window, COLORREF windowText)
{
    VsEnsureToolkit();
    if (!SavedPalette())
        SavedPalette() = QGuiApplication::palette();
    // Starts from the palette in force, so roles other than these two keep their present colours.
    QPalette palette = QGuiApplication::palette();
    // Without a colour group the call sets active, inactive and disabled alike.
    palette.setColor(QPalette::Window, Color(window));
    palette.setColor(QPalette::WindowText, Color(windowText));
    QGuiApplication::setPalette(palette);
}

void VsTestUseDarkPalette()
{
    VsEnsureToolkit();
    if (!SavedPalette())
        SavedPalette() = QGuiApplication::palette();
    VsUseDarkPalette();
}

void VsTestRestorePalette()
{
    if (!SavedPalette())
        return;
    QGuiApplication::setPalette(*SavedPalette());
    SavedPalette().reset();
}
