#include "platform/windowing/DropListStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

#include <map>

namespace {

// Some styles (Fusion among them) open a list of fixed choices as a menu
// over its box, centred on the chosen item. A box asks its style through
// this proxy, which answers that one question as the list-below styles do.
class ListBelowStyle : public QProxyStyle {
public:
    explicit ListBelowStyle(QStyle* base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// One proxy per application style, over an instance of that style of its
// own (a proxy takes its base style over).
QStyle* ListBelowStyleFor(QStyle* applicationStyle)
{
    static std::map<QString, QPointer<QStyle>> made;
    const QString name = applicationStyle->name();
    QPointer<QStyle>& style = made[name];
    if (!style) {
        QStyle* base = name.isEmpty() ? nullptr : QStyleFactory::create(name);
        if (!base)
            return nullptr;
        style = new ListBelowStyle(base);
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

void VsOpenListBelow(QComboBox* combo)
{
    if (!combo || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QStyle* applicationStyle = QApplication::style();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    if (!applicationStyle->styleHint(QStyle::SH_ComboBox_Popup, &option, combo))
        return;
    if (QStyle* style = ListBelowStyleFor(applicationStyle))
        combo->setStyle(style);
}
