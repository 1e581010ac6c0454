#pragma once

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>

// The controls of a window whose caption does not fit the room that the
// control gives it: a single-line label's text, a push button's caption
// with the button's margins, a check box's box and caption, a group box's
// title. Controls made invisible (hidden routines and fields) never show
// their captions; every other one counts, whether its window is shown or not.
inline QStringList CutOffCaptions(const QWidget &window)
{
    QStringList cut;
    auto check = [&cut](const QWidget &control, const QString &text, int room) {
        if (control.testAttribute(Qt::WA_WState_ExplicitShowHide) && control.isHidden())
            return;
        const QFontMetrics metrics(control.font());
        if (!text.isEmpty() && (metrics.horizontalAdvance(text) > room || metrics.height() > control.height()))
            cut.append(control.objectName() + " \"" + text + "\"");
    };
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->wordWrap() && label->pixmap().isNull())
            check(*label, label->text(), label->contentsRect().width());
    }
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        const int margins = 2 * (button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                                 + button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
        check(*button, button->text(), button->width() - margins);
    }
    for (const QCheckBox *box : window.findChildren<QCheckBox *>()) {
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                              + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        check(*box, box->text(), box->width() - indicator);
    }
    for (const QGroupBox *group : window.findChildren<QGroupBox *>())
        check(*group, group->title(), group->width());
    return cut;
}
