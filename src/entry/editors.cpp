/*
 * Turns an editor result into a single float, where help, back and end replace the value with
 * their codes.
 */
#include "entry/editors.h"

namespace entry {

float EditResult::Code() const {
  switch (status) {
    case EditStatus::kHelp:
      return vehicle::kHelpResult;
    case EditStatus::kBack:
      return vehicle::kBackResult;
    case EditStatus::kEnd:
      return vehicle::kEndResult;
    case EditStatus::kAccepted:
      break;
  }
  return value;
}

}  // namespace entry
