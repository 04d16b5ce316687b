#pragma once

#include <QFont>

// The font a sheet's cells are shown in; widths that must fit a cell's text are measured in it.
inline QFont cellFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(11);
    return font;
}
