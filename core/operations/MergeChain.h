#pragma once
// Three or more sources merged in one pass, with the same bytes as merging them two at a time:
// ((1 + 2) + 3) + ...
//
// Each two-way merge of that fold is a stage that hands on its output one record at a time, and
// the next stage reads from it as it would read from the finished file. A stage takes the same
// steps, in the same order, as the two-way merge: it reads the same records, compares the same
// pairs and writes the same records in the same order. Only the waiting differs, so the output is
// the fold's, byte for byte, whether or not the sources are in time order. (A heap merge of all
// sources at once is not: it differs as soon as a source is out of order.) The in-between results
// need no trailer: the fold takes only their records, and the first 16 trailer bytes it keeps are
// source 1's all the way through.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/time/MinuteOrder.h"
#include "core/format/RecordClock.h"
#include "core/files/RecordStream.h"
#include "core/format/Trailer.h"

namespace orvandel {

// Records one at a time; each stays valid until the next Load().
class RecordFeed {
 public:
  virtual ~RecordFeed() = default;
  // Reads the next record; false when there is none left.
  virtual bool Load() = 0;
  const std::byte* record() const { return record_; }

 protected:
  const std::byte* record_ = nullptr;
};

// The records of one source file.
class FileFeed final : public RecordFeed {
 public:
  FileFeed(SourceReader& reader, std::int64_t recordCount, std::size_t recordLength)
      : reader_(reader), unread_(recordCount), length_(recordLength) {}

  bool Load() override {
    if (unread_ == 0) return false;
    record_ = reader_.Next(length_).data();
    --unread_;
    return true;
  }

 private:
  SourceReader& reader_;
  std::int64_t unread_;
  std::size_t length_;
};

// One two-way merge of the fold, preferring `earlier` on a shared minute. Only the last stage
// counts the stamps it reads: the trailer is the last merge's.
class MergeStage final : public RecordFeed {
 public:
  MergeStage(RecordFeed& earlier, RecordFeed& later, HistoryFormat format, StampRange* stamps)
      : earlier_(earlier), later_(later), format_(format), stamps_(stamps) {}

  bool Load() override;

  std::int64_t laterRead() const { return laterRead_; }
  std::int64_t laterKept() const { return laterKept_; }

 private:
  enum class Gave { Nothing, Earlier, Later, EarlierOverLater };

  bool Take(RecordFeed& feed);
  MinuteOrder Minute(const RecordFeed& feed) const;

  RecordFeed& earlier_;
  RecordFeed& later_;
  HistoryFormat format_;
  RecordClock clock_;
  StampRange* stamps_;
  bool started_ = false;
  bool holdingEarlier_ = false;
  bool holdingLater_ = false;
  MinuteOrder minuteEarlier_{0};
  MinuteOrder minuteLater_{0};
  Gave gave_ = Gave::Nothing;
  std::int64_t laterRead_ = 0;
  std::int64_t laterKept_ = 0;
};

// The fold of all sources, built once the readers are open. Records written, per source kept.
struct ChainResult {
  std::int64_t written = 0;
  std::vector<std::int64_t> kept;
};
ChainResult MergeChain(std::span<SourceReader* const> readers, std::span<const std::int64_t> recordCounts,
                       HistoryFormat format, OutputWriter& writer, StampRange& stamps);

}  // namespace orvandel
