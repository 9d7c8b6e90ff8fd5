#include "DetailsDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "PicturePainter.h"
#include "WrappedValue.h"

namespace orvandel::ui {
namespace {

constexpr int kReportWidth = 520;   // the report's least width, as in the Windows window
constexpr int kLeastReportRows = 4;  // shown of the report, however small the screen
constexpr int kCellPadding = 12;     // a cell's room around its text, both sides together

// The screen the dialog opens on: its owner's, else the primary one.
const QScreen* ScreenOf(const QWidget* parent) {
  return parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
}

QRect WorkArea(const QWidget* parent) {
  const QScreen* screen = ScreenOf(parent);
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// `value` in lines that fit `room` pixels of the table's font, each line's closing space dropped.
QString WrappedText(const std::string& value, int room, const QFontMetrics& metrics) {
  const auto width = [&metrics](std::string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
  QStringList lines;
  for (const std::string& line : WrappedValue(value, room, width)) lines << QString::fromStdString(line).trimmed();
  return lines.join(QLatin1Char('\n'));
}

// The report in `width` pixels: the labels as wide as the longest, the values wrapped to the rest.
// Tab leaves it (it holds no cells to edit); it scrolls where the dialog cannot show it whole.
QTableWidget* ReportTable(const std::vector<ReportRow>& rows, int width, QWidget* parent) {
  auto* table = new QTableWidget(static_cast<int>(rows.size()), 2, parent);
  table->setObjectName(QStringLiteral("ReportTable"));
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setTabKeyNavigation(false);
  table->setShowGrid(false);
  table->setWordWrap(false);  // the values carry their own breaks
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    auto* label = new QTableWidgetItem(QString::fromStdString(rows[i].label));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    table->setItem(i, 0, label);
  }
  table->resizeColumnToContents(0);
  const int bar = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
  const int valueWidth = width - table->columnWidth(0) - 2 * table->frameWidth() - bar;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const QString value = WrappedText(rows[i].value, valueWidth - kCellPadding, table->fontMetrics());
    table->setItem(i, 1, new QTableWidgetItem(value));
  }
  table->setColumnWidth(1, valueWidth);
  table->horizontalHeader()->setStretchLastSection(true);
  table->resizeRowsToContents();
  int least = 2 * table->frameWidth();
  for (int i = 0; i < std::min(table->rowCount(), kLeastReportRows); ++i) least += table->rowHeight(i);
  table->setMinimumSize(width, least);
  return table;
}

// The calendar's whole, within nine tenths of the screen's width (scrolled beyond), with room for
// the bar beside it where it is taller than `height`.
QSize PictureRoom(const QScrollArea& scroll, const QWidget* parent, int height) {
  const QSize whole = scroll.widget()->sizeHint() + QSize(2 * scroll.frameWidth(), 2 * scroll.frameWidth());
  const int widest = WorkArea(parent).width() * 9 / 10;
  // A side cut short gets a scroll bar, which takes room across the other side.
  const int bar = scroll.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &scroll);
  QSize room = whole;
  if (whole.width() > widest) room.rheight() += bar;
  if (room.height() > height) room.rwidth() += bar;
  return {std::min(room.width(), widest), room.height()};
}

}  // namespace

PictureView::PictureView(plot::Picture picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
  setObjectName(QStringLiteral("CoveragePicture"));
  // Fixed, so that the scroll area scrolls the picture instead of squeezing it; picture_ is
  // already set for sizeHint to read.
  setFixedSize(sizeHint());
}

QSize PictureView::sizeHint() const {
  // Rounded up, so that a width of 100.2 gets 101 pixels and its edge is not cut off.
  return {static_cast<int>(std::ceil(picture_.width)), static_cast<int>(std::ceil(picture_.height))};
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPicture(painter, picture_);
}

