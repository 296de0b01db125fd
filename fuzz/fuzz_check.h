#pragma once
// What a harness asserts about a reader's answer, beyond not crashing. A broken invariant stops the
// run with the reason, so libFuzzer keeps the input and the corpus run of the suite fails.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, why)                                                              \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", __FILE__, __LINE__, why, \
                         #condition);                                                           \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)
