#pragma once
// Where the records of a repair's merge come from: an ascending run read from its place in the
// source, judged again on the way (the judgement is the first pass's), or a sorted scratch chunk
// whose records are final.

#include <string>

#include "core/repair/RecordMerge.h"
#include "core/files/RegionReader.h"
#include "core/repair/RepairRules.h"

namespace orvandel {

class SourceRunCursor final : public MergeCursor {
 public:
  SourceRunCursor(RegionReader reader, const RepairRules& rules) : reader_(std::move(reader)), rules_(rules) {}

  bool Load() override {
    for (;;) {
      const std::span<std::byte> record = reader_.Next();
      if (record.empty()) return false;
      const Judgement judgement = rules_.Judge(record);
      if (judgement.fate != Fate::Kept) continue;
      rules_.ApplyShift(record, judgement);
      Hold(record, judgement.milliseconds);
      return true;
    }
  }

 private:
  RegionReader reader_;
  const RepairRules& rules_;
};

class ChunkCursor final : public MergeCursor {
 public:
  ChunkCursor(RegionReader reader, const RepairRules& rules) : reader_(std::move(reader)), rules_(rules) {}

  bool Load() override {
    const std::span<std::byte> record = reader_.Next();
    if (record.empty()) return false;
    Hold(record, rules_.MillisecondsOf(record));
    return true;
  }

 private:
  RegionReader reader_;
  const RepairRules& rules_;
};

}  // namespace orvandel
