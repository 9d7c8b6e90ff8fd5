#pragma once
// A label that reports a click: pressed and released over it with the left button.

#include <QLabel>

namespace orvandel::ui {

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace orvandel::ui
