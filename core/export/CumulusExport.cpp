/*
 * Writes a history file's records as one Cumulus log file per calendar month, and on request a
 * weewx configuration. For each row, WriteMonths gets the month's writer from MonthFiles and the
 * line's values from CumulusValuesOf, then lets CumulusNotes gather what the outcome reports. The
 * rows must come in time order, because the month and the day's rain are carried from one row to
 * the next. ExportCumulus drives the pass, closes the source, and only then syncs and commits the
 * outputs as one set.
 */
#include "core/export/CumulusExport.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <limits>
#include <tuple>
#include <memory>
#include <set>

#include "core/export/CumulusFileName.h"
#include "core/export/CumulusLine.h"
#include "core/export/ReadingsExport.h"
#include "core/export/WeewxCumulusConfig.h"
#include "core/files/RecordStream.h"
#include "core/operations/FileIO.h"
#include "core/operations/OperationRun.h"
#include "core/operations/OutputSet.h"
#include "core/readings/FeelsLike.h"
#include "core/readings/RainFaultText.h"
#include "core/time/CalendarYear.h"
#include "core/words/DateTimeText.h"
#include "core/words/GroupedNumber.h"

namespace orvandel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// A derived value worked out again only when its inputs change: readings change slowly from one
// record to the next, and a logarithm or a power would otherwise cost as much as the line.
template <std::size_t kInputs>
class Memo {
 public:
  template <typename Function>
  float Of(const std::array<float, kInputs>& inputs, Function function) {
    std::array<std::uint32_t, kInputs> bits;
    // Bit patterns are compared instead of floats: a NaN differs from itself, so a NaN input would
    // force a new calculation for every record.
    for (std::size_t i = 0; i < kInputs; ++i) bits[i] = std::bit_cast<std::uint32_t>(inputs[i]);
    // Without valid_, first inputs of 0.0 would match the zeroed bits_ and return the initial 0
    // without calling the function.
    if (!valid_ || bits != bits_) {
      valid_ = true;
      bits_ = bits;
      value_ = std::apply(function, inputs);
    }
    return value_;
  }

 private:
  bool valid_ = false;
  std::array<std::uint32_t, kInputs> bits_{};
  float value_ = 0.0f;
};

using enum CumulusField;

// The values of each record's line: the readings in the file's units, the day's rain so far and
// the values derived from the readings.
class CumulusValuesOf {
 public:
  explicit CumulusValuesOf(UnitSystem units) : units_(units) {}

  // To be called once per row, in order: each call adds the row's rain to the running day. The
  // reference is to line_, which the next call overwrites.
  const CumulusValues& Of(const Row& row) {
    const Readings& r = row.readings;
    const float temperature = r[Reading::TemperatureOut];
    const float humidity = r[Reading::HumidityOut];
    const float wind = r[Reading::WindSpeed];
    line_.localSeconds = row.localSeconds;
    line_[Temperature] = Units(Reading::TemperatureOut, temperature);
    line_[Humidity] = humidity;
    // The derived values are worked out from the metric readings and converted afterwards, so the
    // functions and their memos do not depend on the chosen units.
    line_[DewPoint] = Units(Reading::TemperatureOut, dewPoint_.Of({temperature, humidity}, orvandel::DewPoint));
    line_[WindSpeed] = Units(Reading::WindSpeed, wind);
    line_[Gust] = line_[LatestGust] = Units(Reading::WindGust, r[Reading::WindGust]);
    line_[WindBearing] = line_[CurrentBearing] = r[Reading::WindDirection];
    Rain(row);
    line_[Pressure] = Units(Reading::PressureRelative, r[Reading::PressureRelative]);
    line_[RainCounter] = Units(Reading::RainTotal, r[Reading::RainTotal]);
    line_[IndoorTemperature] = Units(Reading::TemperatureIn, r[Reading::TemperatureIn]);
    line_[IndoorHumidity] = r[Reading::HumidityIn];
    line_[WindChill] = Units(Reading::TemperatureOut, windChill_.Of({temperature, wind}, orvandel::WindChill));
    line_[HeatIndex] = Units(Reading::TemperatureOut, heatIndex_.Of({temperature, humidity}, orvandel::HeatIndex));
    line_[ApparentTemperature] =
        Units(Reading::TemperatureOut, apparent_.Of({temperature, humidity, wind}, orvandel::ApparentTemperature));
    return line_;
  }

