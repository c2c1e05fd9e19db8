// The libFuzzer entry of one reader (chosen with TRAPWISE_FUZZ_TARGET at build time): each
// input is that reader's file in the current folder (run it in a folder of its own); a broken
// property aborts, as a crash does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = fuzz_targets::TRAPWISE_FUZZ_TARGET(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "property broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
