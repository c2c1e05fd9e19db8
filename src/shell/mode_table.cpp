// The table of the analysis modes: the entry chain of each mode and the two results paths.
#include "shell/chains/chains.h"
#include "shell/computation_run.h"
#include "shell/context.h"

namespace shell {

ModeTable DefaultModeTable() {
  // Each analysis mode and results path is filled in here as it is built.
  ModeTable modes{};
  modes.chains[vehicle::analysis::kQuickCompute] = QuickComputeChain;
  modes.chains[vehicle::analysis::kDetailed] = DetailedChain;
  modes.chains[vehicle::analysis::kDyno] = DynoChain;
  modes.chains[vehicle::analysis::kEngineTest] = EngineTestChain;
  modes.computeAndShow = ComputeAndShow;
  modes.showResults = ShowResultsAgain;
  return modes;
}

ChainEnd RunChain(Context& x, const ModeTable& modes, int mode, bool resumed) {
  if (mode < vehicle::analysis::kQuickCompute || mode > vehicle::analysis::kEngineTest ||
      !modes.chains[mode])
    return ChainEnd::kNotAvailable;
  // A new vehicle entered over a full database's last vehicle: that vehicle is kept until the
  // new one is named.
  if (!resumed) vehicle::KeepVehicle(x.run, x.run.Slot());
  return modes.chains[mode](x, resumed);
}

}  // namespace shell
