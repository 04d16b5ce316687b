/*
 * Builds one ViewerHandlers object under wb1 that holds the key state, the current-row display and
 * the zoom keys. It then connects the workbook's selection change, Timer2 and Command4 to them.
 * The handlers object is the context of each lambda, so the connections end when it is destroyed.
 */
#include "app/ViewerWiring.h"

#include "app/Form1.h"
#include "pictures/PictureList.h"
#include "platform/grid/SheetView.h"
#include "platform/desktop/SystemKeyState.h"
#include "platform/pane/ViewerPane.h"
#include "viewer/CurrentRowDisplay.h"
#include "viewer/HiddenBrowserPage.h"
#include "viewer/ZoomScrollKeys.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {

// Lives as long as the viewer pane it drives.
class ViewerHandlers : public QObject
{
public:
    // The display's callback captures form by reference, so form must outlive these handlers.
    ViewerHandlers(Form1& form, QObject* parent)
        : QObject(parent)
        , keys(new SystemKeyState(this))
        , display(
              *form.ssp1->workbook(), *form.wb1,
              { form.Text8, form.Text9, form.Textd, form.Textr, form.X001, form.Check2 },
              QCoreApplication::applicationDirPath(),
              [&form](const QString& shown) { selectFirstEqual(form, shown); }, form.procedures)
        , zoomKeys(*keys, *form.wb1, { form.Text8, form.Text9, form.Textd, form.Textr })
    { }

    // The first entry of List1 equal to the shown path, exactly; none leaves the selection.
    static void selectFirstEqual(Form1& form, const QString& shown)
    {
        // Without a picture list, nothing is selected.
        const PictureList* list = form.procedures.pictureList;
        if (!list)
            return;
        // A negative row means no entry equals the shown path.
        const int row = list->firstIndexOf(shown);
        if (row < 0)
            return;
        const QModelIndex entry = list->index(row, 0);
        form.List1->setCurrentIndex(entry);
        // Scrolls the newly current entry into view in List1.
        form.List1->scrollTo(entry);
    }

    // Declared before zoomKeys because zoomKeys is built from *keys, and members are initialised
    // in declaration order.
    SystemKeyState* keys;
    CurrentRowDisplay display;
    ZoomScrollKeys zoomKeys;
};

} // namespace

void wireViewer(Form1& form)
{
    auto* handlers = new ViewerHandlers(form, form.wb1);
    QObject::connect(form.ssp1->workbook(), &Workbook::selectionChanged, handlers,
        [handlers] { handlers->display.selectionChanged(); });
    QObject::connect(form.Timer2, &QTimer::timeout, handlers, [handlers] { handlers->zoomKeys.tick(); });
    // Captures the W1 pointer by value rather than the form.
    QObject::connect(form.Command4, &QPushButton::clicked, handlers,
        [w1 = form.W1] { HiddenBrowserPage::show(*w1, QCoreApplication::applicationDirPath()); });
}
