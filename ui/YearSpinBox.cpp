#include "YearSpinBox.h"

namespace orvandel::ui {
namespace {

constexpr qsizetype kLongestNumber = 9;  // stays within int

}  // namespace

YearSpinBox::YearSpinBox(QWidget* parent) : QSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State YearSpinBox::validate(QString& text, int& /*position*/) const {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QValidator::Intermediate;
  if (trimmed.size() > kLongestNumber) return QValidator::Invalid;
  for (const QChar c : trimmed) {
    if (!c.isDigit()) return QValidator::Invalid;
  }
  const int value = trimmed.toInt();
  return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void YearSpinBox::fixup(QString& text) const {
  bool isNumber = false;
  const int value = text.trimmed().toInt(&isNumber);
  text = QString::number(isNumber ? std::clamp(value, minimum(), maximum()) : minimum());
}

}  // namespace orvandel::ui
