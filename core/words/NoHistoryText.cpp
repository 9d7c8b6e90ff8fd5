/*
 * Builds the two sentences on why a file is no history file, each looked up whole and then filled
 * with the file's size.
 */
#include "core/words/NoHistoryText.h"

#include "core/format/HistoryFormat.h"
#include "core/words/GroupedNumber.h"

namespace orvandel {

std::string TooSmallText(std::int64_t size, const Wording& wording) {
  // The size takes the language's grouping marks, while the minimum goes in as plain digits.
  return Fill(wording.Text("Report", "%1 bytes, fewer than the %2 of the smallest history file"),
              {wording.Count(size), std::to_string(kSmallestHistoryFile)});
}

std::string UnrecognisedText(std::int64_t size, const Wording& wording) {
  return Fill(wording.Text("Report",
                           "%1 bytes: neither 36-byte records and a 28-byte trailer, nor 56-byte records with a value "
                           "above 300 at byte 12"),
              {wording.Count(size)});
}

}  // namespace orvandel
