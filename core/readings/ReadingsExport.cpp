/*
 * Writes the records of a recognised history file as CSV or JSON Lines rows, and on request a
 * weewx import configuration to go with them. ExportReadings settles the refusals, then
 * ExportRecords goes through the records in file order, skips those without a usable time or
 * outside the asked range, and passes the rest in one reused Row first to RowChecks, then to
 * RowWriter. RowChecks compares a row with those before it, so it must see them in file order. Its
 * Finish yields the usual interval, so the configuration can be written only after the last row.
 */
#include "core/readings/ReadingsExport.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "core/operations/FileIO.h"
#include "core/format/RecordClock.h"
#include "core/files/OutputPlaces.h"
#include "core/files/RecordStream.h"
#include "core/readings/WeewxImportConfig.h"

namespace orvandel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kMinutesPerDay = 1'440;
constexpr std::int64_t kUnixEpochSeconds = kDateTimeDayOfUnixEpoch * kSecondsPerDay;  // since 1899-12-30

// Division in C++ rounds toward zero, which would put the last second before day 0 into day 0.
// Here -1 / 86400 gives quotient 0 and remainder -1, so the result is -1. The divisor must be
// positive.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return value % divisor < 0 ? quotient - 1 : quotient;
}

// "YYYY-MM-DD" of a day, worked out once a day rather than once a row.
class DateText {
 public:
  // The view points into this object and holds until a call with another day. An empty length
  // marks a fresh cache, because day 0 is a real day and equals the initial day_.
  std::string_view Of(std::int64_t day) {
    if (day != day_ || length_ == 0) {
      day_ = day;
      const CivilDate date = DateOfDay(day);
      char* at = text_.data();
      // Digits cannot write a sign or a fifth digit, so other years go through to_chars. Its limit
      // of 24 characters leaves room in the 32 for the six of "-MM-DD".
      at = date.year >= 0 && date.year <= 9999 ? Digits(at, date.year, 4)
                                               : std::to_chars(at, text_.data() + 24, date.year).ptr;
      *at++ = '-';
      at = Digits(at, date.month, 2);
      *at++ = '-';
      at = Digits(at, date.day, 2);
      length_ = static_cast<std::size_t>(at - text_.data());
    }
    return {text_.data(), length_};
  }

  // Fills exactly `count` places from the right, zero-padded: 7 in two places is "07". The value
  // must not be negative, and digits beyond `count` are dropped.
  static char* Digits(char* at, std::int64_t value, int count) {
    for (int i = count - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
    return at + count;
  }

 private:
  std::array<char, 32> text_{};
  std::size_t length_ = 0;
  std::int64_t day_ = 0;
};

// The shortest text that reads back as the float, kept while the same value repeats (readings
// change slowly from one record to the next).
class NumberText {
 public:
  std::string_view Of(float value) {
    // Bits are compared, not floats: 0 and -0 are equal as floats but print differently. The
    // length test covers a first value of 0, whose bits equal the initial bits_.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    if (bits != bits_ || length_ == 0) {
      bits_ = bits;
      length_ = static_cast<std::size_t>(std::to_chars(text_.data(), text_.data() + text_.size(), value).ptr -
                                         text_.data());
    }
    return {text_.data(), length_};
  }

 private:
  std::array<char, 32> text_{};
  std::size_t length_ = 0;
  std::uint32_t bits_ = 0;
};

// The dew point in the export's units, worked out again only when its inputs change: the
// logarithm would otherwise cost as much as the rest of the row.
class DewPointCache {
 public:
  // The units are not part of the key, so one cache must serve one unit system, as it does within
  // a RowWriter.
  float Of(const Readings& readings, UnitSystem units) {
    const auto temperature = std::bit_cast<std::uint32_t>(readings[Reading::TemperatureOut]);
    const auto humidity = std::bit_cast<std::uint32_t>(readings[Reading::HumidityOut]);
    // Comparing bits lets a repeated NaN count as unchanged, where a float comparison would work
    // it out on every row. valid_ is needed because zero bits are also a true 0 °C and 0 %.
    if (!valid_ || temperature != temperature_ || humidity != humidity_) {
      valid_ = true;
      temperature_ = temperature;
      humidity_ = humidity;
      value_ = InUnits(Reading::TemperatureOut,
                       DewPoint(readings[Reading::TemperatureOut], readings[Reading::HumidityOut]), units);
    }
    return value_;
  }

