#pragma once

#include <QLocale>

// Qt's own texts (standard buttons, file dialogs, the folder picker) in the desktop's
// language. The tool's own texts are Chinese and stay as they are in every locale.
namespace QtTranslations {

// Installs Qt's translation for the locale into the application; false when Qt ships none
// for it, which leaves Qt's texts in English.
bool install(const QLocale& locale = QLocale::system());

} // namespace QtTranslations
