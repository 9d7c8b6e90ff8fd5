#pragma once
// Where readings stop being weather, in one place: the band the station writes for "no data",
// the widest range a sensor reports (outside it a value is missing, never a number), and the
// values a sensor could report but no weather gives (counted by the report, exported as they are).

#include <string>

#include "core/readings/Reading.h"
#include "core/words/Wording.h"

namespace orvandel {

// A temperature of this or more is the station's "no data": a WS-2300 writes 81.11 °C
// (bytes 52 38 A2 42) for a lost outdoor sensor, others 81.1; no sensor reports 80 °C.
inline constexpr float kNoDataTemperature = 80.0f;
// Humidity above 100 % (the station writes 110 for "no data") is no reading.
inline constexpr float kMostHumidity = 100.0f;

// Beyond these no weather goes, though a sensor could report it.
inline constexpr float kColdestWeather = -60.0f;
inline constexpr float kHottestWeather = 70.0f;
inline constexpr float kStrongestWind = 75.0f;

// Whether a value lies in what a sensor reports. Inline: it runs for every field of every record
// decoded. NaN fails every comparison, and so is never reported.
constexpr bool IsReported(Reading reading, float value) {
  switch (reading) {
    case Reading::PressureAbsolute:
    case Reading::PressureRelative:
      return value >= 100.0f && value <= 1500.0f;
    case Reading::WindSpeed:
    case Reading::WindGust:
      return value >= 0.0f && value <= 100.0f;
    case Reading::WindDirection:
      return value >= 0.0f && value <= 360.0f;
    case Reading::RainTotal:
      return value >= 0.0f && value <= 1.0e6f;
    case Reading::RainNew:
      return value >= 0.0f && value <= 1000.0f;
    case Reading::TemperatureIn:
    case Reading::TemperatureOut:
      return value >= -100.0f && value < kNoDataTemperature;
    case Reading::HumidityIn:
    case Reading::HumidityOut:
      return value >= 0.0f && value <= kMostHumidity;
  }
  return false;
}

// A reported value outside what weather gives. Inline: the report asks it of every record.
constexpr bool IsImplausible(Reading reading, float value) {
  switch (reading) {
    case Reading::TemperatureIn:
    case Reading::TemperatureOut:
      return value < kColdestWeather || value > kHottestWeather;
    case Reading::WindSpeed:
    case Reading::WindGust:
      return value > kStrongestWind;
    default:
      return false;
  }
}

// The implausible values in words, for help and reports: "temperature outside -60..70 °C",
// "wind above 75 m/s".
std::string ImplausibleTemperatureText(const Wording& wording = EnglishWording());
std::string ImplausibleWindText(const Wording& wording = EnglishWording());

}  // namespace orvandel