 private:
  bool valid_ = false;
  std::uint32_t temperature_ = 0;
  std::uint32_t humidity_ = 0;
  float value_ = 0.0f;
};

// One record as it is written: times and its readings in the export's units.
struct Row {
  // The record's place in the source, skipped records included, so it can run ahead of the rows
  // written.
  std::int64_t number = 0;               // counted from 1
  std::int64_t localSeconds = 0;         // since 1899-12-30, local standard time
  std::int64_t utcSeconds = 0;           // since 1899-12-30, UTC
  // Held as decoded: Cell converts to the export's units while writing, and RowChecks compares the
  // unconverted rain totals.
  Readings readings{};
};

// Builds each row's text in a fixed buffer and hands it to the writer.
class RowWriter {
 public:
  // Settings, columns and writer are kept by reference and must outlive this object. Each column
  // has its own NumberText, since a shared one would change value at nearly every cell and save
  // nothing.
  RowWriter(const ExportSettings& settings, const std::vector<ExportColumn>& columns, OutputWriter& writer)
      : settings_(settings), columns_(columns), writer_(writer), numbers_(columns.size()) {}

  void Header() {
    // JSON Lines needs no header, as each of its rows carries the column names.
    if (settings_.format != ExportFormat::Csv) return;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) Put(",");
      Put(columns_[i].Name(settings_.units));
    }
    Put("\r\n");
    Flush();
  }

  void Write(const Row& row) {
    const bool json = settings_.format == ExportFormat::JsonLines;
    if (json) Put("{");
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) Put(",");
      if (json) {
        Put("\"");
        Put(columns_[i].Name(settings_.units));
        Put("\":");
      }
      Cell(i, row, json);
    }
    Put(json ? "}\n" : "\r\n");
    Flush();
  }

 private:
  void Cell(std::size_t index, const Row& row, bool json) {
    const ExportColumn& column = columns_[index];
    switch (column.kind) {
      case ColumnKind::TimeUtc:
        // UTC and local time each keep their own DateText: for part of the day their dates differ,
        // and a shared one would then be worked out twice a row.
        return Quoted(json, [&] {
          Time(utcDates_, row.utcSeconds, 'T');
          Put("Z");
        });
      case ColumnKind::TimeLocal:
        return Quoted(json, [&] { Time(localDates_, row.localSeconds, ' '); });
      case ColumnKind::Epoch:
        // Moves the count from 1899-12-30 to the Unix epoch; a time before 1970 comes out
        // negative. It is a bare number in JSON too.
        at_ = std::to_chars(at_, std::end(buffer_), row.utcSeconds - kUnixEpochSeconds).ptr;
        return;
      case ColumnKind::CompassPoint: {
        const std::string_view point = CompassPoint(row.readings[column.reading]);
        // A direction without a point becomes a missing cell rather than an empty JSON string.
        if (point.empty()) return Missing(json);
        return Quoted(json, [&] { Put(point); });
      }
      case ColumnKind::DewPoint:
        return Number(index, dewPoint_.Of(row.readings, settings_.units), json);
      case ColumnKind::Value:
        return Number(index, InUnits(column.reading, row.readings[column.reading], settings_.units), json);
    }
  }

  void Number(std::size_t index, float value, bool json) {
    // JSON has no NaN, and to_chars would write "nan". The test comes after the unit conversion,
    // so a missing reading has to pass through that still missing.
    if (IsMissing(value)) return Missing(json);
    Put(numbers_[index].Of(value));
  }

  void Missing(bool json) {
    if (json) Put("null");  // CSV: an empty cell
  }

  template <typename Body>
  void Quoted(bool json, Body body) {
    if (json) Put("\"");
    body();
    if (json) Put("\"");
  }

  // Flooring the day keeps the time of day within 0 to 86399 even before 1899-12-30: second -1 is
  // day -1 and 86399, written 23:59:59. Digits relies on that, as it takes no negative value.
  void Time(DateText& dates, std::int64_t seconds, char separator) {
    const std::int64_t day = FloorDivide(seconds, kSecondsPerDay);
    const std::int64_t inDay = seconds - day * kSecondsPerDay;
    Put(dates.Of(day));
    *at_++ = separator;
    at_ = DateText::Digits(at_, inDay / 3600, 2);
    *at_++ = ':';
    at_ = DateText::Digits(at_, inDay / 60 % 60, 2);
    *at_++ = ':';
    at_ = DateText::Digits(at_, inDay % 60, 2);
  }

  // Copies without checking for room: what is put between two flushes must fit buffer_, which is
  // reckoned for one row.
  void Put(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }

  void Flush() {
    writer_.Write(std::as_bytes(std::span(buffer_, static_cast<std::size_t>(at_ - buffer_))));
    // Starting again at the front after each row is what lets a fixed buffer serve a file of any
    // length.
    at_ = buffer_;
  }

  const ExportSettings& settings_;
  const std::vector<ExportColumn>& columns_;
  OutputWriter& writer_;
  std::vector<NumberText> numbers_;
  DewPointCache dewPoint_;
  DateText utcDates_;
  DateText localDates_;
  // A row is at most 16 cells of a name (20), a number (16) or a time (32) and quotes.
  char buffer_[2048];
  char* at_ = buffer_;
};

