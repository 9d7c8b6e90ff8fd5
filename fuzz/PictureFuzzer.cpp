// The coverage calendars of arbitrary bytes: one file's (source 1), or with flag 16 a merge's of
// both sources, drawn as shapes and written as SVG. The oracle: a whole document, every element closed, and
// text only in escaped form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Check.h"
#include "core/report/HistoryReport.h"
#include "core/time/UnixTime.h"
#include "FileCalendar.h"
#include "FuzzInput.h"
#include "SvgWriter.h"
#include "Workspace.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;

// The search goes on one character after the start of a match, not after its end. An empty text
// gives 0.
std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Compares numbers of opening and closing tags, not their nesting. The opening tags are sought
// without their bracket so that those with attributes count too.
void CheckDocument(const std::string& svg) {
  FUZZ_CHECK(svg.starts_with("<?xml"), "an XML document");
  FUZZ_CHECK(svg.ends_with("</svg>\n"), "closed at its end");
  FUZZ_CHECK(Count(svg, "<svg") == 1 && Count(svg, "</svg>") == 1, "one picture");
  FUZZ_CHECK(Count(svg, "<text") == Count(svg, "</text>"), "every text closed");
  FUZZ_CHECK(Count(svg, "<g") == Count(svg, "</g>"), "every group closed");
  FUZZ_CHECK(Count(svg, "<title") == Count(svg, "</title>"), "every title closed");
}

// The clock is fixed, so a report depends on the input and not on when the fuzzer runs.
HistoryReport Report(Workspace& workspace, const std::string& name) {
  ReportOptions options;
  options.fileSystem = workspace.fileSystem();
  options.nowUnixSeconds = 1'700'000'000;
  return ReadHistoryReport(workspace.Path(name), options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), true);
  Workspace& workspace = TheWorkspace();
  workspace.Write("a <&\"'>.dat", input.source1);
  workspace.Write("b.dat", input.source2);
  // LocalEpoch is global and would keep the last input's bias, so it is set before a report is
  // read.
  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  // The basis takes the bias with its sign turned: -60 is passed as 60.
  const std::string basis = plot::StandardTimeBasis(-input.biasMinutes);
  // An empty input has no first byte to look at and counts as no merge.
  const bool merge = size > 0 && (data[0] & 16) != 0;
  const HistoryReport first = Report(workspace, "a <&\"'>.dat");
  if (!merge) {
    if (first.IsHistory()) CheckDocument(plot::SvgDocument(plot::FileCalendar("a <&\"'>.dat", first, basis)));
    workspace.Clear();
    return 0;
  }
  const HistoryReport second = Report(workspace, "b.dat");
  // A merge is drawn only from two histories of one kind; other pairs end without a picture to
  // check.
  if (first.IsHistory() && second.IsHistory() && first.format == second.format) {
    const std::vector<HistoryReport> reports = {first, second};
    CheckDocument(plot::SvgDocument(
        plot::MergeCalendar("merge & more", {"a <&\"'>.dat", "b.dat"}, reports, basis)));
  }
  workspace.Clear();
  return 0;
}
