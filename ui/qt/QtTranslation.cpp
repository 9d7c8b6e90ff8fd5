/*
 * Each function installs its translator only after a successful load and hands ownership to the
 * caller, because the application keeps just a pointer and a QTranslator removes itself when
 * destroyed.
 */
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "WindowLanguage.h"

namespace orvandel::ui {

std::unique_ptr<QTranslator> InstallQtTranslator(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

std::unique_ptr<QTranslator> InstallProgramTranslator(const QLocale& locale) {
  // Set before the load, so that lookups work without a catalogue too: translate() then gives back
  // the English text.
  UseTextSource([](const std::string& context, const std::string& english) {
    return QCoreApplication::translate(context.c_str(), english.c_str()).toStdString();
  });
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("orvandel"), QStringLiteral("_"), QStringLiteral(":/i18n"))) return nullptr;
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace orvandel::ui
