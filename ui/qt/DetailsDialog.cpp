/*
 * Builds a modal-ready window from a Details value: a read-only table of the report's rows, a
 * scrolled picture when there is one, and a row of buttons. The constructor lays everything out
 * once, measuring the table and the picture after they are filled, and from then on only clicks
 * and paint events reach the code. The picture and the click handler are copied in, so neither
 * depends on the caller's objects once the dialog stands.
 */
#include "DetailsDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "PicturePainter.h"

namespace orvandel::ui {
namespace {

QTableWidget* ReportTable(const std::vector<ReportRow>& rows, QWidget* parent) {
  auto* table = new QTableWidget(static_cast<int>(rows.size()), 2, parent);
  table->setObjectName(QStringLiteral("ReportTable"));
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setShowGrid(false);
  table->setWordWrap(false);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    auto* label = new QTableWidgetItem(QString::fromStdString(rows[i].label));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    table->setItem(i, 0, label);
    table->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(rows[i].value)));
  }
  // Measured only now, because the texts and the bold labels decide the widths.
  table->resizeColumnsToContents();
  table->horizontalHeader()->setStretchLastSection(true);
  table->resizeRowsToContents();
  // Tall enough for every row, so that the report reads without scrolling.
  int height = 2 * table->frameWidth();
  for (int i = 0; i < table->rowCount(); ++i) height += table->rowHeight(i);
  // The minimum stops at 480 pixels. With a frame of 1, ten rows of 30 make 302, used as it is;
  // twenty make 602, cut to 480, and the table scrolls unless the dialog is enlarged.
  table->setMinimumHeight(std::min(height, 480));
  table->setMinimumWidth(table->columnWidth(0) + table->columnWidth(1) + 2 * table->frameWidth() + 8);
  return table;
}

// The calendar whole where the screen has room for it, so that it reads without scrolling; beyond
// that scrolled, within nine tenths of the screen's width and half its height (the table's room).
QSize PictureRoom(const QScrollArea& scroll, const QWidget* parent) {
  // The scroll area must already hold its widget, whose size hint is the starting point.
  const QSize whole = scroll.widget()->sizeHint() + QSize(2 * scroll.frameWidth(), 2 * scroll.frameWidth());
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // With no screen to measure there is no limit.
  if (!screen) return whole;
  const QSize screenRoom = screen->availableGeometry().size();
  const QSize limit(screenRoom.width() * 9 / 10, screenRoom.height() / 2);
  // A side cut short gets a scroll bar, which takes room across the other side.
  const int bar = scroll.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &scroll);
  QSize room = whole;
  // Both tests read whole, not room, so the space added for one bar cannot call for the other.
  // With 1000 x 800 available the limit is 900 x 400: a whole of 1200 x 300 and a bar of 16 become
  // 1200 x 316, then 900 x 316.
  if (whole.width() > limit.width()) room.rheight() += bar;
  if (whole.height() > limit.height()) room.rwidth() += bar;
  return room.boundedTo(limit);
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
  layout->addWidget(ReportTable(details.rows, this));
  if (details.picture) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(new PictureView(*details.picture, scroll));
    scroll->setMinimumSize(PictureRoom(*scroll, parent));
    layout->addWidget(scroll);
  }
  // Qt's own Close, in the user's language; the file's actions beside it.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName(QStringLiteral("DetailsButtons"));
  for (const DetailsButton& button : details.buttons) {
    QPushButton* pushButton = buttons->addButton(QString::fromStdString(button.caption), QDialogButtonBox::ActionRole);
    pushButton->setObjectName(QString::fromStdString(button.name));
    // The lambda copies act and the action, as it runs long after this loop. The action role
    // neither accepts nor rejects, so the click by itself leaves the dialog open.
    const DetailsAction action = button.action;
    connect(pushButton, &QPushButton::clicked, this, [act, action] { act(action); });
  }
  // Close has the reject role; without this connection it would do nothing.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace orvandel::ui
