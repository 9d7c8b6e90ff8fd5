#pragma once
// The line under a chosen source (SourceSummaryLine) as a link to its details: cut short with
// "…" where its space ends, whole as its tooltip then, and followed by the link word always.

#include <QString>

#include "LinkLabel.h"

namespace orvandel::ui {

class SourceSummary : public LinkLabel {
  Q_OBJECT

 public:
  explicit SourceSummary(QWidget* form);

  // The file's summary; empty when no file is chosen, and then there is no link either.
  void ShowSummary(const QString& summary);
  const QString& Summary() const { return summary_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Fit();

  QString summary_;
};

}  // namespace orvandel::ui
