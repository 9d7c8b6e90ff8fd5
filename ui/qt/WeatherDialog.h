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

  const Weather& weather_;
  QComboBox* years_ = nullptr;
  QScrollArea* chart_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace orvandel::ui
