#include "core/export/ReadingsExport.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "core/operations/FileIO.h"
#include "core/operations/OperationRun.h"
#include "core/format/RecordClock.h"
#include "core/files/OutputPlaces.h"
#include "core/files/RecordStream.h"
#include "core/export/ExportRows.h"
#include "core/readings/FloatText.h"
#include "core/readings/RainFaultText.h"
#include "core/readings/RecordLedger.h"
#include "core/export/WeewxImportConfig.h"
#include "core/words/DateTimeText.h"
#include "core/words/GroupedNumber.h"

namespace orvandel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kUnixEpochSeconds = kDateTimeDayOfUnixEpoch * kSecondsPerDay;  // since 1899-12-30

// "YYYY-MM-DD" of a day, worked out once a day rather than once a row.
class DateText {
 public:
  // Writes the date at `out`, which has room for 32 bytes, and returns its end.
  char* WriteTo(char* out, std::int64_t day) {
    if (day != day_ || length_ == 0) {
      day_ = day;
      const CivilDate date = DateOfDay(day);
      char* at = text_.data();
      at = date.year >= 0 && date.year <= 9999 ? Digits(at, date.year, 4)
                                               : std::to_chars(at, text_.data() + 24, date.year).ptr;
      *at++ = '-';
      at = Digits(at, date.month, 2);
      *at++ = '-';
      at = Digits(at, date.day, 2);
      length_ = static_cast<std::size_t>(at - text_.data());
    }
    if (length_ <= 16) [[likely]] {
      std::memcpy(out, text_.data(), 16);  // a known length: no call (see NumberText)
    } else {
      std::memcpy(out, text_.data(), length_);  // a year of more than four digits
    }
    return out + length_;
  }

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
  // Writes the text at `at`, which has room for kCopied bytes, and returns its end.
  char* WriteTo(char* at, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    if (bits != bits_ || length_ == 0) {
      bits_ = bits;
      length_ = static_cast<std::size_t>(ShortestText(text_.data(), text_.data() + text_.size(), value) -
                                         text_.data());
    }
    // A copy of a known length is a move or two of the processor, where a call would cost more
    // than the rest of the cell; no float's shortest text is longer.
    std::memcpy(at, text_.data(), kCopied);
    return at + length_;
  }

  static constexpr std::size_t kCopied = 16;

 private:
  std::array<char, 32> text_{};
  std::size_t length_ = 0;
  std::uint32_t bits_ = 0;
};

// The dew point in the export's units, worked out again only when its inputs change: the
// logarithm would otherwise cost as much as the rest of the row.
class DewPointCache {
 public:
  float Of(const Readings& readings, UnitSystem units) {
    const auto temperature = std::bit_cast<std::uint32_t>(readings[Reading::TemperatureOut]);
    const auto humidity = std::bit_cast<std::uint32_t>(readings[Reading::HumidityOut]);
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

// A short text written again and again, copied at a known length as NumberText's are.
class CellStart {
 public:
  explicit CellStart(const std::string& text) : length_(text.size()) {
    if (length_ > text_.size()) throw std::logic_error("a column name longer than any the export has");
    std::memcpy(text_.data(), text.data(), length_);
  }

  char* WriteTo(char* at) const {
    std::memcpy(at, text_.data(), text_.size());
    return at + length_;
  }

 private:
  std::array<char, 32> text_{};
  std::size_t length_;
};

// Builds each row's text in a fixed buffer and hands it to the writer.
class RowWriter {
 public:
  RowWriter(const ExportSettings& settings, const std::vector<ExportColumn>& columns, OutputWriter& writer)
      : settings_(settings), columns_(columns), writer_(writer), numbers_(columns.size()) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const std::string name(columns_[i].Name(settings_.units));
      cellStarts_.emplace_back(settings_.format == ExportFormat::JsonLines
                                   ? std::string(i == 0 ? "{" : ",") + "\"" + name + "\":"
                                   : std::string(i == 0 ? "" : ","));
    }
  }

