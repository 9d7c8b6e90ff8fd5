#include "DetailsSteps.h"

namespace orvandel::ui {

// The calendar's layout turns a file's coverage into shapes; until it is part of this program,
// no picture is made and the details show the report's table alone.
std::optional<plot::Picture> CoveragePicture(const std::string&, const HistoryReport&) { return std::nullopt; }

}  // namespace orvandel::ui
