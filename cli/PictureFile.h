#pragma once
// The coverage calendar as an SVG file, written as every output is: beside its place, synced,
// then moved there, so an existing picture is never left half-written.

#include <stdexcept>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "core/files/Refusal.h"
#include "core/report/HistoryReport.h"
#include "Shapes.h"

namespace orvandel::cli {

// The calendar of one report, or of a merge's sources (each report's coverage stays borrowed).
plot::Picture CalendarPicture(const std::string& title, const HistoryReport& report, int minutesEast);
// For a merge: the calendar of the minutes all sources hold, and a band per source.
plot::Picture MergeCalendarPicture(const std::string& title, const std::vector<std::string>& sources,
                                   const std::vector<HistoryReport>& reports, int minutesEast);

// No picture can be made at the path: the refusal says where and why.
class PictureRefused : public std::runtime_error {
 public:
  explicit PictureRefused(Refusal refusal)
      : std::runtime_error(refusal.path + ": " + refusal.reason), refusal_(std::move(refusal)) {}
  const Refusal& refusal() const { return refusal_; }

 private:
  Refusal refusal_;
};

// Why the picture (its kind named: "calendar", "chart") may not go where asked, found before the
// run writes anything: its name reaches a source or another output of the run (through links and
// other spellings, a dangling link too; --force does not change that), names a PNG, which it is
// not, is taken and `replace` is false, or its place takes no new file. Not refused() when it may;
// else its reason is the whole sentence and its kind the code scripts read.
Refusal PictureRefusal(std::ostream& err, std::string_view what, const std::string& picture,
                       std::span<const std::string> sources, std::span<const std::string> outputs, bool replace);

// Throws OutputExists when something is at the path and `replace` is false, PictureRefused when
// no file can be made there, and a std::runtime_error naming the file and the reason when writing
// it fails.
void WriteSvgFile(const std::string& path, const plot::Picture& picture, bool replace);

}  // namespace orvandel::cli
