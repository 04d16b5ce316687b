#pragma once

#include <QHeaderView>

// A grid's row or column header. Its size hint measures the first and the last labels only:
// Qt's own measures the first and last hundred, each laid out as text, and asks again after
// every reset and font change, which at start-up cost more than painting the whole grid.
// Row numbers widen only with their digits and column letters share one line height, so the
// first and the last visible label give the same width and height as the full measure.
class SheetHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit SheetHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
