// The window's controls as the window designer laid them out: container, design text and
// place in twips. Within each container a control created later lies in front of those
// created before it, so every covered control is created before the controls covering it.
#include "app/Form1.h"

#include "app/StartWorkbooks.h"
#include "app/Twips.h"
#include "platform/grid/SheetView.h"
#include "platform/pane/ViewerPane.h"
#include "platform/grid/Workbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {
template <typename Control> Control* placed(Control* control, const char* name, const QRectF& twips)
{
    control->setObjectName(QLatin1String(name));
    // A control without a caption of its own is announced by its name.
    const bool captioned = control->inherits("QAbstractButton") || control->inherits("QGroupBox")
        || control->inherits("QLabel");
    if (!captioned && control->accessibleName().isEmpty())
        control->setAccessibleName(QLatin1String(name));
    Twips::place(control, twips);
    return control;
}

QPushButton* button(QWidget* container, const char* name, const QString& caption, const QRectF& twips)
{
    auto* control = placed(new QPushButton(caption, container), name, twips);
    // Enter presses a button that has the focus, as Space does.
    control->setAutoDefault(true);
    return control;
}

QLineEdit* textBox(QWidget* container, const char* name, const QString& text, const QRectF& twips)
{
    return placed(new QLineEdit(text, container), name, twips);
}

// Frames, panes and grids are opaque: what lies behind them does not show through.
template <typename Control> Control* opaque(Control* control)
{
    control->setAutoFillBackground(true);
    return control;
}

QGroupBox* frame(QWidget* container, const char* name, const QString& caption, const QRectF& twips)
{
    return opaque(placed(new QGroupBox(caption, container), name, twips));
}

QComboBox* comboBox(QWidget* container, const char* name, const QString& text, const QRectF& twips)
{
    auto* control = placed(new QComboBox(container), name, twips);
    control->setEditable(true);
    control->setInsertPolicy(QComboBox::NoInsert);
    control->setEditText(text);
    return control;
}

ViewerPane* viewerPane(QWidget* container, const char* name, const QRectF& twips)
{
    auto* control = opaque(placed(new ViewerPane(container), name, twips));
    // The pane is a stop of the tab order like any browser control.
    if (control->focusPolicy() == Qt::NoFocus && !control->focusProxy())
        control->setFocusPolicy(Qt::StrongFocus);
    return control;
}
} // namespace

void Form1::buildClientArea()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(m_client);
    m_client->installEventFilter(this);

    buildCoveredByViewer();
    buildCoveredByFrames();
    wb1 = viewerPane(m_client, "wb1", { 0, 0, 7815, 11175 });
    buildFrame1();
    buildFrame2();
}

void Form1::buildCoveredByViewer()
{
    Text8 = textBox(m_client, "Text8", QStringLiteral("Text8"), { 0, 10320, 7815, 285 });
    Text9 = textBox(m_client, "Text9", QStringLiteral("Text9"), { 3600, 720, 1695, 495 });
    Textd = textBox(m_client, "Textd", QStringLiteral("0"), { 6000, 360, 1215, 615 });
    Textr = textBox(m_client, "Textr", QStringLiteral("0"), { 5040, 360, 975, 615 });
    Combo2 = comboBox(m_client, "Combo2", QStringLiteral("Combo2"), { 5520, 960, 1695, 315 });
}

void Form1::buildCoveredByFrames()
{
    // behind Frame1
    Command7 = button(m_client, "Command7", QStringLiteral("Step2:导入"), { 8760, 840, 1575, 495 });
    x0 = textBox(m_client, "x0", QStringLiteral("1"), { 9480, 360, 1215, 495 });
    y0 = textBox(m_client, "y0", QStringLiteral("1"), { 9600, 840, 1215, 615 });
    X1 = textBox(m_client, "X1", QStringLiteral("1"), { 11160, 240, 855, 615 });
    Y1 = textBox(m_client, "Y1", QStringLiteral("1"), { 11160, 1080, 855, 495 });

    // behind Frame2
    X001 = textBox(m_client, "X001", QStringLiteral("1"), { 9840, 3360, 1215, 615 });
    Command4 = button(m_client, "Command4", QStringLiteral("Command4"), { 9840, 7560, 1935, 735 });
    W1 = viewerPane(m_client, "W1", { 9720, 7800, 3255, 135 });
    Command9 = button(m_client, "Command9", QStringLiteral("打开EXCEL文件"), { 14880, 5040, 2055, 615 });
    Command10
        = button(m_client, "Command10", QStringLiteral("导出保存EXCEL文件"), { 14880, 5760, 2055, 615 });
    Text3 = textBox(m_client, "Text3", QString(), { 8160, 3000, 7695, 525 });
    Y001 = textBox(m_client, "Y001", QStringLiteral("1"), { 9840, 4320, 1215, 615 });
    x000 = textBox(m_client, "x000", QStringLiteral("1"), { 8280, 3360, 1215, 495 });
    y000 = textBox(m_client, "y000", QStringLiteral("1"), { 8280, 4200, 1215, 615 });
    Text1 = textBox(m_client, "Text1", QStringLiteral("Text1"), { 11280, 6120, 1575, 615 });
    Text2 = textBox(m_client, "Text2", QStringLiteral("Text2"), { 12240, 5400, 1695, 615 });
}