// What the pass watches besides writing: the flag, the rain total, the usual step.
class RowChecks {
 public:
  // One counter for each step of 1 to 1440 minutes, indexed by the step itself, hence the extra
  // element; index 0 is never counted.
  explicit RowChecks(const ExportSettings& settings) : settings_(settings), steps_(kMinutesPerDay + 1) {}

  void Check(const Row& row, std::int64_t localMilliseconds) {
    // Told once, for the first such row that is exported; later ones stay silent.
    if (row.readings.flag != 1 && !flagTold_) [[unlikely]] {
      flagTold_ = true;
      Note("Record " + std::to_string(row.number) + " has the flag " + std::to_string(row.readings.flag) +
           " where every known file has 1: its readings may be in other units");
    }
    const float rain = row.readings[Reading::RainTotal];
    // A missing total leaves the previous one standing, so a fall is still seen across a gap: 120,
    // missing, 3 is reported as a fall from 120 to 3.
    if (!IsMissing(rain)) {
      if (rain < previousRain_) [[unlikely]]
        RainFell(row, rain);
      previousRain_ = rain;
    }
    // A step is the difference of whole minutes, not of exact times: 10:04:50 to 10:10:05 counts
    // as 6. Rows in the same minute, going back, or more than a day apart are left out, which also
    // keeps the index within steps_.
    const std::int64_t minute = FloorDivide(localMilliseconds, kMillisecondsPerMinute);
    if (hasPrevious_ && minute > previousMinute_ && minute - previousMinute_ <= kMinutesPerDay)
      ++steps_[static_cast<std::size_t>(minute - previousMinute_)];
    // First and last follow the order of the file, not the earliest and latest time.
    if (!hasPrevious_) firstMilliseconds_ = localMilliseconds;
    lastMilliseconds_ = localMilliseconds;
    previousMinute_ = minute;
    hasPrevious_ = true;
  }

  void Finish(ExportOutcome& outcome) {
    outcome.rainResets = rainResets_;
    if (hasPrevious_) {
      outcome.firstMilliseconds = firstMilliseconds_;
      outcome.lastMilliseconds = lastMilliseconds_;
    }
    // The first kRainResetsTold falls were each told as they came; the rest share this one note.
    if (rainResets_ > kRainResetsTold)
      Note("The rain total fell " + std::to_string(rainResets_ - kRainResetsTold) + " more times");
    std::int64_t usual = 0;
    for (std::int64_t step = 1; step <= kMinutesPerDay; ++step) {
      // Only a strictly higher count wins, so the shorter step takes a tie: twelve steps of 5 and
      // twelve of 10 give 5. With no step counted, usual stays 0 and the outcome's interval is
      // left unset.
      if (steps_[step] > (usual ? steps_[usual] : 0)) usual = step;
    }
    if (usual > 0) outcome.usualIntervalMinutes = usual;
  }

 private:
  void RainFell(const Row& row, float rain) {
    // Counts before it decides to stay silent, so rainResets_ is the full number. Check calls this
    // before it replaces previousRain_, which the note still needs.
    if (++rainResets_ > kRainResetsTold) return;
    DateText date;
    const std::int64_t day = FloorDivide(row.localSeconds, kSecondsPerDay);
    const std::int64_t inDay = row.localSeconds - day * kSecondsPerDay;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", static_cast<int>(inDay / 3600),
                  static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
    char amounts[64];
    std::snprintf(amounts, sizeof amounts, "%g mm to %g mm", static_cast<double>(previousRain_),
                  static_cast<double>(rain));
    Note("The rain total falls from " + std::string(amounts) + " at " + std::string(date.Of(day)) + " " + clock +
         " (record " + std::to_string(row.number) + "): weewx counts that interval's rain as the new total");
  }

