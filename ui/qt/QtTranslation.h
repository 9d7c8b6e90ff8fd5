#pragma once
// Qt's own texts (dialog buttons, file dialogs) in the user's language, from the system's Qt
// translations.

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace orvandel::ui {

// Installs the translation of Qt's base texts for `locale` and returns it; it stays in force
// while the returned object lives. Empty when the system has no translation for the language.
std::unique_ptr<QTranslator> InstallQtTranslator(const QLocale& locale);

}  // namespace orvandel::ui
