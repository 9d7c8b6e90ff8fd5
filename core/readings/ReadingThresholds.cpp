/*
 * Words the implausible limits from the same constants IsImplausible compares with, so text and
 * test agree.
 */
#include "core/readings/ReadingThresholds.h"

#include <charconv>

namespace orvandel {
namespace {

std::string Number(float value) {
  // to_chars writes the shortest form, "-60", without a terminator: its end pointer bounds the
  // string.
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

}  // namespace

std::string ImplausibleTemperatureText(const Wording& wording) {
  return Fill(wording.Text("Report", "temperature outside %1..%2 °C"),
              {wording.Decimal(Number(kColdestWeather)), wording.Decimal(Number(kHottestWeather))});
}

std::string ImplausibleWindText(const Wording& wording) {
  return Fill(wording.Text("Report", "wind above %1 m/s"), {wording.Decimal(Number(kStrongestWind))});
}

}  // namespace orvandel