  void Header() {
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
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      at_ = cellStarts_[i].WriteTo(at_);
      Cell(i, row, json);
    }
    Put(json ? "}\n" : "\r\n");
    if (std::end(buffer_) - at_ < kRowRoom) [[unlikely]] Flush();
  }

  // Hands the rows still buffered to the writer.
  void Flush() {
    writer_.Write(std::as_bytes(std::span(buffer_, static_cast<std::size_t>(at_ - buffer_))));
    at_ = buffer_;
  }

 private:
  void Cell(std::size_t index, const Row& row, bool json) {
    const ExportColumn& column = columns_[index];
    switch (column.kind) {
      case ColumnKind::TimeUtc:
        return Quoted(json, [&] {
          Time(utcDates_, row.utcSeconds, 'T');
          Put("Z");
        });
      case ColumnKind::TimeLocal:
        return Quoted(json, [&] { Time(localDates_, row.localSeconds, ' '); });
      case ColumnKind::Epoch:
        at_ = std::to_chars(at_, std::end(buffer_), row.utcSeconds - kUnixEpochSeconds).ptr;
        return;
      case ColumnKind::CompassPoint: {
        const std::string_view point = CompassPoint(row.readings[column.reading]);
        if (point.empty()) return Missing(json);
        return Quoted(json, [&] { Put(point); });
      }
      case ColumnKind::DewPoint:
        return Number(index, dewPoint_.Of(row.readings, settings_.units), json);
      case ColumnKind::Rain:
        return Number(index, InUnits(column.reading, RoundedRain(row.rainMm), settings_.units), json);
      case ColumnKind::Interval:
        if (row.intervalMinutes == 0) return Missing(json);
        at_ = std::to_chars(at_, std::end(buffer_), row.intervalMinutes).ptr;
        return;
      case ColumnKind::Value:
        return Number(index, InUnits(column.reading, row.readings[column.reading], settings_.units), json);
    }
  }

  void Number(std::size_t index, float value, bool json) {
    if (IsMissing(value)) return Missing(json);
    at_ = numbers_[index].WriteTo(at_, value);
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

  void Time(DateText& dates, std::int64_t seconds, char separator) {
    const std::int64_t day = FloorDivide(seconds, kSecondsPerDay);
    const std::int64_t inDay = seconds - day * kSecondsPerDay;
    at_ = dates.WriteTo(at_, day);
    *at_++ = separator;
    at_ = DateText::Digits(at_, inDay / 3600, 2);
    *at_++ = ':';
    at_ = DateText::Digits(at_, inDay / 60 % 60, 2);
    *at_++ = ':';
    at_ = DateText::Digits(at_, inDay % 60, 2);
  }

  void Put(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }

  const ExportSettings& settings_;
  const std::vector<ExportColumn>& columns_;
  OutputWriter& writer_;
  std::vector<NumberText> numbers_;
  std::vector<CellStart> cellStarts_;  // what comes before each cell: a comma, and JSON's key
  DewPointCache dewPoint_;
  DateText utcDates_;
  DateText localDates_;
  // A row is at most 20 cells of a name (20), a number (16) or a time (32) and quotes; rows are
  // gathered so that the writer is called once for many.
  static constexpr std::ptrdiff_t kRowRoom = 2048;
  char buffer_[64 * 1024];
  char* at_ = buffer_;
};

// What the pass watches besides writing: the flag, the rain ledger's faults, the intervals.
class RowChecks {
 public:
  explicit RowChecks(const ExportSettings& settings) : settings_(settings) {}

  void Check(const Row& row) {
    if (row.readings.flag != 1 && !flagTold_) [[unlikely]] {
      flagTold_ = true;
      Note("Record " + GroupedNumber(row.number) + " has the flag " + std::to_string(row.readings.flag) +
           " where every known file has 1: its readings may be in other units");
    }
    intervals_.Add(row.intervalMinutes);
    if (!written_) {
      first_ = row;
      written_ = true;
    }
    last_ = row;
  }

  // Tells the faults among the rows written, each once.
  void Finish(const RecordLedger& ledger, ExportOutcome& outcome) {
    if (written_) {
      outcome.first = WrittenRecord{first_.number, first_.localMilliseconds, first_.utcSeconds - kUnixEpochSeconds};
      outcome.last = WrittenRecord{last_.number, last_.localMilliseconds, last_.utcSeconds - kUnixEpochSeconds};
      outcome.firstMilliseconds = first_.localMilliseconds;
      outcome.lastMilliseconds = last_.localMilliseconds;
    }
    outcome.usualIntervalMinutes = intervals_.Usual();
    if (written_) outcome.rainFaults = TellRainFaults(ledger.Rain().Faults(), first_.number, last_.number, settings_.note);
  }

 private:
  void Note(const std::string& text) const {
    if (settings_.note) settings_.note(text);
  }

  const ExportSettings& settings_;
  bool flagTold_ = false;
  StepTally intervals_;
  bool written_ = false;
  Row first_, last_;
};

