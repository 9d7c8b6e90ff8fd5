#include <filesystem>

#include "DetailsSteps.h"
#include "FileCalendar.h"
#include "core/time/TimeZoneBias.h"

namespace orvandel::ui {

// The window shows every time in the computer's standard time, as the stations keep it.
std::optional<plot::Picture> CoveragePicture(const std::string& path, const HistoryReport& report,
                                             const Wording& wording) {
  if (!report.IsHistory()) return std::nullopt;
  const std::u8string name = std::filesystem::path(std::u8string(path.begin(), path.end())).filename().u8string();
  return plot::FileCalendar(std::string(name.begin(), name.end()), report,
                            plot::StandardTimeBasis(-SystemStandardBiasMinutes(), wording), wording);
}

}  // namespace orvandel::ui
