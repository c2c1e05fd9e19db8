// What the computation run hands on to the report screens, held until the next computation.
#pragma once

#include "engine/compute_run.h"

namespace shell {

// The last computation's prediction (E.T. results, losses, optimum settings, engine
// statistics), kept by the shell for the results display and the report screens.
struct HeldResults {
  engine::Prediction prediction;
};

}  // namespace shell
