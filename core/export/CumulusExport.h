#pragma once
// The readings of a history file as Cumulus monthly log files: one file per month that holds
// records, named as Cumulus names them ("Mar24log.txt"), in a folder, each line a record in time
// order (core/readings/CumulusLine.h). Rain comes from the record ledger: the rain so far today and
// since midnight are the day's sums of the records' rain (so a counter jump or glitch never
// becomes rain), the rain counter is the total as stored, the rain rate a record's rain over its
// interval. Read-only on the source.
//
// The month files (and a weewx configuration, when asked for) are saved as one output set: all
// appear together once all are complete, or none. Refusals found before any record is read come
// back as a result text; a failure part-way (IoError, Cancelled, OutputExists, and HistoryError for
// records out of time order or two months of one name) is thrown and leaves the folder as it was.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/OperationOptions.h"
#include "core/format/HistoryFormat.h"
#include "core/operations/Messages.h"
#include "core/export/ExportColumns.h"
#include "core/export/ExportRows.h"

namespace orvandel {

struct CumulusSettings {
  UnitSystem units = UnitSystem::Metric;
  RowSelection rows;
  // Also write a weewx import configuration here, naming the folder as folderAbsolutePath.
  std::string weewxConfigPath;
  std::string folderAbsolutePath;
  // Things a user should know that do not stop the export (odd flags, the rain ledger's faults).
  std::function<void(const std::string& note)> note;
};

struct CumulusMonth {
  std::int64_t year = 0;
  int month = 0;  // 1..12
  std::string path;
  std::int64_t records = 0;
  std::int64_t bytes = 0;
  // The local standard times (milliseconds since 1899-12-30) of its first and last line.
  std::int64_t firstMilliseconds = 0;
  std::int64_t lastMilliseconds = 0;
};

struct CumulusOutcome {
  HistoryFormat format = HistoryFormat::Unrecognised;
  std::int64_t recordsRead = 0;
  std::int64_t rows = 0;
  std::int64_t withoutDate = 0;  // 56-byte records whose time is no date: left out
  std::int64_t rainFaults = 0;   // the rain ledger's faults among the records written
  std::optional<std::int64_t> usualIntervalMinutes;
  std::optional<std::int64_t> firstMilliseconds;  // local standard time of the first and last line
  std::optional<std::int64_t> lastMilliseconds;
  std::vector<CumulusMonth> months;  // in time order
  std::int64_t bytes = 0;            // written to the month files
};

// More months than this, and the source is refused part-way (nothing is written): each month
// keeps a file open until the end.
inline constexpr std::size_t kMostMonthFiles = 600;

// The month file's path in the folder.
std::string CumulusMonthPath(std::string_view folder, std::int64_t year, int month);

void ExportCumulus(std::string_view source, std::string_view folder, const CumulusSettings& settings,
                   CumulusOutcome& outcome, ResultText& result, const OperationOptions& options = {});

}  // namespace orvandel