 private:
  float Units(Reading reading, float metric) const { return InUnits(reading, metric, units_); }

  // The day's rain starts again at midnight; a record's unknown rain adds nothing to it, and its
  // rate is unknown.
  void Rain(const Row& row) {
    // Plain division would round toward zero and put the seconds -1 and 1 in the same day, missing
    // the midnight between them.
    const std::int64_t day = FloorDivide(row.localSeconds, kSecondsPerDay);
    if (day != day_) {
      day_ = day;
      dayMm_ = 0.0;
    }
    if (!IsMissing(row.rainMm)) dayMm_ += row.rainMm;
    // The interval test also keeps the division below from dividing by zero. Rain of 0.5 mm in 5
    // minutes gives 0.5 * 60 / 5 = 6 mm per hour.
    const bool rated = !IsMissing(row.rainMm) && row.intervalMinutes > 0;
    line_[RainRate] = rated ? Units(Reading::RainTotal, static_cast<float>(row.rainMm * 60.0 / static_cast<double>(row.intervalMinutes)))
                            : kMissing;
    // Only the copy in the line is converted; dayMm_ stays in millimetres for the next row.
    line_[RainToday] = line_[RainSinceMidnight] = Units(Reading::RainTotal, static_cast<float>(dayMm_));
  }

  UnitSystem units_;
  CumulusValues line_;
  // No row's day can be this low, so the first row starts a day.
  std::int64_t day_ = std::numeric_limits<std::int64_t>::min();
  double dayMm_ = 0.0;  // summed in double: a float would lose the small rains of a wet month
  // One memo per function: a memo compares only the inputs, so sharing one would return another
  // function's value for the same readings.
  Memo<2> dewPoint_, windChill_, heatIndex_;
  Memo<3> apparent_;
};

// The month files, made as the months turn up; the records must come in time order.
class MonthFiles {
 public:
  MonthFiles(OutputSet& set, std::string folder) : set_(set), folder_(std::move(folder)) {}

  // Returns the writer for the row's month and counts the row there. The time is checked before
  // anything else, so a row out of order starts no file; rows with equal times pass. The reference
  // holds until a later row starts another month.
  OutputWriter& For(const Row& row) {
    if (row.localSeconds < previousSeconds_) [[unlikely]]
      OutOfOrder(row);
    previousSeconds_ = row.localSeconds;
    const std::int64_t day = FloorDivide(row.localSeconds, kSecondsPerDay);
    // Comparing day numbers spares working out a calendar date for every row; that is done only
    // when the row leaves the current month.
    if (!writer_ || day < monthDays_.first || day >= monthDays_.second) [[unlikely]] {
      Start(DateOfDay(day));
      months_.back().firstMilliseconds = row.localMilliseconds;
    }
    CumulusMonth& month = months_.back();
    ++month.records;
    month.lastMilliseconds = row.localMilliseconds;
    return *writer_;
  }

  // The bytes written to every month file, the last one flushed.
  std::int64_t Finish() {
    // There is no writer when no row came, and the total is then 0.
    if (writer_) Close();
    return bytes_;
  }

  // Complete only after Finish, which fills in the last month's bytes.
  std::vector<CumulusMonth>& months() { return months_; }

 private:
  void Start(const CivilDate& date) {
    if (writer_) Close();
    if (months_.size() == kMostMonthFiles)
      throw HistoryError("The source holds records of more than " + std::to_string(kMostMonthFiles) +
                         " months; nothing was written");
    const std::string name = CumulusLogFileName(date.year, date.month);
    // Time order means no month is started twice, so a name already taken belongs to the same
    // month of another century, such as January 1924 and January 2024.
    if (!names_.insert(name).second) {
      const CumulusMonth& other = *std::find_if(months_.begin(), months_.end(), [&](const CumulusMonth& month) {
        return CumulusLogFileName(month.year, month.month) == name;
      });
      throw HistoryError("The records of " + MonthText(other.year, other.month) + " and of " +
                         MonthText(date.year, date.month) + " would both go to " + name +
                         ": Cumulus names a month by two digits of its year. Export each century with "
                         "--from and --to into a folder of its own; nothing was written");
    }
    CumulusMonth month{date.year, date.month, CumulusMonthPath(folder_, date.year, date.month), 0};
    // The file is added before the month is listed, so a month whose file is refused does not
    // appear in months_.
    ReplacementFile& file = set_.Add(month.path, MonthText(date.year, date.month));
    months_.push_back(std::move(month));
    writer_ = std::make_unique<OutputWriter>(file);
    // The end is the first day of the next month, so no month lengths are needed: December 2024
    // runs up to, but not including, 1 January 2025.
    monthDays_ = {DayOfDate(date.year, date.month, 1),
                  date.month == 12 ? DayOfDate(date.year + 1, 1, 1) : DayOfDate(date.year, date.month + 1, 1)};
  }

