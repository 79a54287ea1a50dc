// One press of "Submit Form" beside what it cannot go below: 153 calls of
// std::pow and writing as many bytes as the press writes. The press should
// stay within twice the limit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "estimator/submit_form.h"

namespace {

kestrane::student_profile typical_profile() {
    return {"10", "400", "3.9", "650", "600", "600", "650", "700", "7", 1, 0};
}

std::size_t bytes_written(const std::vector<kestrane::submit_effect>& effects) {
    std::size_t bytes = 0;
    for (const auto& effect : effects) {
        if (const auto* set = std::get_if<kestrane::effect::set_text>(&effect)) {
            bytes += set->text.size();
        } else if (const auto* lists = std::get_if<kestrane::effect::store_lists>(&effect)) {
            bytes += lists->primary.size() + lists->safety.size() + lists->reach.size();
        }
    }
    return bytes;
}

void submit_form_press(benchmark::State& state) {
    const auto profile = typical_profile();
    for (auto _ : state) {
        auto effects = kestrane::submit_form(profile);
        benchmark::DoNotOptimize(effects);
    }
}
BENCHMARK(submit_form_press);

void limit_pow_and_bytes(benchmark::State& state) {
    const std::size_t bytes = bytes_written(kestrane::submit_form(typical_profile()));
    double exponent = 0.2;
    for (auto _ : state) {
        double sum = 0.0;
        for (int college = 0; college < 153; ++college) {
            benchmark::DoNotOptimize(exponent);
            sum += std::pow(0.5, exponent * college);
        }
        std::string text(bytes, ' ');
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(limit_pow_and_bytes);

}  // namespace

BENCHMARK_MAIN();
