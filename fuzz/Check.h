#pragma once
// A broken promise found by a fuzz target: printed, then abort(), which libFuzzer reports as a
// crash and keeps the input for.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                                   \
  do {                                                                                                \
    if (!(condition)) {                                                                               \
      std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", __FILE__, __LINE__, #condition, (what)); \
      std::abort();                                                                                   \
    }                                                                                                 \
  } while (false)
