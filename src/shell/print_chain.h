// The print chain: F7 on a report screen prints it and the screens that follow it in the set.
#pragma once

#include <functional>

#include "shell/context.h"
#include "shell/report_navigation.h"

namespace shell {

// Draws a report screen for printing as the navigation draws it.
using DrawReport = std::function<void(ReportScreen)>;

// F7 on `from`: the printer prompt, then `from` and each following screen of the set drawn and
// copied to the printer (rows 1-23), with a form feed after the engine statistics and at the end
// of each page set. Esc at the prompt shows `from` again; an abort shows the results; a
// finished chain shows the results, or the part ratings again when it started there.
ReportStep PrintChain(Context& x, ReportScreen from, const DrawReport& draw);

}  // namespace shell
