/*
 * Points icon lookups at a test's own theme folder and later puts the earlier search paths and
 * theme name back, from a copy the first use saves and the restore clears.
 */
#include "platform/testsupport/IconThemes.h"

#include "platform/windowing/WindowCore.h"

#include <QIcon>
#include <QStringList>

#include <optional>

namespace {

struct SavedTheme {
    QStringList searchPaths;
    QString name;
};

std::optional<SavedTheme>& Saved()
{
    static std::optional<SavedTheme> saved;
    return saved;
}

}  // namespace

void VsTestUseIconTheme(LPCTSTR searchFolder, LPCTSTR themeName)
{
    VsEnsureToolkit();
    // Two uses followed by one restore thus return to the state before the first.
    if (!Saved())
        Saved() = SavedTheme{QIcon::themeSearchPaths(), QIcon::themeName()};
    QIcon::setThemeSearchPaths({QString::fromStdU16String(std::u16string(searchFolder))});
    QIcon::setThemeName(QString::fromStdU16String(std::u16string(themeName)));
}

void VsTestRestoreIconTheme()
{
    if (!Saved())
        return;
    QIcon::setThemeSearchPaths(Saved()->searchPaths);
    QIcon::setThemeName(Saved()->name);
    Saved().reset();
}
