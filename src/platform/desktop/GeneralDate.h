#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// A date and time in the desktop's general form: the locale's short date, a blank and its
// long time (without a time zone); at exactly midnight the time part is left out.
QString generalDateText(const QDateTime& when, const QLocale& locale = QLocale::system());
