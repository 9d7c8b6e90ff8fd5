#include "Command.h"
#include "CountsText.h"
#include "Operation.h"
#include "RefusalReason.h"
#include "TextOutput.h"
#include "TimeBasis.h"
#include "UsageError.h"

namespace orvandel::cli {

namespace {

std::string KindName(HistoryFormat format) {
  switch (format) {
    case HistoryFormat::Records36:
      return "36-byte records";
    case HistoryFormat::Records56:
      return "56-byte records";
    case HistoryFormat::Unrecognised:
      break;
  }
  return "no history file";
}

// The kind of each source, for the reason two of them do not fit together.
std::string KindsText(std::ostream& err, const std::vector<std::string>& sources) {
  std::string text;
  for (const std::string& source : sources) {
    HistoryFile file;
    NativeFileSystem files;
    OpenHistoryFile(source, true, file, files);
    text += (text.empty() ? "" : ", ") + Shown(err, source) + " holds " + KindName(file.format);
  }
  return text;
}

}  // namespace

CLI::App* ConcatCommand::Define(CLI::App& parent) {
  CLI::App* verb = parent.add_subcommand("concat", "Merge history files of one kind in time order");
  verb->footer(
      "Merges two or more history files of one kind into OUTPUT in time order. Where two hold the "
      "same minute, the earlier file's record is kept: the result is that of merging SOURCE1 and "
      "SOURCE2, then that with SOURCE3, and so on.\n\n"
      "The success line is followed by the counts: the records read and kept from each source, the "
      "same-minute records dropped, and the record count, size, first and last record of OUTPUT. "
      "--dry-run reads every source to its end and prints the same counts, but writes nothing.\n\n" +
      std::string(kExistingOutputHelp) + "\n\n" + kWritingJsonHelp + "\n\n" + kWritingExitStatusHelp);
  DefineWriteFlags(*verb, flags_);
  verb->add_option("-o,--output", output_, "The new history file")->required()->option_text("OUTPUT");
  verb->add_option("SOURCE", sources_, "Two or more history files, earliest preferred")
      ->required()
      ->expected(2, 1 << 20)
      ->option_text("SOURCE1 SOURCE2 [SOURCE3...]");
  return verb;
}

int ConcatCommand::Run(std::ostream& out, std::ostream& err) {
  RefuseStandardStream(output_, "OUTPUT", "concat");
  for (const std::string& source : sources_) RefuseStandardStream(source, "a SOURCE", "concat");
  WarnOfUnknownZone(err);
  JsonReport report(out, "concat", sources_, flags_.dryRun);
  return RunOperation(
      {output_, flags_, flags_.json ? &report : nullptr},
      [&](const std::string& output, ResultText& result, const OperationOptions& options) {
        ConcatenateHistoryFiles(sources_, output, result, options);
      },
      out, err,
      [&](const ResultText& result) {
        if (result == messages::kConcatOutputFailed)
          return Shown(err, output_) + ": " + OutputReason(output_);
        if (result == messages::kNotCompatible) return KindsText(err, sources_);
        for (std::size_t i = 0; i < sources_.size(); ++i) {
          if (result == messages::CouldNotOpenFile(i + 1))
            return Shown(err, sources_[i]) + ": " + SourceReason(sources_[i]);
        }
        return std::string("no further reason is known");
      },
      [&](std::ostream& stream, const OperationCounts& counts) {
        PrintCounts(stream, counts, sources_, true);
      });
}

}  // namespace orvandel::cli