void Form1::buildFrame1()
{
    Frame1 = frame(m_client, "Frame1", QStringLiteral("Step1: 选择文件"), { 7920, 0, 10815, 2535 });

    // behind List1
    m_scratchBook = makeScratchWorkbook();
    // the archive import writes its workbook; the grid itself lies covered
    sp2 = opaque(placed(new SheetView(m_scratchBook.get(), Frame1, SheetView::Showing::WhenFirstUsed), "sp2",
        { 3000, 720, 4845, 735 }));
    showScratchSheetParts(sp2);
    buildFrame3();

    Command1 = button(Frame1, "Command1", QStringLiteral(" 添加文件"), { 120, 240, 1575, 495 });
    Command5 = button(Frame1, "Command5", QStringLiteral("添加目录"), { 1680, 240, 1575, 495 });
    Command2 = button(Frame1, "Command2", QStringLiteral("下一个"), { 3240, 240, 1695, 495 });
    Command3 = button(Frame1, "Command3", QStringLiteral("上一个"), { 4920, 240, 1335, 495 });
    Command6 = button(Frame1, "Command6", QStringLiteral("清空"), { 6240, 240, 1575, 495 });
    Text5 = textBox(Frame1, "Text5", QString(), { 7800, 480, 2775, 285 });
    // opaque, so that the covered grid and options behind it are not painted at all
    List1 = opaque(placed(new QListView(Frame1), "List1", { 120, 720, 10455, 1290 }));
    // Files and folders are dropped onto the list; the picture list's wiring takes the drop.
    List1->setAcceptDrops(true);
    List1->viewport()->setAcceptDrops(true);
    PBar1 = placed(new QProgressBar(Frame1), "PBar1", { 120, 2160, 8415, 255 });
    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    Check2
        = placed(new QCheckBox(QStringLiteral(" 固定图片比例"), Frame1), "Check2", { 8880, 2160, 1695, 195 });
}

void Form1::buildFrame3()
{
    // The options, their row boxes and labels lie below the frame's bottom edge: it clips them.
    Frame3 = frame(Frame1, "Frame3", QString(), { 600, 840, 1935, 495 });
    Check1
        = placed(new QCheckBox(QStringLiteral("导入时自动对位"), Frame3), "Check1", { 120, 240, 1575, 195 });
    quanbu = placed(new QRadioButton(QStringLiteral("全部数据"), Frame3), "quanbu", { 360, 1200, 1095, 255 });
    bufen = placed(new QRadioButton(QStringLiteral("部分数据"), Frame3), "bufen", { 1560, 1200, 1215, 255 });
    Label1 = placed(new QLabel(QStringLiteral("起始行："), Frame3), "Label1", { 2760, 1200, 735, 255 });
    hang1 = textBox(Frame3, "hang1", QStringLiteral("2"), { 3840, 1200, 735, 285 });
    Label2 = placed(new QLabel(QStringLiteral("终止行："), Frame3), "Label2", { 4560, 1200, 735, 255 });
    hang2 = textBox(Frame3, "hang2", QStringLiteral("100"), { 5280, 1200, 735, 285 });
    // The row boxes are announced by their labels.
    Label1->setBuddy(hang1);
    Label2->setBuddy(hang2);
    hang1->setAccessibleName(QString());
    hang2->setAccessibleName(QString());
}

void Form1::buildFrame2()
{
    Frame2 = frame(m_client, "Frame2", QStringLiteral("Step2:录入信息【换行图片随之同步改变】"),
        { 7920, 2640, 10815, 8535 });

    // behind ssp1
    Command8 = button(Frame2, "Command8", QStringLiteral("打开excel文件"), { 960, 1680, 1335, 495 });
    Text6 = placed(new QPlainTextEdit(Frame2), "Text6", { 2400, 1680, 1335, 495 });
    Text6->setEnabled(false);
    Frame5 = frame(Frame2, "Frame5", QStringLiteral("自动保存时间（分钟）"), { 7920, 2040, 2295, 615 });
    Combo1 = comboBox(Frame5, "Combo1", QStringLiteral("Combo1"), { 1080, 240, 975, 315 });

    Command11 = button(Frame2, "Command11", QStringLiteral("导出Excel"), { 7440, 240, 3255, 495 });
    m_entryBook = makeEntryWorkbook();
    ssp1 = opaque(placed(new SheetView(m_entryBook.get(), Frame2, SheetView::Showing::FirstRowsFirst), "ssp1", { 240, 840, 10455, 7575 }));
    showEntrySheetParts(ssp1);
}
