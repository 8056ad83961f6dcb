// Nanoseconds per operation of the real arithmetic, two functions and the
// number formatter, over a small fixed set of operands (whose branches the
// predictor learns) and, for the arithmetic, over 16,384 random ones.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "expr/arith.h"
#include "expr/mathfn.h"
#include "expr/number_text.h"

namespace zrk {
namespace {

// Operands of mixed magnitude and sign, built from exact integer ratios.
std::vector<Value> operands() {
  std::vector<Value> values(16);
  const int32_t numerators[16] = {1, 2, -3, 355, 7, -11, 1000003, 22, 9, -17, 1234567, 5, 31, 1, -99, 65537};
  const int32_t denominators[16] = {3, 7, 8, 113, 9, 13, 17, 7, 1000, 3, 10, 2, 64, 12345, 7, 3};
  for (int i = 0; i < 16; ++i)
    values[size_t(i)] = num_divide(Value::of_int(numerators[i]), Value::of_int(denominators[i]));
  return values;
}

// Random mantissas and signs, exponents within 2^-16..2^16.
std::vector<Value> random_operands() {
  std::mt19937 rng(5);
  std::vector<Value> values(16384);
  for (Value& v : values)
    v = Value::of_real(
        Real{0x80000000u | uint32_t(rng()), uint8_t(0x70 + rng() % 32), (rng() & 1) != 0});
  return values;
}

// Op on pairs from a set of operands whose size is a power of two.
template <Value (*Op)(Real, Real), std::vector<Value> (*Operands)()>
void binary(benchmark::State& state) {
  const std::vector<Value> values = Operands();
  const size_t mask = values.size() - 1;
  size_t i = 0;
  for (auto _ : state) {
    Value r = Op(values[i & mask].real, values[(i + 5) & mask].real);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}

template <Value (*Fn)(const Value&), std::vector<Value> (*Operands)()>
void unary_positive(benchmark::State& state) {
  std::vector<Value> values = Operands();
  for (Value& v : values) v.real.negative = false;
  const size_t mask = values.size() - 1;
  size_t i = 0;
  for (auto _ : state) {
    Value r = Fn(values[i & mask]);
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

BENCHMARK(binary<real_add, operands>)->Name("real_add");
BENCHMARK(binary<real_multiply, operands>)->Name("real_multiply");
BENCHMARK(binary<real_divide, operands>)->Name("real_divide");
BENCHMARK(unary_positive<fn_sqr, operands>)->Name("SQR");
BENCHMARK(binary<real_add, random_operands>)->Name("real_add random");
BENCHMARK(binary<real_multiply, random_operands>)->Name("real_multiply random");
BENCHMARK(binary<real_divide, random_operands>)->Name("real_divide random");
BENCHMARK(unary_positive<fn_sqr, random_operands>)->Name("SQR random");
BENCHMARK(unary_positive<fn_sin, operands>)->Name("SIN");
BENCHMARK(format)->Name("format_number G9");

}  // namespace
}  // namespace zrk

// This macro defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
