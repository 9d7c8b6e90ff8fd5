#pragma once
// The label of a chosen source's path: its text is the whole path (the window's steps read it
// there), drawn shortened in the middle (ShortenedPath) where it would run past the form's margin.

#include <QLabel>

namespace orvandel::ui {

class PathLabel : public QLabel {
  Q_OBJECT

 public:
  explicit PathLabel(QWidget* parent = nullptr) : QLabel(parent) {}

  // What the label draws of its path in the room it has.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvandel::ui
