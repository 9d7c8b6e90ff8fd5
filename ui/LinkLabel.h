#pragma once
// A label that works as a link: a click (pressed and released over it with the left button), or
// Enter or Space while it has the focus, reports `clicked`. Its text takes the palette's link
// colour, and it shows the focus like any other control.

#include <QLabel>

namespace orvandel::ui {

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvandel::ui
