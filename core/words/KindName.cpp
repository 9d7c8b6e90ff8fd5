/*
 * Puts a history format into words through the given wording, the longer description taking the
 * short name in as a value. A format that matches no returning case falls out of the switch to the
 * "no history file" text.
 */
#include "core/words/KindName.h"

namespace orvandel {

std::string KindName(HistoryFormat format, const Wording& wording) {
  switch (format) {
    case HistoryFormat::Records36:
      return wording.Text("Report", "36-byte records");
    case HistoryFormat::Records56:
      return wording.Text("Report", "56-byte records");
    case HistoryFormat::Unrecognised:
      break;
  }
  return wording.Text("Report", "no history file");
}

std::string KindDescription(HistoryFormat format, const Wording& wording) {
  switch (format) {
    case HistoryFormat::Records36:
      // The name is looked up separately and fills %1, so a language can place it anywhere in the
      // sentence.
      return Fill(wording.Text("Report", "Records36 (%1, then a 28-byte trailer)"), {KindName(format, wording)});
    case HistoryFormat::Records56:
      return Fill(wording.Text("Report", "Records56 (%1)"), {KindName(format, wording)});
    case HistoryFormat::Unrecognised:
      break;
  }
  return KindName(format, wording);
}

}  // namespace orvandel