  void Close() {
    // What is still buffered must go out before the writer is dropped below. months_.back() is
    // still the month being closed, since Start lists the new one later.
    writer_->Flush();
    months_.back().bytes = writer_->BytesWritten();
    bytes_ += writer_->BytesWritten();
    writer_.reset();
  }

  [[noreturn]] static void OutOfOrder(const Row& row) {
    throw HistoryError("Record " + GroupedNumber(row.number) + " (" +
                       DateTimeText(row.localMilliseconds) +
                       ") is earlier than the record before it: Cumulus needs the records of each month "
                       "in time order. Put the file in order with repair first; nothing was written");
  }

  OutputSet& set_;
  std::string folder_;
  std::vector<CumulusMonth> months_;
  std::set<std::string> names_;
  std::unique_ptr<OutputWriter> writer_;
  std::pair<std::int64_t, std::int64_t> monthDays_{0, 0};  // [first, end) of the month being written
  // The lowest value lets the first row pass the order check, whatever its time.
  std::int64_t previousSeconds_ = std::numeric_limits<std::int64_t>::min();
  std::int64_t bytes_ = 0;
};

// What the pass tells besides writing: an odd flag, the rain ledger's faults among the lines.
class CumulusNotes {
 public:
  explicit CumulusNotes(const CumulusSettings& settings) : settings_(settings) {}

  void Check(const Row& row, CumulusOutcome& outcome) {
    // Told for the first such record only, so that a file full of them does not repeat the note.
    if (row.readings.flag != 1 && !flagTold_) [[unlikely]] {
      flagTold_ = true;
      Note("Record " + std::to_string(row.number) + " has the flag " + std::to_string(row.readings.flag) +
           " where every known file has 1: its readings may be in other units");
    }
    intervals_.Add(row.intervalMinutes);
    // ExportCumulus clears the outcome before the pass, so an unset first time marks the first
    // row.
    if (!outcome.firstMilliseconds) {
      outcome.firstMilliseconds = row.localMilliseconds;
      firstRecord_ = row.number;
    }
    outcome.lastMilliseconds = row.localMilliseconds;
    lastRecord_ = row.number;
  }

  void Finish(const RecordLedger& ledger, CumulusOutcome& outcome) {
    outcome.usualIntervalMinutes = intervals_.Usual();
    // Without a single row there is no range of record numbers to report faults for.
    if (outcome.firstMilliseconds)
      outcome.rainFaults = TellRainFaults(ledger.Rain().Faults(), firstRecord_, lastRecord_, settings_.note);
  }

 private:
  void Note(const std::string& text) const {
    if (settings_.note) settings_.note(text);
  }

  const CumulusSettings& settings_;
  bool flagTold_ = false;
  StepTally intervals_;
  std::int64_t firstRecord_ = 0;
  std::int64_t lastRecord_ = 0;
};

template <HistoryFormat kFormat>
void WriteMonths(SourceReader& reader, const CumulusSettings& settings, MonthFiles& months, CumulusNotes& notes,
                 RecordLedger& ledger, CumulusOutcome& outcome) {
  CumulusValuesOf values(settings.units);
  CumulusLineWriter lines(settings.units);
  // One buffer serves every row; only the first `length` characters belong to the current line.
  std::array<char, kLongestCumulusLine> buffer;
  ForEachExportRow<kFormat>(reader, outcome.recordsRead, settings.rows, ledger, outcome.withoutDate,
                            [&](const Row& row) {
                              // This comes first because it throws for a row out of order, before
                              // the row's rain is added or its line written.
                              OutputWriter& writer = months.For(row);
                              const std::size_t length = lines.Write(values.Of(row), buffer);
                              writer.Write(std::as_bytes(std::span(buffer.data(), length)));
                              notes.Check(row, outcome);
                              ++outcome.rows;
                            });
}

