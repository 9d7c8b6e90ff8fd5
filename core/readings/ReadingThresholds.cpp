#include "core/readings/ReadingThresholds.h"

#include <charconv>

namespace orvandel {
namespace {

std::string Number(float value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

}  // namespace

std::string ImplausibleTemperatureText() {
  return "temperature outside " + Number(kColdestWeather) + ".." + Number(kHottestWeather) + " °C";
}

std::string ImplausibleWindText() { return "wind above " + Number(kStrongestWind) + " m/s"; }

}  // namespace orvandel
