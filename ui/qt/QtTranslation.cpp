/*
 * Loads and installs Qt's base translation for a locale; the caller must keep the returned
 * pointer, since destroying a QTranslator removes it from the application.
 */
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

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

}  // namespace orvandel::ui
