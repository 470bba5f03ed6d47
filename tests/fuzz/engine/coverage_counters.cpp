// GCC instruments with -fsanitize-coverage=trace-pc: a call at every edge
// with no guard of its own. This file turns those calls into the 8-bit
// counters libFuzzer reads, a slot per hashed caller address; it is built
// without instrumentation, and the fuzzer binary exports the hook so that
// the run time's shared libraries reach it too.
#include <cstddef>
#include <cstdint>

extern "C" void __sanitizer_cov_8bit_counters_init(uint8_t* start, uint8_t* stop);
extern "C" void __sanitizer_cov_pcs_init(const uintptr_t* start, const uintptr_t* stop);

namespace {

constexpr int kSlotBits = 18;
constexpr size_t kSlots = size_t{1} << kSlotBits;
uint8_t counters[kSlots];
// libFuzzer's table of {pc, flags} pairs, one per counter; the slot number
// stands for the pc.
uintptr_t pcs[2 * kSlots];

struct Registration {
  Registration() {
    for (size_t i = 0; i < kSlots; ++i) pcs[2 * i] = i + 1;
    __sanitizer_cov_8bit_counters_init(counters, counters + kSlots);
    __sanitizer_cov_pcs_init(pcs, pcs + 2 * kSlots);
  }
} registration;

}  // namespace

extern "C" __attribute__((visibility("default"), no_sanitize("address", "undefined"))) void
__sanitizer_cov_trace_pc() {
  auto pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
  counters[((pc ^ (pc >> 21)) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)]++;
}

// GCC also reports comparisons of reals, which libFuzzer has no use for.
extern "C" __attribute__((visibility("default"))) void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" __attribute__((visibility("default"))) void __sanitizer_cov_trace_cmpd(double, double) {}
