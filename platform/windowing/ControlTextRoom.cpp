#include "platform/windowing/ControlTextRoom.h"
#include "platform/windowing/ControlCore.h"
#include "platform/windowing/WindowCore.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>

namespace {

SIZE Size(int cx, int cy)
{
    return SIZE{cx, cy};
}

// A push button's text with the style's button margin and frame on each side,
// as the style sizes a button, without the smallest width some styles give
// every button.
SIZE PushButtonNeeds(const QPushButton& button)
{
    const QFontMetrics metrics(button.font());
    const QStyle* style = button.style();
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                       2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    const QSize text = metrics.size(Qt::TextShowMnemonic, button.text());
    return Size(text.width() + margin, text.height());
}

// The lines a text takes when it wraps at width, each paragraph one line at least.
int WrappedLines(const QString& text, const QFont& font, int width)
{
    int lines = 0;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++count;
        }
        layout.endLayout();
        lines += std::max(1, count);
    }
    return lines;
}

// A label that wraps needs room for its longest word and, at its own width,
// for every line; one that does not wrap needs its whole text on a line.
SIZE LabelNeeds(const QLabel& label)
{
    const QFontMetrics metrics(label.font());
    // A label of a control shows its mark as an underline, not as a character.
    const QString shown = label.buddy() ? VsWithoutMnemonics(VsC(label.text())) : label.text();
    const QMargins margins = label.contentsMargins();
    const int extraX = margins.left() + margins.right() + 2 * label.margin();
    const int extraY = margins.top() + margins.bottom() + 2 * label.margin();
    if (!label.wordWrap()) {
        const QSize text = metrics.size(0, shown);
        return Size(text.width() + extraX, text.height() + extraY);
    }
    int widest = 0;
    for (const QString& word : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    const int lines = WrappedLines(shown, label.font(), label.width() - extraX);
    return Size(widest + extraX, lines * metrics.height() + extraY);
}

// Where the style puts a group box's title or frame, in the box's coordinates.
QRect GroupPart(const QGroupBox& group, QStyle::SubControl part)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = group.alignment();
    return group.style()->subControlRect(QStyle::CC_GroupBox, &option, part, &group);
}

}  // namespace

bool VsControlTextRoom(HWND control, VsTextRoom& room)
{
    return VsOnWindowThread(control, [&room](VsWindow& w) {
        QWidget* widget = w.outer.data();
        if (!widget)
            return false;
        SIZE needed{};
        if (auto* push = qobject_cast<QPushButton*>(widget)) {
            if (push->text().isEmpty() || !push->icon().isNull())
                return false;
            needed = PushButtonNeeds(*push);
        } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            // Check mark, spacing and text, as the style sizes them.
            auto* button = static_cast<QAbstractButton*>(widget);
            if (button->text().isEmpty())
                return false;
            const QSize hint = button->sizeHint();
            needed = Size(hint.width(), QFontMetrics(button->font()).height());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty() || label->textFormat() != Qt::PlainText)
                return false;
            needed = LabelNeeds(*label);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            if (group->title().isEmpty())
                return false;
            // Its title, with the indent the style gives it on each side.
            const QRect label = GroupPart(*group, QStyle::SC_GroupBoxLabel);
            needed = Size(label.right() + 1 + (label.left() - group->rect().left()), label.height());
        } else {
            return false;
        }
        room.needed = needed;
        room.room = Size(widget->width(), widget->height());
        return true;
    });
}

bool VsGroupBoxFrame(HWND control, RECT& frame)
{
    return VsOnWindowThread(control, [&frame](VsWindow& w) {
        auto* group = qobject_cast<QGroupBox*>(w.outer.data());
        if (!group)
            return false;
        // The line lies 3 pixels above where the style starts the content;
        // Fusion draws it below a title as tall as the title's font or a
        // radio mark, whichever is taller.
        QRect r = GroupPart(*group, QStyle::SC_GroupBoxFrame);
        int line = GroupPart(*group, QStyle::SC_GroupBoxContents).top() - 3;
        if (!group->title().isEmpty() && group->style()->name().compare(u"fusion"_qs, Qt::CaseInsensitive) == 0)
            line = std::max(line, group->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, group) + 3);
        r.setTop(std::max(r.top(), line));
        r.translate(group->pos());
        frame = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        return true;
    });
}
