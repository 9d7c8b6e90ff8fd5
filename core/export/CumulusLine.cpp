/*
 * Turns one record's values into a log line, reusing text from earlier lines where it can. Write
 * puts down the date and time through DateAndTime, then for each field copies its kept text or has
 * Fixed format it anew, with the decimals DecimalsOf picked at construction. The kept date and
 * field texts change during a call, so one writer must not serve two threads at once.
 */
#include "core/export/CumulusLine.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/export/ExportRows.h"
#include "core/time/CalendarYear.h"

namespace orvandel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0};

using enum CumulusField;

// The decimals Cumulus writes for each field: °C and °F, m/s and mph, hPa or inHg, mm or inches.
std::array<int, kCumulusFieldCount> DecimalsOf(UnitSystem units) {
  const int rain = units == UnitSystem::Us ? 2 : 1;
  const int pressure = units == UnitSystem::Us ? 2 : 1;
  std::array<int, kCumulusFieldCount> decimals{};
  // Fields not named below, such as temperatures and wind speeds, keep this one decimal.
  decimals.fill(1);
  for (const CumulusField field : {Humidity, WindBearing, IndoorHumidity, Solar, MaxSolar, CurrentBearing})
    decimals[static_cast<std::size_t>(field)] = 0;
  for (const CumulusField field : {RainRate, RainToday, RainCounter, Evapotranspiration, AnnualEvapotranspiration,
                                   Rg11Rain, RainSinceMidnight})
    decimals[static_cast<std::size_t>(field)] = rain;
  decimals[static_cast<std::size_t>(Pressure)] = pressure;
  return decimals;
}

char* TwoDigits(char* at, std::int64_t value) {
  at[0] = static_cast<char>('0' + value / 10 % 10);
  at[1] = static_cast<char>('0' + value % 10);
  return at + 2;
}

// A number with a fixed count of decimals, rounded half away from zero, never "-0.0".
char* Fixed(char* at, float value, int decimals) {
  const double scaled = static_cast<double>(value) * kPowersOfTen[decimals];
  // The bound keeps the cast below defined and the text within a field's 24 chars; returning `at`
  // unmoved gives an empty field.
  if (!(std::abs(scaled) < 9.0e15)) return at;  // no reading comes near; written as missing
  // The cast truncates, so -2.25 at one decimal goes -22.5, -23.0, -23 and is written -2.3.
  auto units = static_cast<std::int64_t>(scaled + (scaled < 0.0 ? -0.5 : 0.5));
  if (units < 0) {
    *at++ = '-';
    units = -units;
  }
  if (decimals == 0) return std::to_chars(at, at + 20, units).ptr;
  const auto power = static_cast<std::int64_t>(kPowersOfTen[decimals]);
  at = std::to_chars(at, at + 20, units / power).ptr;
  *at++ = '.';
  std::int64_t fraction = units % power;
  // Filled from the right to keep leading zeros: 7 of 100 becomes "07".
  for (int i = decimals - 1; i >= 0; --i, fraction /= 10) at[i] = static_cast<char>('0' + fraction % 10);
  return at + decimals;
}

}  // namespace

CumulusLineWriter::CumulusLineWriter(UnitSystem units) : decimals_(DecimalsOf(units)) {}

char* CumulusLineWriter::DateAndTime(char* at, std::int64_t localSeconds) {
  const std::int64_t day = FloorDivide(localSeconds, kSecondsPerDay);
  if (day != day_) {
    day_ = day;
    const CivilDate date = DateOfDay(day);
    char* text = date_.data();
    text = TwoDigits(text, date.day);
    *text++ = '/';
    text = TwoDigits(text, date.month);
    *text++ = '/';
    TwoDigits(text, ((date.year % 100) + 100) % 100);
  }
  std::memcpy(at, date_.data(), date_.size());
  at += date_.size();
  // Seconds are dropped, not rounded: 45,299 (12:34:59) is written 12:34.
  const std::int64_t inDay = localSeconds - day * kSecondsPerDay;
  *at++ = ',';
  at = TwoDigits(at, inDay / 3600);
  *at++ = ':';
  return TwoDigits(at, inDay / 60 % 60);
}

std::size_t CumulusLineWriter::Write(const CumulusValues& line, std::span<char> buffer) {
  char* at = DateAndTime(buffer.data(), line.localSeconds);
  for (std::size_t i = 0; i < kCumulusFieldCount; ++i) {
    *at++ = ',';
    FieldText& text = texts_[i];
    const auto bits = std::bit_cast<std::uint32_t>(line.values[i]);
    // Bits are compared because NaN never equals itself; without `valid`, a first 0.0, whose bits
    // are 0, would pass for kept text and come out empty.
    if (bits != text.bits || !text.valid) {
      text.valid = true;
      text.bits = bits;
      const char* end = IsMissing(line.values[i]) ? text.chars.data() : Fixed(text.chars.data(), line.values[i], decimals_[i]);
      text.length = static_cast<std::size_t>(end - text.chars.data());
    }
    // The surplus bytes are overwritten by what follows; after the last field they need the spare
    // 24 bytes in kLongestCumulusLine.
    std::memcpy(at, text.chars.data(), text.chars.size());  // whole: a copy of known size, no call

    at += text.length;
  }
  *at++ = '\r';
  *at++ = '\n';
  return static_cast<std::size_t>(at - buffer.data());
}

}  // namespace orvandel
