#pragma once

#include <QComboBox>
#include <QStringList>

// The texts of a pop-up menu's rows, in order.
inline QStringList Rows(const QComboBox &popup)
{
    QStringList rows;
    for (int row = 0; row < popup.count(); ++row)
        rows.append(popup.itemText(row));
    return rows;
}
