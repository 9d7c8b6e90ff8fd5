#pragma once
// The year field. Typing is free within digits; a number outside the range, or no number at all,
// is corrected when the field loses the focus, which happens before a clicked button acts.
// Digits are read in whatever script the field shows them (the locale's own, or ASCII).

#include <QSpinBox>
#include <optional>

namespace orvandel::ui {

class YearSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit YearSpinBox(QWidget* parent = nullptr);

 protected:
  // Any run of digits may be typed, even one outside the range, so that it can be pulled back to
  // the nearest bound instead of being refused key by key.
  QValidator::State validate(QString& text, int& position) const override;
  // Outside the range: the nearest bound. Not a number: the minimum.
  void fixup(QString& text) const override;
  int valueFromText(const QString& text) const override;
};

// The number a run of decimal digits of any one script spells (Arabic-Indic, Persian, ASCII...);
// nothing for text that is not such a run or does not fit an int.
std::optional<int> ReadDigits(const QString& text);

}  // namespace orvandel::ui
