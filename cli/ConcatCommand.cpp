/*
 * Defines the concat verb and runs it: Define binds the options to the command's fields, and Run
 * reads those fields once the parser has filled them. Run turns away unusable paths first, then
 * hands RunOperation the merge itself and callbacks for the picture, the refusal reason and the
 * counts. The picture is made from the sources, not from the merged output, so it can also be
 * drawn on a dry run. With --json, what happens goes into one JsonReport that Run and the
 * callbacks share.
 */
#include "Command.h"
#include "CountsText.h"
#include "Operation.h"
#include "PictureFile.h"
#include "RefusalReason.h"
#include "TextOutput.h"
#include "TimeBasis.h"
#include "UsageError.h"
#include "core/words/KindName.h"

namespace orvandel::cli {

namespace {

// The kind of each source, for the reason two of them do not fit together.
std::string KindsText(std::ostream& err, const std::vector<std::string>& sources) {
  std::string text;
  for (const std::string& source : sources) {
    // A fresh HistoryFile for each source, opened just to learn its format; no records are read
    // here. Two sources give "A holds KIND, B holds KIND".
    HistoryFile file;
    NativeFileSystem files;
    OpenHistoryFile(source, file, files);
    text += (text.empty() ? "" : ", ") + Shown(err, source) + " holds " + KindName(file.format);
  }
  return text;
}

// The merge's calendar: each source read once more for the minutes it holds. Throws, naming the
// picture, when it cannot be written.
void WritePicture(const std::string& picture, const std::string& output, const std::vector<std::string>& sources,
                  bool dryRun, bool replace) {
  // Filled in the order of the sources, so that reports[i] belongs to sources[i] when both go to
  // the calendar.
  std::vector<HistoryReport> reports;
  for (const std::string& source : sources) {
    ReportOptions options;
    reports.push_back(ReadHistoryReport(source, options));
  }
  const std::string count = std::to_string(sources.size());
  // With three sources the title reads "OUTPUT, the merge of 3 files", or on a dry run "OUTPUT as
  // the merge of 3 files would hold it", since no such file exists then.
  const std::string title =
      output + (dryRun ? " as the merge of " + count + " files would hold it" : ", the merge of " + count + " files");
  try {
    WriteSvgFile(picture, MergeCalendarPicture(title, sources, reports, TimeBasisOption().MinutesEast()), replace);
  } catch (const OutputExists&) {
    // Passed on with its own type: wrapped in the runtime_error below, an existing picture could
    // no longer be told from other failures. This handler has to stay ahead of the general one.
    throw;
  } catch (const std::exception& error) {
    throw std::runtime_error("The calendar could not be written: " + std::string(error.what()));
  }
}

}  // namespace

CLI::App* ConcatCommand::Define(CLI::App& parent) {
  CLI::App* verb = parent.add_subcommand("concat", "Merge history files of one kind in time order");
  verb->footer(
      "Merges two or more history files of one kind into OUTPUT in time order. Where two hold the "
      "same minute, the earlier file's record is kept: the result is that of merging SOURCE1 and "
      "SOURCE2, then that with SOURCE3, and so on. OUTPUT may be one of the sources (with --force): "
      "every record of it is kept.\n\n"
      "The success line is followed by the counts: the records read and kept from each source, the "
      "same-minute records dropped, and the record count, size, first and last record of OUTPUT. "
      "--dry-run reads every source to its end and prints the same counts, but writes nothing.\n\n"
      "--plot draws the merge's coverage calendar as an SVG picture, with a band per source under "
      "each year that shows which days it held alone and which more than one source held; with "
      "--dry-run too (the picture is then the only file written). --force replaces an existing "
      "picture as it does the output.\n\n" +
      std::string(kExistingOutputHelp) + "\n\n" + kWritingJsonHelp + "\n\n" + kWritingExitStatusHelp);
  DefineWriteFlags(*verb, flags_);
  verb->add_option("-o,--output", output_, "The new history file")->required()->option_text("OUTPUT");
  verb->add_option("--plot", plot_, "Draw the merge's coverage calendar into this SVG file")
      ->option_text("PICTURE.svg");
  // One option takes all the operands, from 2 up to 1 << 20 (1,048,576), so a single SOURCE is
  // already refused by the parser. Their order matters: where two hold the same minute, the
  // earlier one wins.
  verb->add_option("SOURCE", sources_, "Two or more history files, earliest preferred")
      ->required()
      ->expected(2, 1 << 20)
      ->option_text("SOURCE1 SOURCE2 [SOURCE3...]");
  return verb;
}

int ConcatCommand::Run(std::ostream& out, std::ostream& err) {
  // The paths are checked before any file is opened. plot_ is empty when --plot was not given.
  RefuseStandardStream(output_, "OUTPUT", "concat");
  for (const std::string& source : sources_) RefuseStandardStream(source, "a SOURCE", "concat");
  RefuseStandardStream(plot_, "PICTURE.svg", "concat");
  WarnOfUnknownZone(err);
  bool pictureWritten = false;
  JsonReport report(out, "concat", sources_, flags_.dryRun);
  if (!plot_.empty()) {
    // Asked before the merge starts, so that a picture which cannot be written stops the run while
    // OUTPUT is still untouched. The sources and OUTPUT are passed along for comparison with the
    // picture's path.
    const Refusal refusal = PictureRefusal(err, "calendar", plot_, sources_, std::span(&output_, 1), flags_.force);
    if (refusal.refused()) {
      err << refusal.reason << '\n';
      if (flags_.json) report.Refuse("The calendar could not be written", refusal.reason, refusal.kind);
      return kExitFailure;
    }
  }
  OutputRequest request{output_, flags_, flags_.json ? &report : nullptr};
  if (!plot_.empty()) {
    // The lambda captures locals by reference, which holds because RunOperation is called and
    // returns within this function.
    request.alsoWrite = [&](const OperationOptions&) {
      WritePicture(plot_, output_, sources_, flags_.dryRun, flags_.force);
      if (flags_.json) {
        report.AddDetails("picture", plot_);
      } else if (!flags_.quiet) {
        // Only noted here and told after RunOperation returns, so the line about the picture does
        // not land in the middle of the run's own text. With --json or --quiet it stays false.
        pictureWritten = true;
      }
    };
  }
  const int status = RunOperation(
      request,
      [&](const std::string& output, ResultText& result, const OperationOptions& options) {
        ConcatenateHistoryFiles(sources_, output, result, options);
      },
      out, err,
      [&](const ResultText& result) {
        // Just this result has a reason to look up, and the sources are opened again to name their
        // kinds.
        if (result == messages::kNotCompatible) return KindsText(err, sources_);
        return std::string("no further reason is known");
      },
      [&](std::ostream& stream, const OperationCounts& counts) {
        PrintCounts(stream, counts, sources_, true);
      });
  if (pictureWritten) out << "Calendar written to " << Shown(out, plot_) << '\n';
  return status;
}

}  // namespace orvandel::cli