  void Note(const std::string& text) const {
    if (settings_.note) settings_.note(text);
  }

  const ExportSettings& settings_;
  bool flagTold_ = false;
  float previousRain_ = kMissing;  // comparisons with NaN are false: the first total never falls
  std::int64_t rainResets_ = 0;
  std::vector<std::int64_t> steps_;
  std::int64_t previousMinute_ = 0;
  bool hasPrevious_ = false;
  std::int64_t firstMilliseconds_ = 0;
  std::int64_t lastMilliseconds_ = 0;
};

// Moves the export and its configuration into place together, or neither: the configuration names
// the export, and one without the other is a half-done run. A failed second move takes back the
// first; an old file that cannot be put back stays where the error says.
void CommitTogether(ReplacementFile& csv, ReplacementFile& config, bool replaceExisting) {
  csv.CommitRevertibly(replaceExisting);
  try {
    config.CommitRevertibly(replaceExisting);
  } catch (...) {
    // Taking the export back restores the state before the run, and the caller still gets the
    // error of the second move.
    csv.Revert();
    throw;
  }
  // Both must stay revertible until the second move has succeeded, so neither is released earlier.
  csv.Release();
  config.Release();
}

template <HistoryFormat kFormat>
void ExportRecords(SourceReader& reader, std::int64_t recordCount, const ExportSettings& settings,
                   RowWriter& rows, RowChecks& checks, ExportOutcome& outcome) {
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  const RecordClock clock;
  // Local standard time is UTC plus this.
  const std::int64_t offsetMilliseconds = LocalEpochMilliseconds() - 2 * kMillisecondsPerDay;
  // An absent bound becomes the farthest value of its type, so a single comparison serves with and
  // without a range.
  const std::int64_t from = settings.from.value_or(std::numeric_limits<std::int64_t>::min());
  const std::int64_t until = settings.until.value_or(std::numeric_limits<std::int64_t>::max());
  Row row;
  for (std::int64_t remaining = recordCount; remaining > 0;) {
    const Record block = reader.NextRecords(kLength, remaining);
    // A block may hold fewer records than remain, so the count goes down by what was actually
    // read.
    remaining -= static_cast<std::int64_t>(block.size() / kLength);
    for (std::size_t offset = 0; offset < block.size(); offset += kLength) {
      const Record record(block.data() + offset, kLength);
      // Counted before any skip, so that notes name the record by its place in the file.
      ++row.number;
      if constexpr (kFormat == HistoryFormat::Records56) {
        if (!HasUsableTime(record)) [[unlikely]] {
          // Counted whatever range was asked for, since a record without a time cannot be placed
          // inside or outside it.
          ++outcome.withoutDate;
          continue;
        }
      }
      const std::int64_t local = clock.Milliseconds<kFormat>(record);
      // `from` is included and `until` is not, so two exports that meet at one time share no row.
      // Records outside are neither decoded nor checked: their rain and steps do not count.
      if (local < from || local >= until) continue;
      const std::int64_t straight = StraightMilliseconds(local);  // before 1899-12-30 too
      // Floored, so that a time 1 ms before a whole second belongs to the second before it, on
      // both sides of day 0.
      row.localSeconds = FloorDivide(straight, 1000);
      row.utcSeconds = FloorDivide(straight - offsetMilliseconds, 1000);
      row.readings = DecodeReadings<kFormat>(record);
      // Derives the relative pressure from the absolute one before any unit conversion: 1000.5
      // with an offset of 12 gives 1012.5. A 56-byte record keeps its own value.
      if (settings.pressureOffset && kFormat == HistoryFormat::Records36) {
        const float absolute = row.readings[Reading::PressureAbsolute];
        row.readings[Reading::PressureRelative] = absolute + *settings.pressureOffset;  // NaN stays NaN
      }
      checks.Check(row, local);
      rows.Write(row);
      ++outcome.rows;
    }
  }
}

}  // namespace

