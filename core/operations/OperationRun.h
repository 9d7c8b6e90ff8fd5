#pragma once
// The frame every verb that reads history files whole and writes from them fills in with its own
// pass over the records: the file system, the sources (opened, measured, recognised), the output
// under the output rules, the monitor and a reader per source, the trailer, and the end (sources
// closed before the output takes its place, counts handed on, the result cleared). Each step is
// called by the verb, so that one with an order of its own (extraction creates its output before
// the source's kind is known) keeps it.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/HistorySource.h"
#include "core/files/OperationOptions.h"
#include "core/files/RecordStream.h"
#include "core/format/Trailer.h"
#include "core/operations/DamagedRecord.h"
#include "core/operations/Messages.h"

namespace orvandel {

class OperationRun {
 public:
  // The result says "Unknown Error" until the run succeeds or is refused.
  OperationRun(ResultText& result, const OperationOptions& options);
  OperationRun(const OperationRun&) = delete;
  OperationRun& operator=(const OperationRun&) = delete;

  FileSystem& files() const { return files_; }
  const OperationOptions& options() const { return options_; }

  // A refusal before any work: the result says `text`, and a caller who asked hears why.
  void Refuse(std::string_view text, Refusal refusal);

  // Opens, measures and recognises a source; false on a refusal, with the extraction's texts (it
  // cannot be opened, is too small, is of neither kind) or `text` for each of them.
  bool AddSource(const std::string& path);
  bool AddSource(const std::string& path, std::string_view text);
  // The same in extraction's two steps: a source opened and measured, then the last one recognised.
  bool AddMeasuredSource(const std::string& path);
  bool RecogniseLastSource();

  std::size_t sourceCount() const { return sources_.size(); }
  const HistoryFile& source(std::size_t index = 0) const { return sources_[index].file; }
  // The kind of the first source (a merge refuses sources of another).
  HistoryFormat format() const { return sources_.front().file.format; }
  std::int64_t RecordCount(std::size_t index = 0) const;

  // The output, created (or on a dry run checked) under the output rules; empty on a refusal,
  // with the result `text`.
  std::unique_ptr<ReplacementFile> CreateOutput(const std::string& path, std::string_view text);
  // The output of a verb that never replaces its source: refused with `sameFileText` when it is
  // the source (through links and other spellings), as OutputExists without leave to replace
  // when something is there; otherwise created as above, with the extraction's text.
  std::unique_ptr<ReplacementFile> CreateOutputApartFrom(const std::string& path, std::string_view sameFileText);

  // Starts the reading: a monitor over `bytes` (the sources' sizes unless told otherwise) and a
  // reader over each whole source.
  RunMonitor& StartReading();
  RunMonitor& StartReading(std::int64_t bytes);
  RunMonitor& monitor() { return *monitor_; }
  SourceReader& reader(std::size_t index = 0) { return *readers_[index]; }
  std::span<SourceReader* const> readers() const { return readers_; }

  // Runs a pass over the records, naming the damaged record of any TimeError it throws.
  template <typename Pass>
  decltype(auto) Read(Pass&& pass) {
    return NamingDamagedRecords(readers_, RecordLength(format()), std::forward<Pass>(pass));
  }

  // The first source's trailer, which follows its last record where its reader now stands; empty
  // for 56-byte records, which have none.
  std::span<const std::byte> SourceTrailer();
  // Counts what the writer wrote, then ends a 36-byte output with `sourceTrailer` made to fit it:
  // `written` records of `stamps`. The counts are of the records alone.
  OperationCounts EndRecords(OutputWriter& writer, std::span<const std::byte> sourceTrailer, std::int64_t written,
                             const StampRange& stamps) const;

  // Closes the sources: Windows refuses to replace a file that is still open, and the output may
  // be a source.
  void CloseSources();
  // Every record is read: closes the sources, puts the output in place, hands on the counts and
  // clears the result.
  void Commit(OutputWriter& writer, OperationCounts counts);
  void Succeed() { result_.clear(); }

 private:
  // A step of opening the last source: refused with `text`, or the extraction's text for its fault.
  bool Passed(bool passed, Refusal refusal, std::string_view text);

  ResultText& result_;
  const OperationOptions& options_;
  NativeFileSystem nativeFiles_;
  FileSystem& files_;
  struct Source {
    std::string path;
    HistoryFile file;
  };
  std::vector<Source> sources_;
  std::optional<RunMonitor> monitor_;
  std::vector<std::unique_ptr<SourceReader>> ownReaders_;
  std::vector<SourceReader*> readers_;
};

}  // namespace orvandel
