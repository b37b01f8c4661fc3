#pragma once

#include <cstdio>
#include <cstdlib>

namespace brambler::fuzz {

// A broken invariant is a finding: abort, so that the fuzzer keeps the input.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace brambler::fuzz