void ExportReadings(std::string_view sourcePath, std::string_view outputPath, const ExportSettings& settings,
                    ExportOutcome& outcome, ResultText& result, const OperationOptions& options) {
  // Stands as the result until the last line clears it, so an exception on the way never leaves an
  // empty result, which means success.
  result = messages::kUnknownError;
  NativeFileSystem nativeFiles;
  FileSystem& files = options.fileSystem ? *options.fileSystem : nativeFiles;
  const std::string sourceName(sourcePath);

  std::optional<RecognisedSource> opened = OpenRecognisedSource(files, sourceName, result, options);
  if (!opened) return;
  std::unique_ptr<SourceFile>& source = opened->file;
  const std::int64_t size = opened->size;
  const HistoryFormat format = opened->format;
  std::unique_ptr<ReplacementFile> ownOutput;
  // With a stream given, no output file is created, and outputPath is not compared with the source
  // or the configuration.
  if (!settings.stream) {
    // Replacing the source with its readings would lose the file itself.
    ownOutput = CreateOutputApartFrom(files, std::string(outputPath), sourceName, messages::kExtractOutputFailed,
                                      result, options);
    if (!ownOutput) return;
  }
  std::unique_ptr<ReplacementFile> config;
  if (!settings.weewxConfigPath.empty()) {
    const std::string& configPath = settings.weewxConfigPath;
    // The configuration must not replace the source either.
    if (files.SameFile(configPath, sourceName))
      return Refuse(result, kWeewxConfigFailed, SourceAsOutputRefusal(configPath, sourceName), options);
    // The one moved into place last would replace the other.
    if (!settings.stream && OneFile(files, configPath, std::string(outputPath))) {
      return Refuse(result, kWeewxConfigFailed,
                    {configPath, 0, "the same file as the export " + std::string(outputPath) + "; each needs a file of its own",
                     RefusalKind::TwoNamesOneFile},
                    options);
    }
    // Asked before any record is read, so that a long export does not run only to fail at the end.
    if (!options.replaceExisting && files.Exists(configPath)) throw OutputExists(configPath);
    Refusal refusal;
    config = CreateOutput(files, settings.weewxConfigPath, options, &refusal);
    if (!config) return Refuse(result, kWeewxConfigFailed, std::move(refusal), options);
  }

  // Reset only after the refusals above: a refused run leaves the caller's outcome as it was.
  outcome = {};
  outcome.format = format;
  if (settings.pressureOffset && format == HistoryFormat::Records56 && settings.note)
    settings.note("A 56-byte file holds the station's own relative pressure: the pressure offset is not used");
  // RowWriter refers to this vector rather than copying it, so it must not change while rows are
  // written.
  outcome.columns = ExportColumns(format, settings.pressureOffset.has_value());
  outcome.recordsRead = RecordCount(format, size);
  RunMonitor monitor(options, size);
  SourceReader reader(*source, sourceName, size, RecordLength(format), monitor);
  OutputWriter writer(settings.stream ? *settings.stream : *ownOutput);
  RowWriter rows(settings, outcome.columns, writer);
  RowChecks checks(settings);
  rows.Header();
  if (format == HistoryFormat::Records36) {
    ExportRecords<HistoryFormat::Records36>(reader, outcome.recordsRead, settings, rows, checks, outcome);
  } else {
    ExportRecords<HistoryFormat::Records56>(reader, outcome.recordsRead, settings, rows, checks, outcome);
  }
  // Must come before the configuration is made, which takes usualIntervalMinutes from the outcome.
  checks.Finish(outcome);
  source.reset();  // Windows cannot replace a file that is open
  if (config) {
    const std::string text = WeewxImportConfig(
        {settings.csvAbsolutePath, outcome.columns, settings.units, outcome.usualIntervalMinutes});
    config->WriteAll(std::as_bytes(std::span(text)));
    // The configuration is complete and synced before any move, so a failure to write it cannot
    // leave a new export in place without it.
    config->Sync();
  }
  // Without two files to move as a pair, the export is finished on its own, and a configuration is
  // committed only after the stream is complete.
  if (!config || settings.stream) {
    writer.Finish(monitor);
    if (config) config->Commit(monitor.replaceExisting());
  } else {
    writer.Flush();
    monitor.Saving();
    ownOutput->Sync();
    // Last chance to cancel before the pair starts to move; both files are fully written by now.
    monitor.ThrowIfCancelled();
    CommitTogether(*ownOutput, *config, monitor.replaceExisting());
  }
  outcome.bytes = writer.BytesWritten();
  result.clear();
}

}  // namespace orvandel
