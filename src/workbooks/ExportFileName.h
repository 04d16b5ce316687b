#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The export's file name: the general date text of the moment with every ":", " ", "-",
// "/" and "\" removed and ".xml" appended; no folder. Two exports within the same
// second get the same name.
QString exportFileName(const QDateTime& when, const QLocale& locale = QLocale::system());
