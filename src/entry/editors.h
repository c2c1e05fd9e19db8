// The two field editors and the yes/no question every entry screen uses.
#pragma once

#include <string>

#include "devices/console.h"
#include "vehicle/run.h"
#include "vehicle/services.h"

namespace entry {

// What the user did in an editor.
enum class EditStatus {
  kAccepted,  // a value was accepted (and stored when it was 0 or more)
  kHelp,      // F1: help was shown; the caller redraws and asks again (result -99)
  kBack,      // F8 accepted: back to the previous screen (result -88)
  kEnd,       // F10: the caller runs the exit handling, then as a rule asks again (result -10)
};

// The status and the value; the value is meaningful only when accepted.
struct EditResult {
  EditStatus status = EditStatus::kAccepted;
  float value = 0;
  // The result as the system's single: the value, or -99, -88, -10.
  float Code() const;
};

// The whole-number editor on row 18 for parameter `parameter` of slot `slot`.
EditResult InputNumber(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                       float slot, float parameter, int helpTopic);
// The decimal editor at the cursor the caller left.
EditResult InputDecimal(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                        float slot, float parameter, int helpTopic);
// The yes/no question; returns "1", "2" or the key string of F1, F8 or F10 (not handled).
std::string AskYesNo(devices::Console& c, const std::string& question, float currentValue,
                     int parameter, int statusRow, int questionRow, int column);

}  // namespace entry
