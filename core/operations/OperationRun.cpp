/*
 * Carries one file operation from its sources to its finished output, around a pass over the
 * records that the caller supplies. Adding sources fills a list; StartReading then builds the
 * monitor and one reader for each listed source, and the trailer and commit steps depend on both.
 * A refused step leaves its text in the caller's result and returns false or null, so the caller
 * has only to stop. The result is cleared only at the end, so an exception on the way leaves it as
 * an error.
 */
#include "core/operations/OperationRun.h"

#include "core/operations/FileIO.h"

namespace orvandel {
namespace {

// The extraction's text for each step a source can fail at.
std::string_view SourceText(NotHistory why) {
  switch (why) {
    case NotHistory::CannotOpen:
      return messages::kSourceOpenFailed;
    case NotHistory::TooSmall:
      return messages::kNoData;
    case NotHistory::Unrecognised:
    // A step that failed without recording a reason still gets a message, the wrong-format one.
    case NotHistory::None:
      break;
  }
  return messages::kWrongFormat;
}

}  // namespace

// files_ may refer to the member nativeFiles_, which is declared before it and so already exists
// here.
OperationRun::OperationRun(ResultText& result, const OperationOptions& options)
    : result_(result), options_(options), files_(options.fileSystem ? *options.fileSystem : nativeFiles_) {
  result_ = messages::kUnknownError;
}

void OperationRun::Refuse(std::string_view text, Refusal refusal) {
  result_ = text;
  Report(options_.refusal, std::move(refusal));
}

bool OperationRun::Passed(bool passed, Refusal refusal, std::string_view text) {
  // An empty text selects the extraction's text, looked up from the last source, so the source
  // being tested must still be at the back of the list.
  if (!passed) Refuse(text.empty() ? SourceText(sources_.back().file.notHistory) : text, std::move(refusal));
  return passed;
}

bool OperationRun::AddSource(const std::string& path) { return AddSource(path, {}); }

bool OperationRun::AddSource(const std::string& path, std::string_view text) {
  // Added before it is opened, so that a failure leaves its reason where Passed looks for it. A
  // refused source stays in the list.
  sources_.push_back({path, {}});
  Refusal refusal;
  const bool opened = OpenHistoryFile(path, sources_.back().file, files_, &refusal);
  return Passed(opened, std::move(refusal), text);
}

bool OperationRun::AddMeasuredSource(const std::string& path) {
  sources_.push_back({path, {}});
  Refusal refusal;
  const bool opened = OpenMeasuredFile(path, sources_.back().file, files_, &refusal);
  return Passed(opened, std::move(refusal), {});
}

bool OperationRun::RecogniseLastSource() {
  Refusal refusal;
  const bool recognised = RecogniseHistoryFile(sources_.back().path, sources_.back().file, &refusal);
  return Passed(recognised, std::move(refusal), {});
}

std::int64_t OperationRun::RecordCount(std::size_t index) const {
  const HistoryFile& file = source(index);
  return orvandel::RecordCount(file.format, file.size);
}

std::unique_ptr<ReplacementFile> OperationRun::CreateOutput(const std::string& path, std::string_view text) {
  Refusal refusal;
  std::unique_ptr<ReplacementFile> file = orvandel::CreateOutput(files_, path, options_, &refusal);
  if (!file) Refuse(text, std::move(refusal));
  return file;
}

std::unique_ptr<ReplacementFile> OperationRun::CreateOutputApartFrom(const std::string& path,
                                                                     std::string_view sameFileText) {
  const std::string& sourcePath = sources_.front().path;
  if (files_.SameFile(sourcePath, path)) {
    Refuse(sameFileText, SourceAsOutputRefusal(path, sourcePath));
    return nullptr;
  }
  // Refused as early as it can be known; the move into place checks once more.
  if (!options_.replaceExisting && files_.Exists(path)) throw OutputExists(path);
  return CreateOutput(path, messages::kExtractOutputFailed);
}

RunMonitor& OperationRun::StartReading() {
  std::int64_t bytes = 0;
  for (const Source& source : sources_) bytes += source.file.size;
  return StartReading(bytes);
}

RunMonitor& OperationRun::StartReading(std::int64_t bytes) {
  // The monitor comes first because each reader is given a reference to it. A source added after
  // this call would have no reader.
  monitor_.emplace(options_, bytes);
  const std::size_t length = RecordLength(format());
  for (Source& source : sources_) {
    ownReaders_.push_back(
        std::make_unique<SourceReader>(*source.file.source, source.path, source.file.size, length, *monitor_));
    readers_.push_back(ownReaders_.back().get());
  }
  return *monitor_;
}

std::span<const std::byte> OperationRun::SourceTrailer() {
  if (format() != HistoryFormat::Records36) return {};
  return reader().Next(kTrailerLength);
}

OperationCounts OperationRun::EndRecords(OutputWriter& writer, std::span<const std::byte> sourceTrailer,
                                         std::int64_t written, const StampRange& stamps) const {
  OperationCounts counts;
  CountOutput(writer, format(), counts);
  if (format() == HistoryFormat::Records36) writer.Write(MakeTrailer(sourceTrailer, written, stamps));
  return counts;
}

void OperationRun::CloseSources() {
  // The readers were built on these sources, so none may read after this; the recorded sizes and
  // formats remain usable.
  for (Source& source : sources_) source.file.source.reset();
}

void OperationRun::Commit(OutputWriter& writer, OperationCounts counts) {
  // Needs StartReading to have run, for the monitor. The counts and the cleared result come after
  // Finish, so if it throws, the caller's counts are untouched.
  CloseSources();
  writer.Finish(*monitor_);
  if (options_.counts) *options_.counts = std::move(counts);
  Succeed();
}

}  // namespace orvandel