// Moves the export and its configuration into place together, or neither: the configuration names
// the export, and one without the other is a half-done run. A failed second move takes back the
// first; an old file that cannot be put back stays where the error says.
void CommitTogether(ReplacementFile& csv, ReplacementFile& config, bool replaceExisting) {
  csv.CommitRevertibly(replaceExisting);
  try {
    config.CommitRevertibly(replaceExisting);
  } catch (...) {
    csv.Revert();
    throw;
  }
  csv.Release();
  config.Release();
}

template <HistoryFormat kFormat>
void ExportRecords(SourceReader& reader, std::int64_t recordCount, const ExportSettings& settings,
                   RowWriter& rows, RowChecks& checks, RecordLedger& ledger, ExportOutcome& outcome) {
  const RowSelection selection{settings.from, settings.until, settings.pressureOffset};
  ForEachExportRow<kFormat>(reader, recordCount, selection, ledger, outcome.withoutDate, [&](const Row& row) {
    checks.Check(row);
    rows.Write(row);
    ++outcome.rows;
  });
}

}  // namespace

void ExportReadings(std::string_view sourcePath, std::string_view outputPath, const ExportSettings& settings,
                    ExportOutcome& outcome, ResultText& result, const OperationOptions& options) {
  OperationRun run(result, options);
  FileSystem& files = run.files();
  const std::string sourceName(sourcePath);

  if (!run.AddSource(sourceName)) return;
  const HistoryFormat format = run.format();
  std::unique_ptr<ReplacementFile> ownOutput;
  if (!settings.stream) {
    // Replacing the source with its readings would lose the file itself.
    ownOutput = run.CreateOutputApartFrom(std::string(outputPath), messages::kExtractOutputFailed);
    if (!ownOutput) return;
  }
  std::unique_ptr<ReplacementFile> config;
  if (!settings.weewxConfigPath.empty()) {
    const std::string& configPath = settings.weewxConfigPath;
    if (files.SameFile(configPath, sourceName))
      return run.Refuse(kWeewxConfigFailed, SourceAsOutputRefusal(configPath, sourceName));
    // The one moved into place last would replace the other.
    if (!settings.stream && OneFile(files, configPath, std::string(outputPath))) {
      return run.Refuse(kWeewxConfigFailed, {configPath, 0,
                                             "the same file as the export " + std::string(outputPath) +
                                                 "; each needs a file of its own",
                                             RefusalKind::TwoNamesOneFile});
    }
    if (!options.replaceExisting && files.Exists(configPath)) throw OutputExists(configPath);
    config = run.CreateOutput(settings.weewxConfigPath, kWeewxConfigFailed);
    if (!config) return;
  }

  outcome = {};
  outcome.format = format;
  if (settings.pressureOffset && format == HistoryFormat::Records56 && settings.note)
    settings.note("A 56-byte file holds the station's own relative pressure: the pressure offset is not used");
  outcome.columns = ExportColumns(format, settings.pressureOffset.has_value());
  outcome.recordsRead = run.RecordCount();
  RunMonitor& monitor = run.StartReading();
  SourceReader& reader = run.reader();
  OutputWriter writer(settings.stream ? *settings.stream : *ownOutput);
  RowWriter rows(settings, outcome.columns, writer);
  RowChecks checks(settings);
  RecordLedger ledger;
  rows.Header();
  if (format == HistoryFormat::Records36) {
    ExportRecords<HistoryFormat::Records36>(reader, outcome.recordsRead, settings, rows, checks, ledger, outcome);
  } else {
    ExportRecords<HistoryFormat::Records56>(reader, outcome.recordsRead, settings, rows, checks, ledger, outcome);
  }
  rows.Flush();
  checks.Finish(ledger, outcome);
  run.CloseSources();
  if (config) {
    const std::string text = WeewxImportConfig(
        {settings.csvAbsolutePath, outcome.columns, settings.units, outcome.usualIntervalMinutes});
    config->WriteAll(std::as_bytes(std::span(text)));
    config->Sync();
  }
  if (!config || settings.stream) {
    writer.Finish(monitor);
    if (config) config->Commit(monitor.replaceExisting());
  } else {
    writer.Flush();
    monitor.Saving();
    ownOutput->Sync();
    monitor.ThrowIfCancelled();
    CommitTogether(*ownOutput, *config, monitor.replaceExisting());
  }
  outcome.bytes = writer.BytesWritten();
  run.Succeed();
}

}  // namespace orvandel
