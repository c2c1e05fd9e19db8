#include "shell/context.h"

namespace shell {

ModeTable DefaultModeTable() {
  // Each analysis mode and results path is filled in here as it is built.
  return ModeTable{};
}

ChainEnd RunChain(Context& x, const ModeTable& modes, int mode, bool resumed) {
  if (mode < 1 || mode > 4 || !modes.chains[mode]) return ChainEnd::kNotAvailable;
  return modes.chains[mode](x, resumed);
}

}  // namespace shell