// The configuration names the folder the months are in: one of them must not be it.
bool IsMonthFile(const std::string& path, const std::vector<CumulusMonth>& months) {
  const auto place = [](const std::string& name) {
    // The bytes are viewed as char8_t so that the path reads them as UTF-8 on every platform.
    // Normalising works on the text alone, so neither file has to exist: "logs/./a.txt" equals
    // "logs/a.txt".
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()))
        .lexically_normal();
  };
  return std::any_of(months.begin(), months.end(),
                     [&](const CumulusMonth& month) { return place(month.path) == place(path); });
}

}  // namespace

std::string CumulusMonthPath(std::string_view folder, std::int64_t year, int month) {
#ifdef _WIN32
  constexpr std::string_view kSeparators = "/\\:";
  constexpr char kSeparator = '\\';
#else
  constexpr std::string_view kSeparators = "/";
  constexpr char kSeparator = '/';
#endif
  std::string path(folder);
  // "data" gets a separator and "data/" keeps its own. An empty folder gives the bare file name,
  // as a separator there would point to the root. On Windows "C:" also stays as it is, since "C:\"
  // would be a different folder.
  if (!path.empty() && kSeparators.find(path.back()) == std::string_view::npos) path += kSeparator;
  return path + CumulusLogFileName(year, month);
}

void ExportCumulus(std::string_view sourcePath, std::string_view folder, const CumulusSettings& settings,
                   CumulusOutcome& outcome, ResultText& result, const OperationOptions& options) {
  OperationRun run(result, options);
  const std::string sourceName(sourcePath);
  // The outcome is cleared only after this, so a source that is not accepted leaves the caller's
  // outcome as it was.
  if (!run.AddSource(sourceName)) return;
  outcome = {};
  outcome.format = run.format();
  outcome.recordsRead = run.RecordCount();
  RunMonitor& monitor = run.StartReading();
  SourceReader& reader = run.reader();
  // Declared before months, which keeps a reference to it, and so destroyed after it.
  OutputSet set(run.files(), options, sourceName, "month");
  MonthFiles months(set, std::string(folder));
  CumulusNotes notes(settings);
  RecordLedger ledger;
  try {
    if (outcome.format == HistoryFormat::Records36) {
      WriteMonths<HistoryFormat::Records36>(reader, settings, months, notes, ledger, outcome);
    } else {
      WriteMonths<HistoryFormat::Records56>(reader, settings, months, notes, ledger, outcome);
    }
    notes.Finish(ledger, outcome);  // the usual interval goes into the configuration
    if (!settings.weewxConfigPath.empty()) {
      // Checked after the pass, when the months are known, and before the configuration is added
      // to the set that already holds them.
      if (IsMonthFile(settings.weewxConfigPath, months.months()))
        return run.Refuse(kWeewxConfigFailed,
                          {settings.weewxConfigPath, 0, "the name of a month file; the configuration needs a file of its own",
                           RefusalKind::TwoNamesOneFile});
      // As a member of the set, the configuration is synced and committed along with the month
      // files.
      ReplacementFile& config = set.Add(settings.weewxConfigPath, "the weewx configuration");
      const std::string text = WeewxCumulusConfig(
          {settings.folderAbsolutePath, outcome.format,
           outcome.format == HistoryFormat::Records56 || settings.rows.pressureOffset.has_value(), settings.units,
           outcome.usualIntervalMinutes});
      config.WriteAll(std::as_bytes(std::span(text)));
    }
  } catch (OutputSet::NotCreated& refused) {
    // Month files are added in the middle of the pass, so a refusal arrives as an exception and
    // becomes a result here. Other exceptions go on to the caller.
    return run.Refuse(messages::kExtractOutputFailed, std::move(refused.refusal));
  }
  // Finish flushes the last month and records its size, so it has to come before the months are
  // moved out and before the sync.
  outcome.bytes = months.Finish();
  outcome.months = std::move(months.months());
  run.CloseSources();  // Windows cannot replace a file that is open
  monitor.Saving();
  set.SyncAll();
  // The last look at cancellation, taken while no output has been committed yet.
  monitor.ThrowIfCancelled();
  set.CommitAll();
  run.Succeed();
}

}  // namespace orvandel
