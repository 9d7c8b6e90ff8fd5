#pragma once
// While it lives, the user's input to one window (clicks, keys, wheel, drops) is held back, so
// that nothing in it can start while a run is under way. Painting, resizing and a close request
// still reach the window; other windows (the progress dialog, questions) are not affected.

#include <QObject>

class QWidget;

namespace orvandel::ui {

class InputHold : public QObject {
  Q_OBJECT

 public:
  explicit InputHold(QWidget& window);
  ~InputHold() override;
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
};

}  // namespace orvandel::ui
