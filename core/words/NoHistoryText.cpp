#include "core/words/NoHistoryText.h"

#include "core/format/HistoryFormat.h"
#include "core/words/GroupedNumber.h"

namespace orvandel {

std::string TooSmallText(std::int64_t size) {
  return GroupedNumber(size) + " bytes, fewer than the " + std::to_string(kSmallestHistoryFile) +
         " of the smallest history file";
}

std::string UnrecognisedText(std::int64_t size) {
  return GroupedNumber(size) +
         " bytes: neither 36-byte records and a 28-byte trailer, nor 56-byte records with a value above 300 at "
         "byte 12";
}

}  // namespace orvandel
