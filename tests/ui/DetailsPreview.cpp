// Shows the details dialog of the history file named on the command line, as the window shows it,
// or with "weather" after the file its weather dialog, for scripts/screenshot-details to photograph.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <ctime>

#include "DetailsDialog.h"
#include "DetailsSteps.h"
#include "QtTranslation.h"
#include "WeatherDialog.h"
#include "WeatherSteps.h"
#include "core/files/FileSystem.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2 && !(argc == 3 && std::string(argv[2]) == "weather")) return 2;
  // In the desktop's language, as the window (LANG=de_DE.UTF-8 for German).
  const auto qtTexts = orvandel::ui::InstallQtTranslator(QLocale::system());
  const auto ownTexts = orvandel::ui::InstallProgramTranslator(QLocale::system());
  const std::string path = QFile::encodeName(QString::fromLocal8Bit(argv[1])).toStdString();
  if (argc == 3) {
    orvandel::SummaryOutcome outcome;
    orvandel::ResultText result;
    orvandel::SummariseWeather(path, orvandel::ui::WeatherReading(), outcome, result);
    if (!result.empty()) return 1;
    const orvandel::ui::Weather weather = orvandel::ui::MakeWeather(path, outcome);
    orvandel::ui::WeatherDialog dialog(weather, [](orvandel::ui::WeatherAction, int) {});
    // The year before the latest, as the user chooses it: the latest of a file may have begun
    // only just.
    if (auto* years = dialog.findChild<QComboBox*>(QStringLiteral("YearChooser")); years && years->count() > 1)
      years->setCurrentIndex(1);
    dialog.show();
    return application.exec();
  }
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
