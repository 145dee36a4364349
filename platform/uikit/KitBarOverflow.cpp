// The overflow of a bar outside the main window (in a pane or a tool
// window): it has no room to expand into, so what does not fit goes, in
// order, behind an extension button whose menu runs it; a label goes with
// the control after it, never standing alone in front of the extension.

#include "platform/uikit/KitCommandBar.h"

#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitQt.h"
#include "platform/uikit/KitTheme.h"

#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Lays the bar out again after each resize; the toolkit's own layout has
// placed the widgets by then.
class OverflowWatcher : public QObject {
public:
    OverflowWatcher(QObject* parent, std::function<void()> fit) : QObject(parent), m_fit(std::move(fit)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_fit();
        return false;
    }

private:
    std::function<void()> m_fit;
};

}  // namespace

QToolBar* CKitCommandBar::OverflowingBar() const
{
    if (m_hosted || m_isMenuBar || m_columns > 0 || !m_hWnd)
        return nullptr;
    auto* bar = qobject_cast<QToolBar*>(KitWidgetOf(m_hWnd));
    return bar && bar->orientation() == Qt::Horizontal ? bar : nullptr;
}

void CKitCommandBar::MakeExtension()
{
    QToolBar* bar = OverflowingBar();
    if (!bar)
        return;
    if (!bar->property("kitOverflowWatched").toBool()) {
        bar->setProperty("kitOverflowWatched", true);
        bar->installEventFilter(new OverflowWatcher(bar, [this] { FitRow(); }));
    }
    auto* extension = new QToolButton(bar);
    extension->setObjectName(QStringLiteral("kit_bar_extension"));
    extension->setAutoRaise(true);
    extension->setFocusPolicy(Qt::NoFocus);
    extension->setIcon(bar->style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar));
    // The menu opens on the press and the press returns, as the bar's
    // other pop-ups do; a choice arrives later.
    auto* menu = new QMenu(extension);
    QObject::connect(extension, &QToolButton::pressed, menu, [this, menu, extension] {
        FillOverflowMenu(menu);
        if (!menu->isEmpty())
            menu->popup(extension->mapToGlobal(QPoint(0, extension->height())));
    });
    m_extension = bar->addWidget(extension);
    m_extension->setVisible(false);
}

void CKitCommandBar::ShowControlAction(CKitControl& control)
{
    const bool shown = !control.IsHidden() && !control.m_overflowed;
    if (control.m_action)
        control.m_action->setVisible(shown);
    if (control.m_separator)
        control.m_separator->setVisible(shown);
}

void CKitCommandBar::FitRow()
{
    QToolBar* bar = OverflowingBar();
    // A hidden bar is fitted when it shows.
    if (!bar || !m_extension || m_fitting || !bar->isVisible())
        return;
    m_fitting = true;
    QWidget* extension = static_cast<QWidgetAction*>(m_extension)->defaultWidget();
    const auto laidOut = [bar] {
        if (bar->layout()) {
            bar->layout()->invalidate();
            bar->layout()->activate();
        }
    };
    // The first control, from index on, that the toolkit left out of the row.
    const auto firstLeftOut = [this](size_t end) -> size_t {
        for (size_t i = 0; i < end; ++i) {
            const CKitControl& c = *m_controls[i];
            if (!c.IsHidden() && c.m_widget && c.m_widget->isHidden())
                return i;
        }
        return end;
    };
    // Everything that may show, shows; where the row ends, the toolkit says.
    for (auto& control : m_controls) {
        control->m_overflowed = false;
        ShowControlAction(*control);
    }
    m_extension->setVisible(false);
    laidOut();
    size_t cut = firstLeftOut(m_controls.size());
    // Each pass moves the cut back before the labels that lead up to it,
    // until the row and the extension fit together.
    while (cut < m_controls.size()) {
        while (cut > 0 && (m_controls[cut - 1]->IsHidden() || m_controls[cut - 1]->GetType() == kitControlLabel))
            --cut;
        for (size_t i = 0; i < m_controls.size(); ++i) {
            m_controls[i]->m_overflowed = i >= cut;
            ShowControlAction(*m_controls[i]);
        }
        m_extension->setVisible(true);
        laidOut();
        const size_t still = firstLeftOut(cut);
        if (still < cut)
            cut = still;
        else if (extension->isHidden() && cut > 0)
            --cut;  // the extension itself found no room
        else
            break;
    }
    m_fitting = false;
}

void CKitCommandBar::FillOverflowMenu(QMenu* menu)
{
    menu->clear();
    const CKitImageManager* images = m_pCommandBars ? m_pCommandBars->GetImageManager() : nullptr;
    for (auto& owned : m_controls) {
        CKitControl* c = owned.get();
        if (!c->m_overflowed || c->IsHidden())
            continue;
        if (c->GetBeginGroup() && !menu->isEmpty())
            menu->addSeparator();
        if (c->GetType() == kitControlLabel) {
            // The label heads the commands that follow it.
            QAction* heading = menu->addAction(KitToolkitText(c->GetCaption()).trimmed());
            heading->setEnabled(false);
            continue;
        }
        if (c->GetType() == kitControlComboBox || c->GetID() == 0)
            continue;
        const CString tip = m_pCommandBars ? m_pCommandBars->GetTipText(c->GetID()) : CommandTip(c->GetID());
        QAction* item = menu->addAction(KitIconForCommand(c->GetIconId(), images), KitToolkitText(tip));
        item->setEnabled(c->GetEnabled() != FALSE);
        item->setCheckable(c->GetChecked() != FALSE);
        item->setChecked(c->GetChecked() != FALSE);
        const bool opens = c->GetType() == kitControlPopup || c->GetType() == kitControlButtonPopup;
        QObject::connect(item, &QAction::triggered, menu, [this, c, opens] {
            if (opens)
                OpenPopup(*c);
            else
                RunCommand(c->GetID());
        });
    }
}
