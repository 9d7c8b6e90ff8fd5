#pragma once
// The readings of a history file written out as text, one row per record in file order: CSV
// (RFC 4180, a header row, CRLF line ends) or JSON Lines. Read-only on the source; the output is
// written like every other output (beside its place, synced, moved there when complete), or to a
// stream such as standard output.
//
// Refusals found before any record is read come back as a result text; a failure part-way
// (IoError, Cancelled, OutputExists) is thrown and leaves an existing output as it was.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/ExportColumns.h"
#include "core/files/FileSystem.h"
#include "core/operations/Messages.h"
#include "core/files/OperationOptions.h"

namespace orvandel {

enum class ExportFormat { Csv, JsonLines };

struct ExportSettings {
  ExportFormat format = ExportFormat::Csv;
  UnitSystem units = UnitSystem::Metric;
  // Records whose local standard time (milliseconds since 1899-12-30) is in [from, until).
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> until;
  // The station's offset in hPa: adds relative pressure (absolute plus offset) to Records36.
  std::optional<float> pressureOffset;
  // Written to instead of the output path (standard output): nothing is replaced then.
  ReplacementFile* stream = nullptr;
  // Also write a weewx import configuration here, naming the CSV as csvAbsolutePath.
  std::string weewxConfigPath;
  std::string csvAbsolutePath;
  // Things a user should know that do not stop the export (odd flags, the rain ledger's faults).
  std::function<void(const std::string& note)> note;
};

// A row written: its record's number, local standard time and Unix seconds (weewx's dateTime).
struct WrittenRecord {
  std::int64_t record = 0;
  std::int64_t localMilliseconds = 0;
  std::int64_t epoch = 0;
};

struct ExportOutcome {
  HistoryFormat format = HistoryFormat::Unrecognised;
  std::vector<ExportColumn> columns;
  std::int64_t recordsRead = 0;
  std::int64_t rows = 0;
  std::int64_t withoutDate = 0;  // 56-byte records whose time is no date: left out
  std::int64_t rainFaults = 0;   // the rain ledger's faults among the rows written, told as notes
  std::optional<std::int64_t> usualIntervalMinutes;  // the most common interval in force among the rows
  // The first and last row written, to tell the span (and take it out of weewx again).
  std::optional<WrittenRecord> first;
  std::optional<WrittenRecord> last;
  // The local standard times (milliseconds since 1899-12-30) of the first and last row.
  std::optional<std::int64_t> firstMilliseconds;
  std::optional<std::int64_t> lastMilliseconds;
  std::int64_t bytes = 0;  // written to the output
};

inline constexpr std::string_view kWeewxConfigFailed = "Error: Could not open the weewx configuration for output";

// How many rain faults are told one by one before only their number is.

void ExportReadings(std::string_view source, std::string_view output, const ExportSettings& settings,
                    ExportOutcome& outcome, ResultText& result, const OperationOptions& options = {});

}  // namespace orvandel
