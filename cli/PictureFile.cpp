#include "PictureFile.h"

#include <cctype>
#include <stdexcept>

#include "core/files/OutputPlaces.h"

#include "FileCalendar.h"
#include "Operation.h"
#include "RefusalReason.h"
#include "SvgWriter.h"
#include "TextOutput.h"

namespace orvandel::cli {

plot::Picture CalendarPicture(const std::string& title, const HistoryReport& report, int minutesEast) {
  return plot::FileCalendar(title, report, plot::StandardTimeBasis(minutesEast));
}

plot::Picture MergeCalendarPicture(const std::string& title, const std::vector<std::string>& sources,
                                   const std::vector<HistoryReport>& reports, int minutesEast) {
  return plot::MergeCalendar(title, sources, reports, plot::StandardTimeBasis(minutesEast));
}

std::string PictureRefusal(std::ostream& err, const std::string& picture, std::span<const std::string> sources,
                           std::span<const std::string> outputs, bool replace) {
  NativeFileSystem files;
  const std::string lead = "The calendar cannot be written to " + Shown(err, picture) + ": ";
  if (const std::string* source = FileAmong(files, picture, sources))
    return lead + "it is the source " + Shown(err, *source) + ", which it would replace";
  if (const std::string* output = FileAmong(files, picture, outputs))
    return lead + "it is the output " + Shown(err, *output) + " of this run, which it would replace";
  std::string ending = picture.substr(picture.size() < 4 ? 0 : picture.size() - 4);
  for (char& letter : ending) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (ending == ".png")
    return lead + "the calendar is an SVG picture; give it a name ending in .svg";
  if (!replace && files.Exists(picture)) return FileExistsText(err, picture);
  const Refusal place = files.CheckReplacement(picture, 0);
  if (place.refused()) return lead + Shown(err, place.reason);
  return {};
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
