#include "PictureFile.h"

#include <stdexcept>

#include "FileCalendar.h"
#include "RefusalReason.h"
#include "SvgWriter.h"

namespace orvandel::cli {

plot::Picture CalendarPicture(const std::string& title, const HistoryReport& report, int minutesEast) {
  return plot::FileCalendar(title, report, plot::StandardTimeBasis(minutesEast));
}

plot::Picture MergeCalendarPicture(const std::string& title, const std::vector<std::string>& sources,
                                   const std::vector<HistoryReport>& reports, int minutesEast) {
  return plot::MergeCalendar(title, sources, reports, plot::StandardTimeBasis(minutesEast));
}

void WriteSvgFile(const std::string& path, const plot::Picture& picture, bool replace) {
  NativeFileSystem files;
  Refusal refusal;
  const std::unique_ptr<ReplacementFile> file = files.CreateReplacement(path, &refusal);
  if (!file) throw PictureRefused(OutputRefusal(std::move(refusal)));
  const std::string text = plot::SvgDocument(picture);
  file->WriteAll(std::as_bytes(std::span(text.data(), text.size())));
  file->Sync();
  file->Commit(replace);
}

}  // namespace orvandel::cli
