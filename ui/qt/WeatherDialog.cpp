/*
 * Fills the window once from a Weather, then redraws only the chart and the month table when
 * another year is picked. The chooser's index is the one record of the year shown: its items are
 * added in the order of weather_.years, so ShowYear and Year both use it as an index into that
 * list. ShowYear puts a fresh ChartView into the scroll area, and FitChart scales it to the width
 * there, again at each resize. A click on an action button hands its action and the current year
 * to the caller's handler.
 */
#include "WeatherDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

#include "PicturePainter.h"

namespace orvandel::ui {
namespace {

// Falls back to the primary screen, and to a fixed 1024 by 768 where there is no screen at all.
QRect WorkArea(const QWidget* widget) {
  const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

QTableWidget* MonthTable(const Weather& weather, QWidget* parent) {
  auto* table = new QTableWidget(0, static_cast<int>(weather.columns.size()), parent);
  table->setObjectName(QStringLiteral("MonthTable"));
  QStringList headings;
  for (const std::string& heading : weather.columns) headings << Text(heading);
  table->setHorizontalHeaderLabels(headings);
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setTabKeyNavigation(false);  // Tab leaves it: it holds no cells to edit
  table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return table;
}

}  // namespace

ChartView::ChartView(plot::Picture picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
  setObjectName(QStringLiteral("WeatherChart"));
  FitWidth(static_cast<int>(std::ceil(picture_.width)));
}

// A picture 800 by 400 given 600 gets the scale 0.75 and becomes 600 by 300; given 1000 it stays
// at 800 by 400. A picture without width keeps the scale 1, which avoids dividing by zero.
void ChartView::FitWidth(int width) {
  scale_ = picture_.width > 0 ? std::min<qreal>(1, width / picture_.width) : 1;
  setFixedSize(static_cast<int>(std::ceil(picture_.width * scale_)), static_cast<int>(std::ceil(picture_.height * scale_)));
  update();
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale_, scale_);
  PaintPicture(painter, picture_);
}

// Keeps a reference to `weather`, not a copy, so the caller's object must outlive the dialog; the
// handler is copied into each button's connection.
WeatherDialog::WeatherDialog(const Weather& weather, const FormServices::WeatherHandler& act, QWidget* parent)
    : QDialog(parent), weather_(weather) {
  setObjectName(QStringLiteral("WeatherDialog"));
  setWindowTitle(Text(weather.title));
  auto* layout = new QVBoxLayout(this);

  auto* yearRow = new QHBoxLayout;
  auto* yearLabel = new QLabel(Text(weather.yearCaption), this);
  years_ = new QComboBox(this);
  years_->setObjectName(QStringLiteral("YearChooser"));
  yearLabel->setBuddy(years_);
  for (const WeatherYear& year : weather.years) years_->addItem(QString::number(year.year));
  yearRow->addWidget(yearLabel);
  yearRow->addWidget(years_);
  yearRow->addStretch();
  layout->addLayout(yearRow);

  chart_ = new QScrollArea(this);
  chart_->setObjectName(QStringLiteral("WeatherChartArea"));
  chart_->setFocusPolicy(Qt::StrongFocus);  // a stop for Tab, scrolled with the keys
  chart_->setAlignment(Qt::AlignCenter);
  chart_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the chart fits across
  layout->addWidget(chart_, 1);
  table_ = MonthTable(weather, this);
  layout->addWidget(table_);
  auto* note = new QLabel(Text(weather.years.empty() ? weather.empty : weather.note), this);
  note->setObjectName(QStringLiteral("WeatherNote"));
  note->setWordWrap(true);
  layout->addWidget(note);

  auto* buttonRow = new QHBoxLayout;
  std::vector<QWidget*> order{years_, chart_, table_};
  for (const WeatherButton& button : weather.buttons) {
    auto* pushButton = new QPushButton(Text(button.caption), this);
    pushButton->setObjectName(Text(button.name));
    const WeatherAction action = button.action;
    // Year() is asked at the click, not here, so the handler gets the year chosen by then, or 0
    // when there are none.
    connect(pushButton, &QPushButton::clicked, this, [this, act, action] { act(action, Year()); });
    buttonRow->addWidget(pushButton);
    order.push_back(pushButton);
  }
  buttonRow->addStretch();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName(QStringLiteral("WeatherButtons"));
  QPushButton* close = buttons->button(QDialogButtonBox::Close);
  close->setDefault(true);
  order.push_back(close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  buttonRow->addWidget(buttons);
  layout->addLayout(buttonRow);
  // Tab goes as the eye does: the year, the chart, the table, the buttons from left to right.
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  // Connected only after the chooser is filled, since adding the first item already changes the
  // index, at a time when chart_ and table_ do not exist yet. The first year is therefore shown by
  // the direct call, which passes -1 when there are no years.
  connect(years_, &QComboBox::currentIndexChanged, this, &WeatherDialog::ShowYear);
  ShowYear(years_->currentIndex());
  years_->setEnabled(!weather.years.empty());
}

int WeatherDialog::Year() const {
  const int index = years_->currentIndex();
  return index < 0 ? 0 : weather_.years[static_cast<std::size_t>(index)].year;
}

void WeatherDialog::ShowYear(int index) {
  table_->setRowCount(0);
  if (index < 0 || index >= static_cast<int>(weather_.years.size())) {
    // An empty placeholder takes the old chart's place; FitChart and showEvent find no ChartView
    // in it and skip the chart.
    chart_->setWidget(new QWidget);
    return;
  }
  const WeatherYear& year = weather_.years[static_cast<std::size_t>(index)];
  chart_->setWidget(new ChartView(year.chart));  // the year shown before is deleted
  FitChart();
  table_->setRowCount(static_cast<int>(year.months.size()));
  for (int row = 0; row < static_cast<int>(year.months.size()); ++row) {
    const std::vector<std::string>& cells = year.months[static_cast<std::size_t>(row)];
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      auto* item = new QTableWidgetItem(Text(cells[static_cast<std::size_t>(column)]));
      // Numbers line up on the right, the month and the direction on the left.
      const bool word = column == 0 || column + 1 == static_cast<int>(cells.size());
      item->setTextAlignment((word ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      table_->setItem(row, column, item);
    }
  }
  // Must come before the height is fixed, which adds up the rows as they now stand: a heading of
  // 24, twelve rows of 30 and a frame of 1 make 24 + 360 + 2 = 386.
  table_->resizeRowsToContents();
  // The table whole: a year has twelve months at most; the chart takes the rest and scrolls.
  table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() + table_->verticalHeader()->length() +
                         2 * table_->frameWidth());
}

// Leaves room for the vertical scroll bar whether or not it shows, so the scale does not change
// when it appears: an area 640 wide with a frame of 1 and a bar of 16 gives the chart 622.
void WeatherDialog::FitChart() {
  if (auto* view = qobject_cast<ChartView*>(chart_->widget()))
    view->FitWidth(chart_->width() - 2 * chart_->frameWidth() - chart_->verticalScrollBar()->sizeHint().width());
}

void WeatherDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitChart();
}

// The chart's whole width where the screen has it, and as much of the chart and the table as the
// screen's work area leaves: both scroll beyond, the buttons always in sight.
void WeatherDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QRect work = WorkArea(parentWidget() ? parentWidget() : this);
  const QSize frame = frameGeometry().size() - size();
  // Until the window system has framed the window, its outer and inner sizes can be equal; the
  // height of a title bar then stands in for the frame.
  const QSize extra = frame.isEmpty() ? QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight)) : frame;
  setMaximumSize(work.size() - extra);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const auto* picture = qobject_cast<const ChartView*>(chart_->widget());
  const int chartWidth = picture ? static_cast<int>(std::ceil(picture->Picture().width)) + 2 * chart_->frameWidth() + bar : 0;
  const QMargins margins = layout()->contentsMargins();
  const int chartHeight = picture ? static_cast<int>(std::ceil(picture->Picture().height)) + 2 * chart_->frameWidth() : 0;
  // The height of everything but the chart, so that adding the chart's full height gives the size
  // at which none of it is cut off.
  const int others = layout()->sizeHint().height() - chart_->sizeHint().height();
  QSize wanted(std::max(sizeHint().width(), chartWidth + margins.left() + margins.right()), others + chartHeight);
  resize(wanted.boundedTo(maximumSize()));
  QRect place = frameGeometry();
  place.setSize(size() + extra);
  place.moveCenter(parentWidget() ? parentWidget()->frameGeometry().center() : work.center());
  // Right and bottom are pulled in first, left and top last, so the top left corner wins if both
  // cannot fit. In a work area from 0 to 1919, a frame from 1200 to 2199 moves to 920 to 1919.
  place.moveRight(std::min(place.right(), work.right()));
  place.moveBottom(std::min(place.bottom(), work.bottom()));
  place.moveLeft(std::max(place.left(), work.left()));
  place.moveTop(std::max(place.top(), work.top()));
  move(place.topLeft());
}

}  // namespace orvandel::ui
