/*
 * Builds the list of columns a summary is written with, each a name and a function that reads one
 * cell from a PeriodWeather. SummaryColumns adds them through Columns, and the order of those
 * calls is the order of the output. Values stay metric until a cell is made, when ValueCell
 * converts and rounds them; SummaryNumberText takes the same path, so a table and a column show
 * the same digits. The functions carry their own copy of the units and the time offset, and so can
 * outlive the layout.
 */
#include "core/summary/SummaryColumns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/words/DateTimeText.h"

namespace orvandel {
namespace {

using Kind = SummaryCell::Kind;
using MeasureOf = const Measure PeriodWeather::*;

// What a column's numbers are, for their unit and resolution.
using Quantity = SummaryQuantity;

// The suffix a column's name ends in and the decimals its values are written with, for either unit
// system.
struct Unit {
  std::string_view metric, us;
  int metricDecimals, usDecimals;
};

// Inches are the coarser unit, so rain and pressure get a second decimal there: a step of 0.1 in
// would be 2.54 mm of rain.
Unit UnitOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::Temperature:
      return {"c", "f", 1, 1};
    case Quantity::DegreeDays:
      return {"c", "f", 1, 1};
    case Quantity::Humidity:
      return {"pct", "pct", 0, 0};
    case Quantity::Pressure:
      return {"hpa", "inhg", 1, 2};
    case Quantity::Wind:
      return {"ms", "mph", 1, 1};
    case Quantity::Rain:
      return {"mm", "in", 1, 2};
    case Quantity::Percent:
      return {"pct", "pct", 1, 1};
  }
  return {};
}

// Expects a metric value. 20 becomes 68 as a temperature but 36 as degree days, since a difference
// takes the factor without the 32.
double InUnitsOf(Quantity quantity, double metric, UnitSystem units) {
  if (units == UnitSystem::Metric) return metric;
  switch (quantity) {
    case Quantity::Temperature:
      return metric * 9.0 / 5.0 + 32.0;
    case Quantity::DegreeDays:
      return metric * 9.0 / 5.0;  // a difference of temperatures
    case Quantity::Pressure:
      // Converting 1 gives the factor, and the multiplication then runs in double on the full
      // value. This works only for units that share their zero, so temperature needs its own
      // formula.
      return InUnits(Reading::PressureAbsolute, 1.0f, units) * metric;
    case Quantity::Wind:
      return InUnits(Reading::WindSpeed, 1.0f, units) * metric;
    case Quantity::Rain:
      return metric / 25.4;
    default:
      return metric;
  }
}

// The value must be finite, which both callers check first: printf would write nan or inf, and
// neither is a JSON number.
SummaryCell Number(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string written = text;
  // -0.04 at one decimal prints as -0.0; parsing the rounded text finds that zero, which a test of
  // the value itself would miss. -0.06 prints as -0.1 and keeps its sign.
  if (written.starts_with("-") && std::strtod(text, nullptr) == 0.0) written.erase(0, 1);  // no "-0.0"
  return {Kind::Number, written};
}

SummaryCell Count(std::int64_t count) { return {Kind::Number, std::to_string(count)}; }

// No value, NaN and infinity all give the empty cell.
SummaryCell ValueCell(std::optional<double> metric, Quantity quantity, UnitSystem units) {
  if (!metric || !std::isfinite(*metric)) return {};
  const Unit unit = UnitOf(quantity);
  const bool us = units == UnitSystem::Us;
  return Number(InUnitsOf(quantity, *metric, units), us ? unit.usDecimals : unit.metricDecimals);
}

// Makes the cells of a layout's units and time basis; small, and copied into every column.
struct Cells {
  UnitSystem units;
  int minutesEast;

  // A value in these units at its quantity's resolution; empty when there is none.
  SummaryCell Value(std::optional<double> metric, Quantity quantity) const {
    return ValueCell(metric, quantity, units);
  }
  // An absent extreme gives an empty cell and not a text cell without text, so JSON Lines gets
  // null for it.
  SummaryCell Time(const std::optional<Extreme>& extreme) const {
    if (!extreme) return {};
    return {Kind::Text, IsoDateTimeText(extreme->milliseconds, minutesEast)};
  }
};

