/*
 * Owns the launcher and the code table file, and creates the Form4 window on demand. A QPointer
 * tracks the window and becomes null when it deletes itself on close.
 */
#include "codes/CodeTableEditor.h"

#include "codes/CodeTableFile.h"
#include "codes/Form4.h"
#include "platform/office/OfficeApplication.h"

CodeTableEditor::CodeTableEditor(
    std::unique_ptr<OfficeLauncher> launcher, const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_launcher(std::move(launcher))
    , m_file(std::make_unique<CodeTableFile>(*m_launcher, filePath))
{ }

CodeTableEditor::~CodeTableEditor()
{
    unload();
}

Form4* CodeTableEditor::form() const
{
    return m_form;
}

Form4* CodeTableEditor::load()
{
    // A second load returns the same window without reading the file again.
    if (m_form)
        return m_form;
    m_form = new Form4(*m_file);
    m_form->Form_Load(); // a failure is told by the window and leaves the headings alone
    return m_form;
}

void CodeTableEditor::show()
{
    Form4* form = load();
    form->show();
    form->raise();
    form->activateWindow();
}

const Worksheet& CodeTableEditor::table()
{
    return *load()->table();
}

void CodeTableEditor::unload()
{
    // Deleting a null QPointer does nothing, so this works whether or not the window is loaded.
    delete m_form.data();
}
