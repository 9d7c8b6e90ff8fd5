#pragma once
// The report on a history file as rows of a table, in the words every front end shows: info's
// text and the details view of both windows draw these rows and word nothing themselves. A row
// belonging to the one above it (a gap under "Gaps") has an empty label.

#include <cstddef>
#include <string>
#include <vector>

#include "core/report/HistoryReport.h"
#include "core/words/Wording.h"

namespace orvandel {

// How a row reads at a glance: a problem the verdict counts, a note that is none (gaps), or plain.
enum class RowSeverity { Plain, Note, Problem };

struct ReportRow {
  std::string label;
  std::string value;
  RowSeverity severity = RowSeverity::Plain;
};

struct RowChoices {
  int minutesEast = 0;  // of local standard time, for the times also shown in UTC
  std::size_t gapsListed = HistoryReport::kLargestGaps;  // the longest gaps listed, at most
  // The rows' language: English for info and every file, the desktop's in a window.
  const Wording* wording = &EnglishWording();
};

// The rows of a file that was read as a history file (report.IsHistory()).
std::vector<ReportRow> ReportRows(const HistoryReport& report, const RowChoices& choices);

// The one row of a file that is none ("not a history file: " and why) or that could not be read
// ("cannot be read: " and why).
std::vector<ReportRow> UnreadableRows(const std::string& why, bool noHistoryFile = true,
                                     const Wording& wording = EnglishWording());

// Why the report found no history file, from what it knows: "40 bytes, fewer than the 64 of the
// smallest history file". A front end that holds the system's own error may say that instead.
std::string NotHistoryText(const HistoryReport& report, const Wording& wording = EnglishWording());

// Where the days with data lie years apart, what follows a count of them: ", in 2 clusters more
// than a year apart: 1970-01-01 (3 records), 2015-01-01 to 2024-12-31 (1,000,000 records)";
// empty for one cluster or none. The summary line under a source says it as info's rows do.
std::string ClustersText(const std::vector<DayCluster>& clusters, const Wording& wording = EnglishWording());

// The gaps the rows list, longest first: the report keeps the longest few, the coverage has all.
std::vector<CoverageGap> ListedGaps(const HistoryReport& report, std::size_t most);

}  // namespace orvandel
