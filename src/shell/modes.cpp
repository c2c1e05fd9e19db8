#include "shell/chains.h"
#include "shell/compute.h"
#include "shell/context.h"

namespace shell {

ModeTable DefaultModeTable() {
  // Each analysis mode and results path is filled in here as it is built.
  ModeTable modes{};
  modes.chains[1] = QuickComputeChain;
  modes.chains[3] = DynoChain;
  modes.computeAndShow = ComputeAndShow;
  modes.showResults = ShowResultsAgain;
  return modes;
}

ChainEnd RunChain(Context& x, const ModeTable& modes, int mode, bool resumed) {
  if (mode < 1 || mode > 4 || !modes.chains[mode]) return ChainEnd::kNotAvailable;
  return modes.chains[mode](x, resumed);
}

}  // namespace shell
