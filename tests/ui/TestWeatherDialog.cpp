// The weather dialog as the user reaches it: from the details' Weather button, read with the
// window's progress, the latest year first, the chosen year's months in the table, and Save
// Picture refusing the file the weather is of. Run in every font and scale the window's tests use.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "DetailsDialog.h"
#include "WeatherDialog.h"
#include "WindowSession.h"
#include "core/time/UnixTime.h"
#include "support/WeatherRecords.h"

using orvandel::test::Click;
using orvandel::test::Session;
namespace fixtures = orvandel::test;

namespace {

// Every hour of 31 Dec 2023 at 2 °C (5 °C at 15:00), of 1 Jan 2024 at -3 °C and of 2 Mar 2024 at
// 26 °C, in local standard time an hour east of UTC.
QByteArray TwoYearsFile() {
  struct Day {
    int year, month, day;
    float temperature;
  };
  std::vector<orvandel::testing::Bytes> records;
  float rain = 10.0f;
  for (const Day& day : {Day{2023, 12, 31, 2.0f}, Day{2024, 1, 1, -3.0f}, Day{2024, 3, 2, 26.0f}}) {
    for (int hour = 0; hour < 24; ++hour) {
      const float outdoor = day.year == 2023 && hour == 15 ? 5.0f : day.temperature;
      records.push_back(orvandel::testing::Weather36(orvandel::testing::Stamp(day.year, day.month, day.day, hour) - 3600,
                                                     rain, outdoor));
      rain += 0.5f;
    }
  }
  const orvandel::testing::Bytes file = orvandel::testing::File36(records);
  return QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
}

// Calls `act` with the modal dialog of kind T once it shows, then closes it.
template <typename T>
void WhenShown(QTimer& look, const std::function<void(T&)>& act) {
  look.setInterval(20);
  QObject::connect(&look, &QTimer::timeout, &look, [&look, act] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dialog) return;
    look.stop();
    act(*dialog);
    dialog->reject();
  });
  look.start();
}

// Opens the first source's details, presses Weather there and hands the weather dialog to `act`.
void WithWeather(Session& session, const std::function<void(orvandel::ui::WeatherDialog&)>& act) {
  QTimer details, weather;
  WhenShown<orvandel::ui::DetailsDialog>(details, [&](orvandel::ui::DetailsDialog& dialog) {
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("WeatherButton"));
    if (!button) return;
    WhenShown<orvandel::ui::WeatherDialog>(weather, act);
    Click(button);
  });
  Click(session.form.SourceSummary1);
}

QStringList Column(const QTableWidget& table, int column) {
  QStringList cells;
  for (int row = 0; row < table.rowCount(); ++row) cells << (table.item(row, column) ? table.item(row, column)->text() : "");
  return cells;
}

}  // namespace

class TestWeatherDialog : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { orvandel::LocalEpoch = orvandel::LocalEpochForBias(-60); }

  void showsTheLatestYearFirstAndTheChosenYearsMonths() {
    Session session;
    session.ChooseSource1(session.MakeFile(QStringLiteral("history.dat"), TwoYearsFile()));
    QStringList years, months2024, highs2024, months2023;
    bool fits = false, buttonsShown = false;
    WithWeather(session, [&](orvandel::ui::WeatherDialog& dialog) {
      if (!QTest::qWaitForWindowExposed(&dialog)) return;
      auto* chooser = dialog.findChild<QComboBox*>(QStringLiteral("YearChooser"));
      auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("MonthTable"));
      if (!chooser || !table) return;
      for (int i = 0; i < chooser->count(); ++i) years << chooser->itemText(i);
      months2024 = Column(*table, 0);
      highs2024 = Column(*table, 2);
      chooser->setCurrentIndex(1);
      months2023 = Column(*table, 0);
      const QRect work = dialog.screen()->availableGeometry();
      fits = work.contains(dialog.frameGeometry());
      auto* close = dialog.findChild<QDialogButtonBox*>(QStringLiteral("WeatherButtons"));
      auto* save = dialog.findChild<QPushButton*>(QStringLiteral("SaveChartButton"));
      auto* exportSummary = dialog.findChild<QPushButton*>(QStringLiteral("ExportSummaryButton"));
      buttonsShown = close && save && exportSummary && dialog.rect().contains(close->geometry()) &&
                     save->isVisible() && exportSummary->isVisible();
    });
    QCOMPARE(years, (QStringList{"2024", "2023"}));
    QCOMPARE(months2024, (QStringList{"Jan", "Mar", "Year"}));  // the year's totals last
    QCOMPARE(highs2024, (QStringList{"-3.0", "26.0", "26.0"}));
    QCOMPARE(months2023, (QStringList{"Dec", "Year"}));
    QVERIFY(fits);
    QVERIFY(buttonsShown);
    QVERIFY(session.desktop.messages.empty());
  }

  // The chart and the summary go where the user says, but never over the file they are of.
  void savingRefusesTheSource() {
    Session session;
    const QString source = session.MakeFile(QStringLiteral("history.dat"), TwoYearsFile());
    session.ChooseSource1(source);
    const QByteArray before = fixtures::ReadFile(source);
    const QString csv = session.Path(QStringLiteral("2023.csv"));
    session.desktop.fileAnswers = {source, source, csv};
    WithWeather(session, [&](orvandel::ui::WeatherDialog& dialog) {
      auto* chooser = dialog.findChild<QComboBox*>(QStringLiteral("YearChooser"));
      auto* save = dialog.findChild<QPushButton*>(QStringLiteral("SaveChartButton"));
      auto* exportSummary = dialog.findChild<QPushButton*>(QStringLiteral("ExportSummaryButton"));
      if (!chooser || !save || !exportSummary) return;
      Click(save);
      Click(exportSummary);
      chooser->setCurrentIndex(1);
      Click(exportSummary);
    });
    QCOMPARE(fixtures::ReadFile(source), before);
    QCOMPARE(session.desktop.messages.size(), 3u);
    for (int i = 0; i < 2; ++i)
      QCOMPARE(session.desktop.messages[i].text,
               source + QStringLiteral(" cannot be written: it is the source ") + source +
                   QStringLiteral(", which it would replace."));
    QCOMPARE(session.desktop.fileDialogs[1].fileName, QStringLiteral("history-2024.png"));
    QCOMPARE(session.desktop.fileDialogs[3].fileName, QStringLiteral("history-2023.csv"));
    const QByteArray written = fixtures::ReadFile(csv);
    QVERIFY(written.startsWith("date,records,coverage_pct,"));
    QVERIFY(written.contains("\r\n2023-12,24,"));
  }
};

QTEST_MAIN(TestWeatherDialog)
#include "TestWeatherDialog.moc"