// Collects columns in the order they are added. It holds the layout by reference, so the layout
// must outlive it, while the stored functions capture copies.
class Columns {
 public:
  explicit Columns(const SummaryLayout& layout) : layout_(layout), cells_{layout.units, layout.minutesEast} {}

  const Cells& cells() const { return cells_; }

  std::vector<SummaryColumn> take() { return std::move(columns_); }

  void Add(std::string name, std::function<SummaryCell(const PeriodWeather&)> value) {
    columns_.push_back({std::move(name), std::move(value)});
  }
  // The stem temp_out_min becomes temp_out_min_c or temp_out_min_f, so Celsius and Fahrenheit
  // values do not share a column name.
  std::string Named(std::string_view stem, Quantity quantity) const {
    const Unit unit = UnitOf(quantity);
    return std::string(stem) + "_" + std::string(layout_.units == UnitSystem::Us ? unit.us : unit.metric);
  }

  // Lowest, highest (each with its time where asked), mean and missing of one measure.
  void AddMeasure(std::string_view stem, MeasureOf measure, Quantity quantity, bool withTimes, bool withMean = true) {
    // The pointer to member is captured, not a Measure, and is applied to whichever period the
    // function is called with. The stem goes into the name only, since a captured view could
    // outlive its text.
    Add(Named(std::string(stem) + "_min", quantity), [=, cells = cells_](const PeriodWeather& p) {
      const auto low = (p.*measure).Lowest();
      return cells.Value(low ? std::optional(low->value) : std::nullopt, quantity);
    });
    if (withTimes)
      Add(std::string(stem) + "_min_time", [=, cells = cells_](const PeriodWeather& p) { return cells.Time((p.*measure).Lowest()); });
    AddHighest(stem, measure, quantity, withTimes);
    if (withMean) AddMean(stem, measure, quantity);
  }
  void AddHighest(std::string_view stem, MeasureOf measure, Quantity quantity, bool withTime) {
    Add(Named(std::string(stem) + "_max", quantity), [=, cells = cells_](const PeriodWeather& p) {
      const auto high = (p.*measure).Highest();
      return cells.Value(high ? std::optional(high->value) : std::nullopt, quantity);
    });
    if (withTime)
      Add(std::string(stem) + "_max_time", [=, cells = cells_](const PeriodWeather& p) { return cells.Time((p.*measure).Highest()); });
  }
  void AddMean(std::string_view stem, MeasureOf measure, Quantity quantity) {
    Add(Named(std::string(stem) + "_mean", quantity),
        [=, cells = cells_](const PeriodWeather& p) { return cells.Value((p.*measure).Mean(), quantity); });
  }
  void AddMissing(std::string_view stem, MeasureOf measure) {
    Add(std::string(stem) + "_missing", [=](const PeriodWeather& p) { return Count((p.*measure).missing()); });
  }

 private:
  const SummaryLayout& layout_;
  Cells cells_;
  std::vector<SummaryColumn> columns_;
};

}  // namespace

std::string SummaryNumberText(std::optional<double> metric, SummaryQuantity quantity, UnitSystem units) {
  return ValueCell(metric, quantity, units).text;
}

// Rounds after the conversion: 1234.4 degree days in °C are 2221.92 in °F and give 2222, where
// rounding first would give 2221.
std::string SummaryWholeNumberText(std::optional<double> metric, SummaryQuantity quantity, UnitSystem units) {
  if (!metric || !std::isfinite(*metric)) return {};
  return Number(InUnitsOf(quantity, *metric, units), 0).text;
}

std::string_view SummaryUnitSymbol(SummaryQuantity quantity, UnitSystem units) {
  const bool us = units == UnitSystem::Us;
  switch (quantity) {
    case Quantity::Temperature:
    case Quantity::DegreeDays:
      return us ? "°F" : "°C";
    case Quantity::Pressure:
      return us ? "inHg" : "hPa";
    case Quantity::Wind:
      return us ? "mph" : "m/s";
    case Quantity::Rain:
      return us ? "in" : "mm";
    case Quantity::Humidity:
    case Quantity::Percent:
      return "%";
  }
  return "";
}

// A zero month or day marks a wider period, so the day is tested first. The zero padding keeps the
// texts of four-digit years in date order when sorted.
std::string PeriodDateText(const PeriodKey& key) {
  char text[32];
  if (key.day != 0)
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(key.year), key.month, key.day);
  else if (key.month != 0)
    std::snprintf(text, sizeof text, "%04lld-%02d", static_cast<long long>(key.year), key.month);
  else
    std::snprintf(text, sizeof text, "%04lld", static_cast<long long>(key.year));
  return text;
}

