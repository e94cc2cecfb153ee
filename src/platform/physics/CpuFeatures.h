#pragma once
// Whether this build carries the AVX copies of the solver's hot loops (x86 with GCC or Clang),
// and whether the processor running it can take them. Physics sources only.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define PUSHER_ROWS_AVX 1
#else
#define PUSHER_ROWS_AVX 0
#endif

namespace engine::physics_detail {

inline bool CpuHasAvx() {
#if PUSHER_ROWS_AVX
    // Asked once; the init makes it safe even from a static constructor.
    static const bool avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    return avx;
#else
    return false;
#endif
}

}  // namespace engine::physics_detail
