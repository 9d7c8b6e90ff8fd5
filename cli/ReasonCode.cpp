/*
 * Maps refusal kinds, info's findings and exceptions to codes. The first overload spells the codes
 * of the refusal kinds, and the other two hand over to it where a cause has such a kind, so the
 * same cause reads the same by either way.
 */
#include "ReasonCode.h"

#include "PictureFile.h"
#include "core/Errors.h"

namespace orvandel::cli {

std::string ReasonCode(RefusalKind kind) {
  // There is no default case, so compilers that warn of unhandled enumerators point here when a
  // kind is added.
  switch (kind) {
    case RefusalKind::Unspecified:
      break;
    case RefusalKind::SourceUnreadable:
      return "source_unreadable";
    case RefusalKind::NotAHistoryFile:
      return "not_a_history_file";
    case RefusalKind::KindsDiffer:
      return "kinds_differ";
    case RefusalKind::SourceIsOutput:
      return "source_is_output";
    case RefusalKind::OutputExists:
      return "output_exists";
    case RefusalKind::OutputUnwritable:
      return "output_unwritable";
    case RefusalKind::NoRoom:
      return "no_room";
    case RefusalKind::TwoNamesOneFile:
      return "two_names_one_file";
  }
  return "unknown";
}

std::string ReasonCode(NotHistory why) {
  switch (why) {
    case NotHistory::None:
      break;
    case NotHistory::CannotOpen:
      return ReasonCode(RefusalKind::SourceUnreadable);
    case NotHistory::TooSmall:
    case NotHistory::Unrecognised:
      return ReasonCode(RefusalKind::NotAHistoryFile);
  }
  return "unknown";
}

// The first type that matches decides, so a class derived from another one tested here has to come
// before its base. Other exceptions end as "failed".
std::string ReasonCode(const std::exception& error) {
  if (dynamic_cast<const Cancelled*>(&error)) return "interrupted";
  if (const auto* picture = dynamic_cast<const PictureRefused*>(&error)) return ReasonCode(picture->refusal().kind);
  if (dynamic_cast<const OutputExists*>(&error)) return ReasonCode(RefusalKind::OutputExists);
  if (dynamic_cast<const NoRoomError*>(&error)) return ReasonCode(RefusalKind::NoRoom);
  if (dynamic_cast<const TimeError*>(&error)) return "invalid_record_time";
  if (dynamic_cast<const IoError*>(&error)) return "io_error";
  return "failed";
}

}  // namespace orvandel::cli
