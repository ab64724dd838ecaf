// The particle swarm and the wide search on standard functions: seeded runs
// reproduce exactly, make the searches' numbers of evaluations (the swarm's
// fixed, the wide search's until its best stalls), never leave the box, rank
// a fitness that is not a number last, and reach the known optimum of the
// sphere and Rosenbrock functions.

#include "tavix/matching/SwarmSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

using namespace tavix;

namespace {

using TSearch = TSearchOutcome (*)(const TSearchBox&, const TFitnessFunc&, std::mt19937_64&,
                                   TEvaluationCounter&);

double Sphere(std::span<const double> x) {
    double f = 0;
    for (double v : x) {
        f += (v - 1) * (v - 1);
    }
    return f;
}

double Rosenbrock(std::span<const double> x) {
    double f = 0;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        f += 100 * std::pow(x[i + 1] - x[i] * x[i], 2) + std::pow(1 - x[i], 2);
    }
    return f;
}

// The matching's fitness of a misfit: 1 / f, the largest double for 0.
TFitnessFunc FitnessOf(double (*f)(std::span<const double>)) {
    return [f](std::span<const double> x) {
        const double v = f(x);
        return v == 0 ? std::numeric_limits<double>::max() : 1.0 / v;
    };
}

struct TRecord {
    TSearchOutcome Outcome;
    std::vector<std::vector<double>> Points; // every point evaluated
    long Evaluations = 0;
};

TRecord Record(TSearch search, const TSearchBox& box, double (*f)(std::span<const double>),
               std::uint64_t seed) {
    TRecord record;
    const TFitnessFunc fitness = FitnessOf(f);
    const TFitnessFunc recorded = [&](std::span<const double> x) {
        record.Points.emplace_back(x.begin(), x.end());
        return fitness(x);
    };
    std::mt19937_64 random(seed);
    TFitControl control;
    TEvaluationCounter counter(TFitEngine::ParticleSwarm, control);
    record.Outcome = search(box, recorded, random, counter);
    record.Evaluations = counter.Count();
    return record;
}

TSearchBox Box(std::size_t n, double lower, double upper) {
    return {std::vector<double>(n, lower), std::vector<double>(n, upper)};
}

struct TEngineCase {
    const char* Name;
    TSearch Search;
    long Evaluations; // of a whole run; the wide search's at most
};

const TEngineCase Engines[] = {{"particle swarm", &ParticleSwarmSearch, 7411},
                               {"wide search", &WideSearch, 32540}};

// The evaluations of a run of its iterations: the particle swarm's 30 and
// 61 an iteration, the wide search's archive of 40 and 65 an iteration.
long EvaluationsOf(const TEngineCase& engine, int iterations) {
    return std::string_view(engine.Name) == "particle swarm" ? 30 + 61L * iterations
                                                             : 40 + 65L * iterations;
}

TEST(SwarmSearch, SeededRunsReproduceCountTheirEvaluationsAndStayInTheBox) {
    const TSearchBox box = {{-2.0, 0.5, -3.0}, {2.0, 0.5, 4.0}}; // the middle one fixed
    for (const auto& engine : Engines) {
        SCOPED_TRACE(engine.Name);
        const TRecord a = Record(engine.Search, box, &Rosenbrock, 7);
        const TRecord b = Record(engine.Search, box, &Rosenbrock, 7);
        const TRecord c = Record(engine.Search, box, &Rosenbrock, 8);
        EXPECT_EQ(a.Evaluations, EvaluationsOf(engine, a.Outcome.Iterations));
        EXPECT_LE(a.Evaluations, engine.Evaluations);
        EXPECT_EQ(a.Points.size(), static_cast<std::size_t>(a.Evaluations));
        EXPECT_EQ(a.Points, b.Points);
        EXPECT_EQ(a.Outcome.Best, b.Outcome.Best);
        EXPECT_NE(a.Points, c.Points);
        EXPECT_EQ(a.Outcome.End, TFitEnd::Finished);
        for (const auto& x : a.Points) {
            for (std::size_t d = 0; d < x.size(); ++d) {
                ASSERT_GE(x[d], box.Lower[d]);
                ASSERT_LE(x[d], box.Upper[d]);
            }
            ASSERT_EQ(x[1], 0.5);
        }
    }
}