DetailsDialog::DetailsDialog(const Details& details, const FormServices::DetailsHandler& act, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("DetailsDialog"));
  setWindowTitle(QString::fromStdString(details.title));
  auto* layout = new QVBoxLayout(this);

  // The file's actions in the order offered, then Qt's own Close, in the user's language, which
  // Enter presses unless an action has the focus.
  std::vector<QPushButton*> pushButtons;
  for (const DetailsButton& button : details.buttons) {
    auto* pushButton = new QPushButton(QString::fromStdString(button.caption), this);
    pushButton->setObjectName(QString::fromStdString(button.name));
    const DetailsAction action = button.action;
    connect(pushButton, &QPushButton::clicked, this, [act, action] { act(action); });
    pushButtons.push_back(pushButton);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName(QStringLiteral("DetailsButtons"));
  QPushButton* close = buttons->button(QDialogButtonBox::Close);
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  QScrollArea* scroll = nullptr;
  if (details.picture) {
    scroll = new QScrollArea(this);
    scroll->setWidget(new PictureView(*details.picture, scroll));
    scroll->setMinimumWidth(PictureRoom(*scroll, parent, WorkArea(parent).height() / 2).width());
    scroll->setFocusPolicy(Qt::StrongFocus);  // a stop for Tab, scrolled with the keys
  }
  // As wide as the calendar or the buttons need, at least as designed, but never beyond the
  // screen: a long value wraps instead.
  const QMargins margins = layout->contentsMargins();
  const int widest = WorkArea(parent).width() * 9 / 10 - margins.left() - margins.right();
  const int gap = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
  int buttonsWidth = buttons->sizeHint().width();
  for (const QPushButton* button : pushButtons) buttonsWidth += button->sizeHint().width() + gap;
  const int width = std::min(widest, std::max({kReportWidth, scroll ? scroll->minimumWidth() : 0,
                                               std::min(widest, buttonsWidth)}));
  QTableWidget* table = ReportTable(details.rows, width, this);
  layout->addWidget(table);
  if (scroll) layout->addWidget(scroll);
  // The actions in as many rows as the width takes, Close after them on the last row, or on a row
  // of its own where that has no room.
  auto* row = new QHBoxLayout;
  int used = 0;
  for (QPushButton* button : pushButtons) {
    const int needed = button->sizeHint().width() + (used > 0 ? gap : 0);
    if (used > 0 && used + needed > width) {
      row->addStretch();
      layout->addLayout(std::exchange(row, new QHBoxLayout));
      used = 0;
    }
    row->addWidget(button);
    used += button->sizeHint().width() + (used > 0 ? gap : 0);
  }
  if (used > 0 && used + gap + buttons->sizeHint().width() > width) {
    row->addStretch();
    layout->addLayout(std::exchange(row, new QHBoxLayout));
  }
  row->addStretch();
  row->addWidget(buttons);
  layout->addLayout(row);
  pushButtons.push_back(close);
  ShareHeight(*table, scroll);
  // Tab goes as the eye does: the report, the calendar, the buttons from left to right.
  QWidget* previous = table;
  if (scroll) QWidget::setTabOrder(std::exchange(previous, scroll), scroll);
  for (QPushButton* button : pushButtons) QWidget::setTabOrder(std::exchange(previous, button), button);
}

// The report whole where it fits beside the least of the calendar (its whole, or two fifths of
// the screen's height: a good part of a long one reads at once), the calendar in the rest up to
// its whole; where the screen is shorter, each scrolls.
void DetailsDialog::ShareHeight(QTableWidget& table, QScrollArea* scroll) {
  const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int others = layout()->sizeHint().height() - table.sizeHint().height() - (scroll ? scroll->sizeHint().height() : 0);
  const int room = WorkArea(parentWidget()).height() - titleBar - others;
  const int reportWhole = table.sizeHint().height();
  const int pictureWhole = scroll ? PictureRoom(*scroll, parentWidget(), room - reportWhole).height() : 0;
  // Its frame, and the bar below where it is wider than its room, come on top.
  const int around = scroll ? pictureWhole - scroll->widget()->height() : 0;
  const int pictureLeast = std::min(pictureWhole, WorkArea(parentWidget()).height() * 2 / 5 + around);
  const int report = std::min(reportWhole, std::max(table.minimumHeight(), room - pictureLeast));
  table.setMinimumHeight(report);
  table.setMaximumHeight(reportWhole);
  const int picture = std::clamp(room - report, pictureLeast, pictureWhole);
  if (scroll) {
    scroll->setMinimumHeight(pictureLeast);
    scroll->setMinimumWidth(PictureRoom(*scroll, parentWidget(), picture).width());
  }
  preferredHeight_ = others + report + picture;
}

// Whole in the screen's work area, frame included: smaller where it must be (the report scrolls),
// moved where it reaches beyond.
void DetailsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QRect work = WorkArea(parentWidget());
  const QSize frame = frameGeometry().size() - size();
  // Before the window manager has framed it, a title bar's height is a fair guess.
  const QSize extra = frame.isEmpty() ? QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight)) : frame;
  setMaximumSize(work.size() - extra);
  if (!shown_) resize(size().width(), preferredHeight_);
  shown_ = true;
  resize(size().boundedTo(maximumSize()));
  QRect place = frameGeometry();
  place.setSize(size() + extra);
  place.moveRight(std::min(place.right(), work.right()));
  place.moveBottom(std::min(place.bottom(), work.bottom()));
  place.moveLeft(std::max(place.left(), work.left()));
  place.moveTop(std::max(place.top(), work.top()));
  if (place.topLeft() != frameGeometry().topLeft()) move(place.topLeft());
}

}  // namespace orvandel::ui
