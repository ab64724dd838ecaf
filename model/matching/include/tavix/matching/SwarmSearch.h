#pragma once
// The two swarm searches of the automatic matching over a box, maximising a
// fitness (higher is better; a fitness that is not a number ranks last):
//
// ParticleSwarmSearch (the particle swarm of the matching, "LZQ"): 30 particles
// in three groups with their own inertia rules, greedy acceptance of each
// particle's trial position, particle 0 always trying the global best, and a
// one-coordinate mutation of the global best after each of 121 iterations:
// 30 + 121 x 61 = 7,411 evaluations.
//
// WideSearch (the wide search, "GFSS"): an archive of 40 samples improved in
// each of at most 500 iterations by 20 swarm steps, 40 differential-mutation
// trials (or random restarts, likelier when the best fitness stalls) and 5
// one-coordinate moves around the best sample: at most 40 + 500 x 65 = 32,540
// evaluations. A local move that improves the best sample moves that sample,
// so the improvement is kept. The search ends once its best has not moved
// (its misfit lowered by 1e-6 of itself or more) for WideSearchStallIterations
// iterations: the swarm has settled, and a further iteration costs 65
// evaluations for nothing (the fitness may change first, see TFitnessChanged).
//
// Both draw every random number from the generator they are given, so a seeded
// generator reproduces a run exactly. A coordinate of a trial outside the box is
// replaced by a uniform random value inside it. Before every evaluation the
// counter may end the run (stop, evaluation limit); the best point so far is
// returned.

#include "tavix/matching/FitControl.h"

#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <vector>

namespace tavix {

using TFitnessFunc = std::function<double(std::span<const double>)>;

struct TSearchBox {
    std::vector<double> Lower;
    std::vector<double> Upper;
    std::size_t Dimensions() const { return Lower.size(); }
};

struct TSearchOutcome {
    std::vector<double> Best;
    double BestFitness = 0;
    int Iterations = 0;
    TFitEnd End = TFitEnd::Finished;
};

// The iterations of a whole run of each.
inline constexpr int ParticleSwarmIterations = 121;
inline constexpr int WideSearchIterations = 500;
inline constexpr int WideSearchStallIterations = 40;

// Asked before each iteration (from 0) whether the fitness function changed
// since the last (the early iterations may rank on a coarser one), and by the
// wide search when it has stalled (`stalled`: it ends unless the function
// changes then). The particle swarm evaluates its particles' positions again
// in every iteration anyway; the wide search then evaluates its archive again
// (40 evaluations more), so that no sample keeps a fitness of the function
// before. The best point either returns is one of the last function's.
using TFitnessChanged = std::function<bool(int iteration, bool stalled)>;

TSearchOutcome ParticleSwarmSearch(const TSearchBox& box, const TFitnessFunc& fitness,
                                   std::mt19937_64& random, TEvaluationCounter& counter,
                                   const TFitnessChanged& changed);
TSearchOutcome WideSearch(const TSearchBox& box, const TFitnessFunc& fitness,
                          std::mt19937_64& random, TEvaluationCounter& counter,
                          const TFitnessChanged& changed);
// The same with a fitness function that never changes.
TSearchOutcome ParticleSwarmSearch(const TSearchBox& box, const TFitnessFunc& fitness,
                                   std::mt19937_64& random, TEvaluationCounter& counter);
TSearchOutcome WideSearch(const TSearchBox& box, const TFitnessFunc& fitness,
                          std::mt19937_64& random, TEvaluationCounter& counter);

// ---- The searches' helpers -----------------------------------------------------

// A uniform number in [0, 1) from the top 53 bits of one draw.
double UniformUnit(std::mt19937_64& random);
// A uniform integer in 0..count-1 (count >= 1), without modulo bias.
int UniformIndex(std::mt19937_64& random, int count);
// The position of the largest element (the first of equal ones); NaN ranks last.
int IndexOfLargest(std::span<const double> values);
// `count` distinct uniform integers from 0..range-1, each redrawn while it
// equals one drawn before (count <= range).
std::vector<int> RandomDistinctIndexes(std::mt19937_64& random, int range, int count);
// 4 minus the number of equal pairs among the four values: 1 when exactly three
// are equal, -2 when all four are.
int ImprovementStalled(double a, double b, double c, double d);

// Progress figure of the swarm searches: the misfit that corresponds to a
// fitness (1 / fitness; infinite for a fitness of 0 or below).
double MisfitOfFitness(double fitness);

} // namespace tavix
