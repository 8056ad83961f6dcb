// Nanoseconds per operation of the real arithmetic, two functions and the
// number formatter, over a small fixed set of operands.
#include <benchmark/benchmark.h>

#include <array>

#include "expr/arith.h"
#include "expr/mathfn.h"
#include "expr/number_text.h"

namespace zrk {
namespace {

// Operands of mixed magnitude and sign, built from exact integer ratios.
std::array<Value, 16> operands() {
  std::array<Value, 16> values{};
  const int32_t numerators[16] = {1, 2, -3, 355, 7, -11, 1000003, 22, 9, -17, 1234567, 5, 31, 1, -99, 65537};
  const int32_t denominators[16] = {3, 7, 8, 113, 9, 13, 17, 7, 1000, 3, 10, 2, 64, 12345, 7, 3};
  // None of these pairs divides exactly, which matters because the arithmetic benchmarks read the
  // real member of each result directly.
  for (int i = 0; i < 16; ++i)
    values[size_t(i)] = num_divide(Value::of_int(numerators[i]), Value::of_int(denominators[i]));
  return values;
}

// The second operand is taken five places further on, and & 15 wraps the index: i = 12 pairs entry
// 12 with entry 1. The mask relies on the array having exactly 16 entries.
template <Value (*Op)(Real, Real)>
void binary(benchmark::State& state) {
  auto values = operands();
  size_t i = 0;
  for (auto _ : state) {
    Value r = Op(values[i & 15].real, values[(i + 5) & 15].real);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}

template <Value (*Fn)(const Value&)>
void unary_positive(benchmark::State& state) {
  auto values = operands();
  // A square root needs an operand that is not negative, so signs are dropped before timing
  // starts: -3/8 is measured as 3/8.
  for (Value& v : values) v.real.negative = false;
  size_t i = 0;
  for (auto _ : state) {
    Value r = Fn(values[i & 15]);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}

void format(benchmark::State& state) {
  auto values = operands();
  char text[kNumberTextMax];
  size_t i = 0;
  for (auto _ : state) {
    int n = format_number(values[i & 15], 0x90A, text);
    benchmark::DoNotOptimize(n);
    // The buffer is handed over as well as the length; otherwise the compiler could drop the
    // stores of the digits.
    benchmark::DoNotOptimize(text);
    ++i;
  }
}

BENCHMARK(binary<real_add>)->Name("real_add");
BENCHMARK(binary<real_multiply>)->Name("real_multiply");
BENCHMARK(binary<real_divide>)->Name("real_divide");
BENCHMARK(unary_positive<fn_sqr>)->Name("SQR");
BENCHMARK(unary_positive<fn_sin>)->Name("SIN");
BENCHMARK(format)->Name("format_number G9");

}  // namespace
}  // namespace zrk

// This macro defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
