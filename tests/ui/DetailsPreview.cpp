// Shows the details dialog of the history file named on the command line, as the window shows it,
// for scripts/screenshot-details to photograph.
#include <QApplication>
#include <QFile>
#include <ctime>

#include "DetailsDialog.h"
#include "DetailsSteps.h"
#include "QtTranslation.h"
#include "core/files/FileSystem.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) return 2;
  // In the desktop's language, as the window (LANG=de_DE.UTF-8 for German).
  const auto qtTexts = orvandel::ui::InstallQtTranslator(QLocale::system());
  const auto ownTexts = orvandel::ui::InstallProgramTranslator(QLocale::system());
  const std::string path = QFile::encodeName(QString::fromLocal8Bit(argv[1])).toStdString();
  orvandel::NativeFileSystem files;
  orvandel::ReportOptions options;
  options.fileSystem = &files;
  options.nowUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
  const orvandel::HistoryReport report = orvandel::ReadHistoryReport(path, options);
  // The preview only shows the dialog; its buttons act in the window.
  orvandel::ui::DetailsDialog dialog(orvandel::ui::MakeDetails(path, report), [](orvandel::ui::DetailsAction) {});
  dialog.show();
  return application.exec();
}
