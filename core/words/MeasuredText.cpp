#include "core/words/MeasuredText.h"

#include <cstdio>

namespace orvandel {

std::string MeasuredText(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  // A small negative value rounds to "-0.0"; the station read nought.
  if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string::npos) shown.erase(0, 1);
  return shown;
}

}  // namespace orvandel
