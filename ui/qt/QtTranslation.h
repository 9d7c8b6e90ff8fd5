#pragma once
// Qt's own texts (dialog buttons, file dialogs) in the user's language, from the system's Qt
// translations, and the program's own texts from its catalogue.

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace orvandel::ui {

// Installs the translation of Qt's base texts for `locale` and returns it; it stays in force
// while the returned object lives. Empty when the system has no translation for the language.
std::unique_ptr<QTranslator> InstallQtTranslator(const QLocale& locale);

// Installs the program's own texts for `locale`, from the catalogue built in (ui/translations),
// and has the window's toolkit-free texts (ui/WindowLanguage.h) looked up through Qt's
// translators. Empty, and English in force, when the catalogue has no such language.
std::unique_ptr<QTranslator> InstallProgramTranslator(const QLocale& locale);

}  // namespace orvandel::ui
