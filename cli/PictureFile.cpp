#include "PictureFile.h"

#include <algorithm>
#include <stdexcept>

#include "CoverageLayout.h"
#include "RefusalReason.h"
#include "SvgWriter.h"
#include "TimeBasis.h"

namespace orvandel::cli {
namespace {

std::string BasisText(int minutesEast) { return "local standard time, UTC" + UtcOffsetText(minutesEast); }

}  // namespace

plot::Picture CalendarPicture(const std::string& title, const HistoryReport& report, int minutesEast) {
  plot::CoverageCalendar calendar;
  calendar.title = title;
  calendar.coverage = &report.coverage;
  calendar.intervalMinutes = report.usualIntervalMinutes;
  calendar.timeBasis = BasisText(minutesEast);
  return plot::LayOutCoverage(calendar);
}

plot::Picture MergeCalendarPicture(const std::string& title, const std::vector<std::string>& sources,
                                   const std::vector<HistoryReport>& reports, int minutesEast) {
  Coverage merged;
  plot::CoverageCalendar calendar;
  std::optional<std::int64_t> interval;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    merged.Include(reports[i].coverage);
    calendar.sources.push_back({sources[i], &reports[i].coverage});
    // A day of the merge expects as many records as its most frequent source logs.
    if (reports[i].usualIntervalMinutes)
      interval = std::min(interval.value_or(*reports[i].usualIntervalMinutes), *reports[i].usualIntervalMinutes);
  }
  calendar.title = title;
  calendar.coverage = &merged;
  calendar.intervalMinutes = interval;
  calendar.timeBasis = BasisText(minutesEast);
  return plot::LayOutCoverage(calendar);
}

void WriteSvgFile(const std::string& path, const plot::Picture& picture, bool replace) {
  NativeFileSystem files;
  Refusal refusal;
  const std::unique_ptr<ReplacementFile> file = files.CreateReplacement(path, &refusal);
  if (!file) throw std::runtime_error(refusal.path + ": " + refusal.reason);
  const std::string text = plot::SvgDocument(picture);
  file->WriteAll(std::as_bytes(std::span(text.data(), text.size())));
  file->Sync();
  file->Commit(replace);
}

}  // namespace orvandel::cli