std::vector<SummaryColumn> SummaryColumns(const SummaryLayout& layout) {
  using P = PeriodWeather;
  using Q = Quantity;
  Columns c(layout);
  // A copy for the functions below, which are called after c is gone.
  const Cells cells = c.cells();
  c.Add("date", [](const P& p) { return SummaryCell{Kind::Text, PeriodDateText(p.key)}; });
  c.Add("records", [](const P& p) { return Count(p.records); });
  c.Add("coverage_pct", [cells](const P& p) { return cells.Value(p.CoveragePercent(), Q::Percent); });
  c.AddMeasure("temp_out", &P::temperatureOut, Q::Temperature, true);
  c.Add(c.Named("rain", Q::Rain), [cells](const P& p) {
    // Rain unknown in every record is no 0.
    return p.rainMissing == p.records ? SummaryCell{} : cells.Value(p.rainMm, Q::Rain);
  });
  // A wettest hour of 0 is still written as 0, because its rain was known; only its time is left
  // empty.
  c.Add(c.Named("rain_max_hour", Q::Rain), [cells](const P& p) {
    return cells.Value(p.wettestHour ? std::optional(p.wettestHour->value) : std::nullopt, Q::Rain);
  });
  // Where no rain fell, no hour was the wettest.
  c.Add("rain_max_hour_time", [cells](const P& p) {
    return cells.Time(p.wettestHour && p.wettestHour->value > 0 ? p.wettestHour : std::nullopt);
  });
  c.Add("rain_missing", [](const P& p) { return Count(p.rainMissing); });
  c.AddMissing("temp_out", &P::temperatureOut);
  c.AddMeasure("temp_in", &P::temperatureIn, Q::Temperature, false);
  c.AddMissing("temp_in", &P::temperatureIn);
  c.AddMeasure("humidity_out", &P::humidityOut, Q::Humidity, false);
  c.AddMissing("humidity_out", &P::humidityOut);
  c.AddMean("dewpoint", &P::dewPoint, Q::Temperature);
  const std::string pressure = layout.relativePressure ? "pressure_rel" : "pressure_abs";
  c.AddMeasure(pressure, &P::pressure, Q::Pressure, false);
  c.AddMissing(pressure, &P::pressure);
  c.AddMean("wind", &P::wind, Q::Wind);
  c.AddHighest("wind", &P::wind, Q::Wind, true);
  c.AddMissing("wind", &P::wind);
  // The choice depends on the layout and not on the period, so every row has the same columns.
  if (StoresReading(layout.format, Reading::WindGust)) c.AddHighest("wind_gust", &P::gust, Q::Wind, true);
  c.Add("wind_dir_prevailing", [](const P& p) {
    const auto point = p.PrevailingDirection();
    return point ? SummaryCell{Kind::Text, std::string(CompassPoint(static_cast<float>(*point) * 22.5f))} : SummaryCell{};
  });
  // Without an outdoor temperature the degree days stay 0, which would read as a mild period, so
  // the count of readings decides between 0 and an empty cell.
  c.Add(c.Named("heating_degree_days", Q::DegreeDays), [cells](const P& p) {
    return p.temperatureOut.count() > 0 ? cells.Value(p.heatingDegreeDays, Q::DegreeDays) : SummaryCell{};
  });
  c.Add(c.Named("cooling_degree_days", Q::DegreeDays), [cells](const P& p) {
    return p.temperatureOut.count() > 0 ? cells.Value(p.coolingDegreeDays, Q::DegreeDays) : SummaryCell{};
  });
  if (layout.by != SummaryPeriod::Day) {
    c.Add("rain_days", [](const P& p) { return Count(p.days.rain); });
    c.Add("frost_days", [](const P& p) { return Count(p.days.frost); });
    c.Add("ice_days", [](const P& p) { return Count(p.days.ice); });
    c.Add("summer_days", [](const P& p) { return Count(p.days.summer); });
    c.Add("hot_days", [](const P& p) { return Count(p.days.hot); });
  }
  return c.take();
}

}  // namespace orvandel
