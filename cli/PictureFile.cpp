/*
 * Makes calendar pictures from history reports, checks whether a picture may go to a given path,
 * and writes it there as SVG. PictureRefusal writes nothing and returns its finding, while
 * WriteSvgFile throws when it cannot create the file. The writer does not run the check itself, so
 * a caller wanting the fuller messages calls PictureRefusal first.
 */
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

// The clash with the run's own files is tested before `replace` is looked at, so even a forced run
// cannot overwrite its source or output with the picture. An empty Refusal means no objection was
// found.
Refusal PictureRefusal(std::ostream& err, std::string_view what, const std::string& picture,
                       std::span<const std::string> sources, std::span<const std::string> outputs, bool replace) {
  NativeFileSystem files;
  const std::string lead = "The " + std::string(what) + " cannot be written to " + Shown(err, picture) + ": ";
  const auto refused = [&](std::string reason, RefusalKind kind) { return Refusal{picture, 0, std::move(reason), kind}; };
  if (const RunFileClash clash = ClashWithRunFiles(files, picture, sources, outputs)) {
    const bool source = clash.kind == RefusalKind::SourceIsOutput;
    return refused(lead + (source ? "it is the source " : "it is the output ") + Shown(err, *clash.file) +
                       (source ? "" : " of this run") + ", which it would replace",
                   clash.kind);
  }
  // The last four characters, or the whole name if shorter, as the unsigned subtraction would
  // wrap: "a.PNG" gives ".PNG", lowered below to match ".png".
  std::string ending = picture.substr(picture.size() < 4 ? 0 : picture.size() - 4);
  // tolower is undefined for negative values, which a plain char can hold in non-ASCII names,
  // hence the cast.
  for (char& letter : ending) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (ending == ".png")
    return refused(lead + "the " + std::string(what) + " is an SVG picture; give it a name ending in .svg",
                   RefusalKind::OutputUnwritable);
  if (!replace && files.Exists(picture)) return refused(FileExistsText(err, picture), RefusalKind::OutputExists);
  const Refusal place = files.CheckReplacement(picture, 0);
  if (place.refused()) return refused(lead + Shown(err, place.reason), place.kind);
  return {};
}

void WriteSvgFile(const std::string& path, const plot::Picture& picture, bool replace) {
  NativeFileSystem files;
  Refusal refusal;
  const std::unique_ptr<ReplacementFile> file = files.CreateReplacement(path, &refusal);
  // No file means the reason is in `refusal`, which travels on inside the exception.
  if (!file) throw PictureRefused(OutputRefusal(std::move(refusal)));
  const std::string text = plot::SvgDocument(picture);
  file->WriteAll(std::as_bytes(std::span(text.data(), text.size())));
  file->Sync();
  // Comes last, so an exception while drawing, writing or syncing skips it. `replace` is passed
  // again because a file may have appeared since any earlier check.
  file->Commit(replace);
}

}  // namespace orvandel::cli
