#include "sheet/SheetFill.h"

#include "pictures/PictureList.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/ComponentError.h"
#include "platform/grid/Workbook.h"
#include "procedures/SharedProcedures.h"
#include "sheet/FillProgress.h"
#include "sheet/TypedRowShift.h"

#include <QtDebug>

const QString SheetFill::Title = QStringLiteral("Tabulyn图片信息快速采集");
const QString SheetFill::Marker = QStringLiteral("Velmora");

SheetFill::SheetFill(const PictureList& list, const Controls& controls, const SharedProcedures& procedures)
    : m_list(list)
    , m_controls(controls)
    , m_procedures(procedures)
{ }

bool SheetFill::mayMoveTypedRows()
{
    if (!m_controls.ssp1 || (m_controls.archiveMatching && m_controls.archiveMatching()))
        return true;
    try {
        if (!TypedRowShift::fillMovesTypedRows(*m_controls.ssp1->activeSheet(), m_list))
            return true;
    } catch (const ComponentError&) {
        return true; // the fill itself meets the same failure and stops there
    }
    return MessageBoxes::askYesNo(m_controls.window,
               QStringLiteral("加入这些图片后，已录入信息的行将与它们的图片不再对应。\n是否继续？"),
               MessageBoxes::applicationTitle())
        == MessageBoxes::Answer::Yes;
}

void SheetFill::zrdr()
{
    const int n = m_list.count();
    if (n == 0) {
        MessageBoxes::inform(m_controls.window, QStringLiteral("没有选择文件！"));
        return;
    }
    if (!m_controls.ssp1)
        return;
    try {
        Worksheet& sheet = *m_controls.ssp1->activeSheet();
        FillProgress progress(m_controls.PBar1);
        {
            // views hear of the whole fill once, at its end
            Worksheet::BulkUpdate bulk(sheet);
            sheet.setText(1, 1, Title);
            progress.setRange(0, n);
            const bool matching = m_controls.archiveMatching && m_controls.archiveMatching();
            if (matching) {
                if (m_procedures.archivePlacement)
                    m_procedures.archivePlacement(progress);
            } else {
                const CellValue marker = CellValue::fromInput(Marker);
                for (int i = 0; i < n; ++i) {
                    progress.setValue(i + 1);
                    sheet.setCell(i + 2, 2, marker);
                    const QString& path = m_list.at(i);
                    // a full path reads neither as a number nor as a quoted text,
                    // so it goes in as the text it is without being parsed
                    if (path.startsWith(QLatin1Char('/')))
                        sheet.setCell(i + 2, 1, CellValue::text(path));
                    else
                        sheet.setText(i + 2, 1, path);
                }
            }
        }
        if (m_procedures.emptyArchiveIndex)
            m_procedures.emptyArchiveIndex();
    } catch (const ComponentError& error) {
        // the fill ends where it failed; the rows written so far stay
        qWarning("zrdr stopped: %s", error.what());
    }
}
