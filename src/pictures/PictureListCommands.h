#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QLineEdit;
class QListView;
class QWidget;
class PictureList;
class Workbook;
struct SharedProcedures;

// The controls of the frame "Step1: 选择文件" that the commands read and write.
struct PictureListControls
{
    QWidget* window = nullptr; // owner of the dialogs and message boxes
    QListView* List1 = nullptr; // the picture list's view
    QLineEdit* Text5 = nullptr; // the count line
    Workbook* ssp1 = nullptr; // the entry sheet
};

// The commands of the picture list: " 添加文件", "添加目录", drops onto the list,
// "清空", "上一个", "下一个", and filecount. Each addition ends with the count line and
// zrdr, which is looked up in the shared procedures when it runs.
class PictureListCommands : public QObject
{
    Q_OBJECT
public:
    PictureListCommands(PictureList& list, const PictureListControls& controls,
        const SharedProcedures& procedures, QObject* parent = nullptr);

    void addFiles(); // Command1
    void addFolder(); // Command5
    void drop(const QStringList& paths); // files and folders dropped onto List1
    void clear(); // Command6
    void previous(); // Command3
    void next(); // Command2
    void filecount();

    static QString countLine(int count);
    // A dropped entry is walked unless its fourth-last character is a dot.
    static bool isDroppedFolder(const QString& entry);

private:
    // What an addition may have to take back.
    struct Before
    {
        QStringList entries;
        int extent = 0;
        int selected = -1;
    };
    Before before() const;
    void finishAddition(const Before& before);
    void widenExtentToEntries();
    int selectedIndex() const;
    void select(int index);

    PictureList& m_list;
    PictureListControls m_controls;
    const SharedProcedures& m_procedures;
};