// The wide search ends once its best has not moved for its stall iterations:
// on a flat fitness it never moves after the archive; on Rosenbrock's valley it
// ends when the last move is that many iterations back, well before 500. A
// fitness that changes on the stall (a ranking given up for the full
// responses) continues the search, its archive evaluated again.
TEST(SwarmSearch, TheWideSearchEndsWhenItsBestHasStalled) {
    const TSearchBox box = Box(3, -2, 2);
    const TRecord flat = Record(
        &WideSearch, box, [](std::span<const double>) { return 1.0; }, 5);
    EXPECT_EQ(flat.Outcome.Iterations, WideSearchStallIterations);
    EXPECT_EQ(flat.Outcome.End, TFitEnd::Finished);

    // The best's misfit after each iteration, from the points evaluated.
    const TRecord valley = Record(&WideSearch, box, &Rosenbrock, 5);
    const int n = valley.Outcome.Iterations;
    ASSERT_LT(n, WideSearchIterations);
    std::vector<double> best; // after the archive and each iteration
    double lowest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < valley.Points.size(); ++k) {
        lowest = std::min(lowest, Rosenbrock(valley.Points[k]));
        if (k + 1 >= 40 && (k + 1 - 40) % 65 == 0) {
            best.push_back(lowest);
        }
    }
    ASSERT_EQ(best.size(), static_cast<std::size_t>(n) + 1);
    const double atEnd = best.back();
    // Its last move was the stall's iterations back: since then, none.
    const double lastMove = best[best.size() - WideSearchStallIterations];
    EXPECT_GE(atEnd, lastMove * (1 - 1e-6)) << "the best moved within the last iterations";
    EXPECT_LT(lastMove, best[best.size() - 1 - WideSearchStallIterations] * (1 - 1e-6));
    EXPECT_LT(atEnd, 1e-6);

    // The fitness changes at the first stall: one more archive, then on.
    int changes = 0;
    const TFitnessChanged changed = [&](int, bool stalled) {
        if (stalled && changes == 0) {
            ++changes;
            return true;
        }
        return false;
    };
    std::mt19937_64 random(5);
    TFitControl control;
    TEvaluationCounter counter(TFitEngine::WideSearch, control);
    const TSearchOutcome once = WideSearch(
        box, [](std::span<const double>) { return 1.0; }, random, counter, changed);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(once.Iterations, 2 * WideSearchStallIterations);
    EXPECT_EQ(counter.Count(), 40 + 40 + 65L * once.Iterations);
}

// Sphere and Rosenbrock (optimum at 1 in every coordinate) in two to four
// dimensions, each from three seeds. The particle swarm accepts only improving
// moves and has 7,411 evaluations: it settles the sphere and the two-dimensional
// valley of Rosenbrock's function but not the longer ones, which the wide search
// follows to the end.
TEST(SwarmSearch, ReachesTheOptimumOfStandardFunctions) {
    struct TCase {
        const TEngineCase& Engine;
        const char* Name;
        double (*F)(std::span<const double>);
        std::size_t Dimensions;
        double Tolerance; // on every coordinate
    };
    const TEngineCase& swarm = Engines[0];
    const TEngineCase& wide = Engines[1];
    const TCase cases[] = {
        {swarm, "sphere", &Sphere, 2, 1e-6},         {swarm, "sphere", &Sphere, 4, 1e-3},
        {swarm, "Rosenbrock", &Rosenbrock, 2, 5e-3}, {wide, "sphere", &Sphere, 2, 1e-6},
        {wide, "sphere", &Sphere, 4, 1e-4},          {wide, "Rosenbrock", &Rosenbrock, 2, 1e-3},
        {wide, "Rosenbrock", &Rosenbrock, 3, 1e-2},  {wide, "Rosenbrock", &Rosenbrock, 4, 2e-2},
    };
    for (const auto& c : cases) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.Engine.Name) + " " + c.Name + " " +
                         std::to_string(c.Dimensions) + " seed " + std::to_string(seed));
            const TRecord r = Record(c.Engine.Search, Box(c.Dimensions, -2, 2), c.F, seed);
            for (double x : r.Outcome.Best) {
                EXPECT_NEAR(x, 1.0, c.Tolerance);
            }
        }
    }
}

