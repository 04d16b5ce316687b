/*
 * Strips separator characters from the locale's general date text and appends ".xml", so the name
 * holds no colons, spaces or slashes.
 */
#include "workbooks/ExportFileName.h"

#include "platform/desktop/GeneralDate.h"

QString exportFileName(const QDateTime& when, const QLocale& locale)
{
    QString name = generalDateText(when, locale);
    for (const QChar gone : { u':', u' ', u'-', u'/', u'\\' })
        name.remove(gone);
    return name + QStringLiteral(".xml");
}
