#include "SourceSummary.h"

#include <QFile>

#include "CalendarYear.h"
#include "DateTimeMilliseconds.h"
#include "Errors.h"
#include "HistorySummary.h"
#include "MinuteKey.h"

namespace orvandel::ui {
namespace {

QString DayText(const std::optional<std::int64_t>& milliseconds) {
  if (!milliseconds) return QStringLiteral("?");
  const CivilDate date = DateOfDay(MinuteOfMilliseconds(*milliseconds).day);
  return QStringLiteral("%1-%2-%3")
      .arg(date.year, 4, 10, QChar('0'))
      .arg(date.month, 2, 10, QChar('0'))
      .arg(date.day, 2, 10, QChar('0'));
}

}  // namespace

QLabel* AddSourceSummary(QWidget* form, const char* name, const QRect& geometry) {
  auto* label = new QLabel(form);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QString SourceSummaryText(const QString& path) {
  NativeFileSystem files;
  HistorySummary summary;
  try {
    summary = SummariseHistoryFile(QFile::encodeName(path).toStdString(), files);
  } catch (const HistoryError& error) {
    return QString::fromLocal8Bit(error.what());
  }
  if (summary.format == HistoryFormat::Unrecognised)
    return QStringLiteral("Not a history file / Keine Verlaufsdatei");
  const QString kind =
      summary.format == HistoryFormat::Records36 ? QStringLiteral("Records36") : QStringLiteral("Records56");
  return QStringLiteral("%1, %2 records, %3 to %4")
      .arg(kind)
      .arg(summary.recordCount)
      .arg(DayText(summary.firstMilliseconds), DayText(summary.lastMilliseconds));
}

}  // namespace orvandel::ui