double Rastrigin(std::span<const double> x) {
    double f = 10.0 * static_cast<double>(x.size());
    for (double v : x) {
        f += v * v - 10 * std::cos(2 * std::numbers::pi * v);
    }
    return f;
}

// The best point returned is the point whose fitness is reported. In this run
// (Rastrigin's function in three dimensions, seed 13) a local move improves the
// wide search's best sample late; were the improvement recorded as that
// sample's fitness without moving the sample, the search would report a misfit
// of 0.44 for a point whose misfit is 1.99.
TEST(SwarmSearch, ReturnsTheBestPointWithItsOwnFitness) {
    for (const auto& engine : Engines) {
        SCOPED_TRACE(engine.Name);
        const TRecord r = Record(engine.Search, Box(3, -2, 2), &Rastrigin, 13);
        EXPECT_EQ(FitnessOf(&Rastrigin)(r.Outcome.Best), r.Outcome.BestFitness);
    }
}

TEST(SwarmSearch, RanksAFitnessThatIsNotANumberLast) {
    // The sphere around 1, but no number where the first coordinate exceeds 0.5:
    // the best point is the best one with a number, on that edge.
    const TFitnessFunc fitness = [](std::span<const double> x) {
        return x[0] > 0.5 ? std::numeric_limits<double>::quiet_NaN() : 1.0 / Sphere(x);
    };
    for (const auto& engine : Engines) {
        SCOPED_TRACE(engine.Name);
        std::mt19937_64 random(4);
        TFitControl control;
        TEvaluationCounter counter(TFitEngine::WideSearch, control);
        const TSearchOutcome out = engine.Search(Box(2, -2, 2), fitness, random, counter);
        EXPECT_LE(out.Best[0], 0.5);
        EXPECT_NEAR(out.Best[0], 0.5, 1e-2);
        EXPECT_NEAR(out.Best[1], 1.0, 1e-2);
        EXPECT_FALSE(std::isnan(out.BestFitness));
    }
}

TEST(SwarmSearch, HelpersFollowTheirDefinitions) {
    // 4 minus the number of equal pairs: only "three of four equal" gives 1.
    struct TStall {
        double A, B, C, D;
        int Expected;
    };
    for (const TStall& s : {TStall{1, 1, 1, 1, -2}, TStall{1, 1, 1, 2, 1}, TStall{2, 1, 1, 1, 1},
                            TStall{1, 1, 2, 2, 2}, TStall{1, 1, 2, 3, 3}, TStall{1, 2, 3, 4, 4}}) {
        EXPECT_EQ(ImprovementStalled(s.A, s.B, s.C, s.D), s.Expected)
            << s.A << " " << s.B << " " << s.C << " " << s.D;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(IndexOfLargest(std::vector<double>{nan, 1, 3, 3, nan}), 2);
    std::mt19937_64 random(5);
    for (int i = 0; i < 100; ++i) {
        std::vector<int> d = RandomDistinctIndexes(random, 40, 20);
        ASSERT_EQ(d.size(), 20u);
        std::sort(d.begin(), d.end());
        EXPECT_EQ(std::adjacent_find(d.begin(), d.end()), d.end());
        EXPECT_GE(d.front(), 0);
        EXPECT_LT(d.back(), 40);
    }
}

} // namespace
