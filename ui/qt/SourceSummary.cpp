#include "SourceSummary.h"

#include <QEvent>
#include <QFontMetricsF>
#include <cmath>

#include "SourceSummaryLine.h"

namespace orvandel::ui {

SourceSummary::SourceSummary(QWidget* form) : LinkLabel(form) {
  setTextFormat(Qt::PlainText);
  // Beneath the designed controls: where a larger face crowds the rows, a click still reaches them.
  lower();
}

void SourceSummary::ShowSummary(const QString& summary) {
  summary_ = summary;
  setFocusPolicy(summary.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);  // no file, nothing to reach
  Fit();
}

// The link word stays whole; the summary before it gives way.
void SourceSummary::Fit() {
  if (summary_.isEmpty()) {
    setText({});
    setToolTip({});
    return;
  }
  const QFontMetricsF metrics(font());
  const std::string summary = summary_.toStdString();
  const std::string line =
      FittedSummary(summary, kDetailsTail, contentsRect().width(), [&metrics](std::string_view text) {
        return static_cast<int>(std::ceil(
            metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))));
      });
  setText(QString::fromStdString(line));
  setToolTip(line == summary + std::string(kDetailsTail) ? QString() : summary_);
}

void SourceSummary::resizeEvent(QResizeEvent* event) {
  LinkLabel::resizeEvent(event);
  Fit();
}

void SourceSummary::changeEvent(QEvent* event) {
  LinkLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) Fit();
}

}  // namespace orvandel::ui
