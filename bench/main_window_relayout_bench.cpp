// Cost of one relayout of the main window (every control re-placed from its record) against
// the anchor of placing the same controls from rectangles already at hand.
// Run: QT_QPA_PLATFORM=offscreen build/main_window_relayout_bench
#include "app/Form1.h"
#include "app/Twips.h"

#include <QTest>

class MainWindowRelayoutBench : public QObject
{
    Q_OBJECT
private slots:
    void anchorPlaceFromRectangles();
    void relayoutFromRecords();
};

void MainWindowRelayoutBench::anchorPlaceFromRectangles()
{
    Form1 form;
    QList<std::pair<QWidget*, QRectF>> places;
    for (QWidget* control : form.clientArea()->findChildren<QWidget*>()) {
        if (const auto place = Twips::placeOf(control))
            places.append({ control, QRectF(place->topLeft() * 1.5, place->size() * 1.5) });
    }
    QBENCHMARK
    {
        for (const auto& [control, place] : places)
            Twips::place(control, place);
    }
}

void MainWindowRelayoutBench::relayoutFromRecords()
{
    Form1 form;
    QWidget* client = form.clientArea();
    const QSize design = client->size();
    client->resize(design * 3 / 2);
    QBENCHMARK
    {
        form.layoutRecords().ResizeForm(client);
    }
    client->resize(design);
}

QTEST_MAIN(MainWindowRelayoutBench)
#include "main_window_relayout_bench.moc"
