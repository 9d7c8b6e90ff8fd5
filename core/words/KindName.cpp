#include "core/words/KindName.h"

namespace orvandel {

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

std::string KindDescription(HistoryFormat format) {
  switch (format) {
    case HistoryFormat::Records36:
      return "Records36 (" + KindName(format) + ", then a 28-byte trailer)";
    case HistoryFormat::Records56:
      return "Records56 (" + KindName(format) + ")";
    case HistoryFormat::Unrecognised:
      break;
  }
  return KindName(format);
}

}  // namespace orvandel
