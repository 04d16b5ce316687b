#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class CodeTableFile;
class Form4;
class OfficeLauncher;
class Worksheet;

// The one code table window and its three states: not loaded, loaded and hidden, loaded
// and shown. Loading reads the code table file; the window's close box unloads it.
class CodeTableEditor : public QObject
{
    Q_OBJECT
public:
    CodeTableEditor(
        std::unique_ptr<OfficeLauncher> launcher, const QString& filePath, QObject* parent = nullptr);
    ~CodeTableEditor() override;

    bool isLoaded() const { return !m_form.isNull(); }
    Form4* form() const;

    // Loads the window hidden when it is not loaded, waiting for the file meanwhile.
    Form4* load();
    // The menu "快速录入代码表": loads the window if needed and shows it, without an owner.
    void show();
    // The table in force: sp10's first worksheet, the window loaded first.
    const Worksheet& table();
    // Program end: the window goes without a word, unsaved edits with it.
    void unload();

private:
    std::unique_ptr<OfficeLauncher> m_launcher;
    std::unique_ptr<CodeTableFile> m_file;
    QPointer<Form4> m_form;
};
