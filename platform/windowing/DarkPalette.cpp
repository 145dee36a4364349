/*
 * Builds one QPalette from a button and a window colour, overrides the roles listed in a table,
 * greys the disabled text roles, and then hands the result to QGuiApplication, so nothing changes
 * on screen until the last call.
 */
#include "platform/windowing/DarkPalette.h"

#include "platform/framework/Types.h"
#include "platform/windowing/WindowCore.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QColor Color(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace

void VsUseDarkPalette()
{
    VsEnsureToolkit();
    // The shades of the bevels come from the button and window colours, as a
    // dark desktop palette has them.
    QPalette palette(Color(RGB(53, 53, 53)), Color(RGB(45, 45, 45)));
    const struct {
        QPalette::ColorRole role;
        COLORREF color;
    } colors[] = {
        {QPalette::Window, RGB(45, 45, 45)},       {QPalette::WindowText, RGB(230, 230, 230)},
        {QPalette::Base, RGB(30, 30, 30)},         {QPalette::AlternateBase, RGB(38, 38, 38)},
        {QPalette::Text, RGB(220, 220, 220)},      {QPalette::Button, RGB(53, 53, 53)},
        {QPalette::ButtonText, RGB(230, 230, 230)}, {QPalette::Mid, RGB(80, 80, 80)},
        {QPalette::Highlight, RGB(42, 130, 218)},  {QPalette::HighlightedText, RGB(255, 255, 255)},
        {QPalette::Link, RGB(110, 175, 255)},      {QPalette::LinkVisited, RGB(200, 150, 255)},
        {QPalette::ToolTipBase, RGB(60, 60, 60)},  {QPalette::ToolTipText, RGB(235, 235, 235)},
    };
    // Without a colour group, setColor fills the active, inactive and disabled groups alike.
    for (const auto& c : colors)
        palette.setColor(c.role, Color(c.color));
    // This has to follow the loop above, which would otherwise overwrite the disabled grey with
    // the normal text colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Color(RGB(128, 128, 128)));
    QGuiApplication::setPalette(palette);
}
