#pragma once
// A source's weather in the Qt window, over its details: the year chooser (the latest year
// first), that year's chart and its months as a table, its buttons and Close; within the screen's
// work area, the chart and the table scrolling where it is smaller. Choosing a year only draws.

#include <QComboBox>
#include <QDialog>
#include <QScrollArea>
#include <QTableWidget>

#include "FormServices.h"
#include "WeatherSteps.h"

namespace orvandel::ui {

// Draws one chart at the width it is given, its size where there is room, smaller where not, so
// that the chart is always whole across and scrolls only down.
class ChartView : public QWidget {
  Q_OBJECT

 public:
  explicit ChartView(plot::Picture picture, QWidget* parent = nullptr);
  // As wide as `width` allows, the chart's own width at most; as tall as that scale makes it.
  void FitWidth(int width);
  const plot::Picture& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  plot::Picture picture_;
  qreal scale_ = 1;
};

class WeatherDialog : public QDialog {
  Q_OBJECT

 public:
  WeatherDialog(const Weather& weather, const FormServices::WeatherHandler& act, QWidget* parent = nullptr);
  // The year shown.
  int Year() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowYear(int index);
  void FitChart();
  void resizeEvent(QResizeEvent* event) override;

  const Weather& weather_;
  QComboBox* years_ = nullptr;
  QScrollArea* chart_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace orvandel::ui
