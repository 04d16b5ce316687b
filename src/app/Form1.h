#pragma once

#include "app/ProportionalLayout.h"
#include "procedures/SharedProcedures.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class Form3;
class SheetView;
class ViewerPane;
class Workbook;

// The main window. Its controls keep the names the window designer gave them, so that each
// subsystem's wiring reads and writes them by name; they are placed by geometry in twips
// and kept in proportion to the client area.
class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Procedures the commands of several subsystems share.
    SharedProcedures procedures;

    // Menu commands, directly on the bar.
    QAction* daima = nullptr;
    QAction* visit = nullptr;
    QAction* about = nullptr;

    // The controls the operator sees.
    ViewerPane* wb1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command6 = nullptr;
    QLineEdit* Text5 = nullptr;
    QListView* List1 = nullptr;
    QProgressBar* PBar1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* Command11 = nullptr;
    SheetView* ssp1 = nullptr;

    // Covered controls: behind the ones above, reached through the tab order.
    SheetView* sp2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QRadioButton* quanbu = nullptr;
    QRadioButton* bufen = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* hang1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* hang2 = nullptr;
    QPushButton* Command8 = nullptr;
    QPlainTextEdit* Text6 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command7 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text9 = nullptr;
    QLineEdit* Textd = nullptr;
    QLineEdit* Textr = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* X001 = nullptr;
    QPushButton* Command4 = nullptr;
    ViewerPane* W1 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Y001 = nullptr;
    QLineEdit* x000 = nullptr;
    QLineEdit* y000 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* x0 = nullptr;
    QLineEdit* y0 = nullptr;
    QLineEdit* X1 = nullptr;
    QLineEdit* Y1 = nullptr;

    // Key polling (its handler belongs to the viewer); runs from creation, never stopped.
    QTimer* Timer2 = nullptr;

    // The client area: every placed control lies under it.
    QWidget* clientArea() const { return m_client; }
    const ProportionalLayout& layoutRecords() const { return m_layout; }
    // The about box while it is open.
    Form3* aboutBox() const;

    // The option handlers of the key index's row range.
    void quanbu_Click();
    void bufen_Click();

    // The closing prompt: true when the operator answers Yes.
    bool askToClose();
    bool closingQuestionOpen() const { return m_asking; }
    // Ends the program at once: nothing is saved and nothing else is asked.
    void endProgram();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildClientArea();
    void buildCoveredByViewer();
    void buildCoveredByFrames();
    void buildFrame1();
    void buildFrame3();
    void buildFrame2();
    void buildTabOrder();
    void connectOwnHandlers();
    // Each subsystem connects its commands here.
    void wireSubsystems();
    // The load event: the start-up defaults, run before the window is first shown.
    void Form_Load();
    void Form_Resize();
    void showAboutBox();

    QWidget* m_client = nullptr;
    std::unique_ptr<Workbook> m_entryBook;
    std::unique_ptr<Workbook> m_scratchBook;
    ProportionalLayout m_layout;
    QPointer<Form3> m_about;
    bool m_asking = false;
};
