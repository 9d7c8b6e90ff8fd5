/*
 * Reads a year typed as decimal digits and holds it to the spin box's range. ReadDigits parses for
 * validate, fixup and valueFromText alike, so all three agree on what counts as a number.
 */
#include "YearSpinBox.h"

#include <algorithm>

namespace orvandel::ui {
namespace {

// Ten digits could overflow the sum in ReadDigits: 9,999,999,999 is above 2,147,483,647.
constexpr qsizetype kLongestNumber = 9;  // stays within int

}  // namespace

std::optional<int> ReadDigits(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed.size() > kLongestNumber) return std::nullopt;
  int value = 0;
  for (const QChar c : trimmed) {
    const int digit = c.digitValue();
    if (!c.isDigit() || digit < 0) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

YearSpinBox::YearSpinBox(QWidget* parent) : QSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State YearSpinBox::validate(QString& text, int& /*position*/) const {
  if (text.trimmed().isEmpty()) return QValidator::Intermediate;
  const std::optional<int> value = ReadDigits(text);
  if (!value) return QValidator::Invalid;
  // With a range of 2000 to 2024, "20" is Intermediate, so typing can go on, "2024" is Acceptable,
  // and "20a" was already refused as Invalid.
  return *value >= minimum() && *value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void YearSpinBox::fixup(QString& text) const {
  const std::optional<int> value = ReadDigits(text);
  text = textFromValue(value ? std::clamp(*value, minimum(), maximum()) : minimum());
}

int YearSpinBox::valueFromText(const QString& text) const {
  return std::clamp(ReadDigits(text).value_or(minimum()), minimum(), maximum());
}

}  // namespace orvandel::ui
