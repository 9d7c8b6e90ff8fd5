// Orvandel: the window for concatenating history files and extracting a year from them.
#include <QApplication>

#include "QtPlatformServices.h"
#include "QtTranslation.h"
#include "Unit1.h"
#include "core/UnixTime.h"

int main(int argc, char** argv) {
  // The modules are initialised before main: orvandel::LocalEpoch already holds the local
  // standard offset, fixed for the whole run.
  QApplication application(argc, argv);
  const std::unique_ptr<QTranslator> qtTexts = orvandel::ui::InstallQtTranslator(QLocale::system());

  orvandel::ui::QtPlatformServices services;
  TForm1 Form1(services);
  Form1.show();
  return application.exec();
}
