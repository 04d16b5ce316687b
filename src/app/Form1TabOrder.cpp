#include "app/Form1.h"

#include "platform/grid/SheetView.h"
#include "platform/pane/ViewerPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>

namespace {
// The widget that actually takes the focus for a control.
QWidget* focusTaker(QWidget* control)
{
    while (control->focusProxy())
        control = control->focusProxy();
    return control;
}
} // namespace

// Tab reaches the covered controls too, in the designer's order; disabled ones are passed
// over by the focus chain itself. A grid is one stop: the entry sheet's cells take Tab while it
// has the focus and Ctrl+Tab leaves it; the scratch sheet's cells are never seen, so Tab passes on.
void Form1::buildTabOrder()
{
    for (SheetView* sheet : { sp2, ssp1 }) {
        if (!sheet->focusProxy())
            sheet->setFocusProxy(sheet->grid());
    }
    sp2->grid()->setTabKeyNavigation(false);
    const QList<QWidget*> order {
        Command4,
        W1,
        Command5,
        Command1,
        Command2,
        Command3,
        List1,
        Text1,
        Text2,
        Command6,
        Text3,
        Command10,
        sp2,
        Command9,
        Command7,
        Text5,
        x0,
        y0,
        X1,
        Y1,
        quanbu,
        bufen,
        hang1,
        hang2,
        Check1,
        Command11,
        Combo1,
        x000,
        y000,
        X001,
        Y001,
        ssp1,
        Command8,
        wb1,
        Combo2,
        Text8,
        Text9,
        Textd,
        Textr,
        Check2,
    };
    // A compound control is moved along the chain together with the part that takes its focus;
    // the chain only moves controls that accept the focus themselves.
    for (QWidget* control : order) {
        if (control->focusProxy() && control->focusPolicy() == Qt::NoFocus)
            control->setFocusPolicy(Qt::StrongFocus);
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Anything else inside the controls (a grid's sheet tabs, a pane's own parts) is not a stop.
    QSet<QWidget*> stops;
    for (QWidget* control : order)
        stops.insert(focusTaker(control));
    for (QWidget* widget : m_client->findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && !stops.contains(focusTaker(widget)))
            widget->setFocusPolicy(Qt::ClickFocus);
    }
}
