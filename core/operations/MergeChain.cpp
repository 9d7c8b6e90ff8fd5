#include "core/operations/MergeChain.h"

namespace orvandel {

bool MergeStage::Take(RecordFeed& feed) {
  if (!feed.Load()) return false;
  if (&feed == &later_) ++laterRead_;
  if (stamps_ && format_ == HistoryFormat::Records36)
    stamps_->Fold(RecordStamp(Record(feed.record(), kRecords36Length)));
  return true;
}

MinuteOrder MergeStage::Minute(const RecordFeed& feed) const {
  const Record record(feed.record(), RecordLength(format_));
  return MinuteOrder(format_ == HistoryFormat::Records36
                         ? clock_.Milliseconds<HistoryFormat::Records36>(record)
                         : clock_.Milliseconds<HistoryFormat::Records56>(record));
}

// The two-way merge's loop turned inside out: the reads it makes right after writing a record are
// made at the start of the following call, in its order (the earlier source first), and a record's
// minute is taken only while both sources hold one, as there.
bool MergeStage::Load() {
  bool newEarlier = false;
  bool newLater = false;
  if (!started_) {
    started_ = true;
    holdingEarlier_ = Take(earlier_);
    holdingLater_ = Take(later_);
    newEarlier = newLater = true;
  } else {
    if (gave_ == Gave::Earlier || gave_ == Gave::EarlierOverLater) {
      holdingEarlier_ = Take(earlier_);
      newEarlier = true;
    }
    if (gave_ == Gave::Later || gave_ == Gave::EarlierOverLater) {
      holdingLater_ = Take(later_);
      newLater = true;
    }
  }
  if (holdingEarlier_ && holdingLater_) {
    if (newEarlier) minuteEarlier_ = Minute(earlier_);
    if (newLater) minuteLater_ = Minute(later_);
    const auto order = CompareMinuteKeys(minuteEarlier_, minuteLater_);
    if (order > 0) {
      gave_ = Gave::Later;
      ++laterKept_;
      record_ = later_.record();
    } else {
      gave_ = order == 0 ? Gave::EarlierOverLater : Gave::Earlier;  // equal: the later one is dropped
      record_ = earlier_.record();
    }
    return true;
  }
  if (holdingEarlier_) {
    gave_ = Gave::Earlier;
    record_ = earlier_.record();
    return true;
  }
  if (holdingLater_) {
    gave_ = Gave::Later;
    ++laterKept_;
    record_ = later_.record();
    return true;
  }
  gave_ = Gave::Nothing;
  return false;
}

ChainResult MergeChain(std::span<SourceReader* const> readers, std::span<const std::int64_t> recordCounts,
                       HistoryFormat format, OutputWriter& writer, StampRange& stamps) {
  const std::size_t length = RecordLength(format);
  std::vector<std::unique_ptr<FileFeed>> files;
  for (std::size_t i = 0; i < readers.size(); ++i)
    files.push_back(std::make_unique<FileFeed>(*readers[i], recordCounts[i], length));
  std::vector<std::unique_ptr<MergeStage>> stages;
  RecordFeed* merged = files[0].get();
  for (std::size_t i = 1; i < files.size(); ++i) {
    const bool last = i + 1 == files.size();
    stages.push_back(std::make_unique<MergeStage>(*merged, *files[i], format, last ? &stamps : nullptr));
    merged = stages.back().get();
  }
  ChainResult result;
  while (merged->Load()) {
    writer.Write(std::span<const std::byte>(merged->record(), length));
    ++result.written;
  }
  result.kept.push_back(recordCounts[0]);  // the first source loses no record
  for (const auto& stage : stages) result.kept.push_back(stage->laterKept());
  return result;
}

}  // namespace orvandel
