#pragma once
// A source's details in the Qt window: the report as a table, the coverage calendar when there is
// one, a button for each thing that can be done with the file, and Close; within the screen's
// work area whatever the file, long values wrapped.

#include <QDialog>
#include <QScrollArea>
#include <QTableWidget>
#include <QWidget>

#include "DetailsSteps.h"
#include "FormServices.h"

namespace orvandel::ui {

// Draws one picture at its size (PicturePainter).
class PictureView : public QWidget {
  Q_OBJECT

 public:
  PictureView(plot::Picture picture, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  plot::Picture picture_;
};

class DetailsDialog : public QDialog {
  Q_OBJECT

 public:
  DetailsDialog(const Details& details, const FormServices::DetailsHandler& act, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShareHeight(QTableWidget& table, QScrollArea* scroll);

  int preferredHeight_ = 0;
  bool shown_ = false;
};

}  // namespace orvandel::ui
