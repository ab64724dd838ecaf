// A Levenberg-Marquardt fit of the homogeneous model with storage and skin (k,
// S and C) to the buildup that ends five rate periods, 1,000 points, on the
// textbook residuals, from k x 10, S + 5 and C x 0.1. bench/run-match writes the
// data (a NumPy reference of the same model, with 0.1 % noise) and times
// scipy.optimize.least_squares on the same residuals beside this.
//
//   bench_match --print-fit DATA   prints the fitted k, S, C, the misfit and the
//                                  number of evaluations
//   bench_match [benchmark flags]  times the fit of the data named by
//                                  TAVIX_BENCH_MATCH_DATA

#include "tavix/matching/AutoMatch.h"
#include "tavix/model/ModelFactory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using namespace tavix;

// The rate history and the well of bench/run-match's reference.
TFitInputs ReadInputs(const char* path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(std::string("cannot read ") + path);
    }
    std::vector<double> t, dt, dp;
    std::string line;
    std::getline(in, line); // t,dt,dp
    while (std::getline(in, line)) {
        std::istringstream row(line);
        double a = 0, b = 0, c = 0;
        char comma = 0;
        if (row >> a >> comma >> b >> comma >> c) {
            t.push_back(a);
            dt.push_back(b);
            dp.push_back(c);
        }
    }
    TFitInputs inputs;
    inputs.Data = MakeFitData(t, dp, dt, dp);
    inputs.RateHistory.Count = 6;
    inputs.RateHistory.Time = {0, 0, 20, 40, 60, 80, 180};
    inputs.RateHistory.Value = {0, 0, 50, 80, 30, 60, 0};
    inputs.PeriodNo = 5;
    inputs.TestKind = 4;
    inputs.PeriodStart = 80;
    TWellDataRecord& well = inputs.Well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.B() = 1.2;
    well.rw() = 0.1;
    well.h() = 10.0;
    well.q() = 50.0;
    return inputs;
}

std::unique_ptr<TModel> StartModel() {
    auto model = TModelFactory().CreateModel("AAAAAAAAAA");
    const struct {
        const char* Code;
        double Value, Lower, Upper;
    } start[] = {{"17.3", 0.5, 1e-3, 5.0}, {"17.2", 8.0, -4.0, 20.0}, {"17.1", 0.05, 1e-3, 10.0}};
    for (const auto& s : start) {
        TParam* p = model->Params.FindByCode(s.Code);
        p->Value = p->MatchValue = s.Value;
        p->MinValue = s.Lower;
        p->MaxValue = s.Upper;
        p->Selected = true;
    }
    return model;
}

TFitResult Fit(const TFitInputs& inputs) {
    auto model = StartModel();
    TModelFitModel fitModel(*model);
    TFitControl control;
    // One search on fixed weights, as the reference makes it.
    TFitOptions options;
    options.ReweightGroups = false;
    return TAutoMatch_LM().Fit(fitModel, inputs, options, control);
}

void LevenbergMarquardtFit(benchmark::State& state) {
    const char* path = std::getenv("TAVIX_BENCH_MATCH_DATA");
    if (path == nullptr) {
        state.SkipWithError("TAVIX_BENCH_MATCH_DATA names no data file");
        return;
    }
    const TFitInputs inputs = ReadInputs(path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fit(inputs));
    }
}
BENCHMARK(LevenbergMarquardtFit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--print-fit") == 0) {
        const TFitResult r = Fit(ReadInputs(argv[2]));
        std::printf("%.17g,%.17g,%.17g,%.17g,%ld,%s\n", r.Values[0], r.Values[1], r.Values[2],
                    r.Misfit, r.Evaluations, r.Message.c_str());
        return r.EndedNormally() ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
