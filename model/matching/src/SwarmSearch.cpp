/*
 * Two population searches look for the point of greatest fitness inside a box, next to the
 * random-draw helpers they share. Each starts from uniform random points and then improves them in
 * iterations, with trial points put back into the box before they are evaluated. Evaluations go
 * through one tracker per run, which asks the counter for permission first and keeps the best
 * point, so a refused evaluation unwinds at once with that best. An optional callback may announce
 * before an iteration that the fitness function changed; stored fitness is then recomputed before
 * it is compared again. Results depend on the exact order of random draws.
 */
#include "tavix/matching/SwarmSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tavix {

namespace {

constexpr double MinusInfinity = -std::numeric_limits<double>::infinity();

// A fitness that is not a number ranks below every other one.
double Ranked(double fitness) {
    // Without this, NaN would compare false with everything and break the strict ordering that
    // std::stable_sort requires.
    return std::isnan(fitness) ? MinusInfinity : fitness;
}

// The out-of-box rule: a coordinate outside its interval becomes a uniform
// random value inside it.
void KeepInBox(const TSearchBox& box, std::vector<double>& x, std::mt19937_64& random) {
    for (std::size_t d = 0; d < x.size(); ++d) {
        // NaN fails both range comparisons, so it needs its own test to be replaced. A value
        // exactly on a bound stays.
        if (x[d] > box.Upper[d] || x[d] < box.Lower[d] || std::isnan(x[d])) {
            x[d] = box.Lower[d] + UniformUnit(random) * (box.Upper[d] - box.Lower[d]);
        }
    }
}

std::vector<double> RandomPoint(const TSearchBox& box, std::mt19937_64& random) {
    std::vector<double> x(box.Dimensions());
    for (std::size_t d = 0; d < x.size(); ++d) {
        x[d] = box.Lower[d] + UniformUnit(random) * (box.Upper[d] - box.Lower[d]);
    }
    return x;
}

// Evaluates through the counter and remembers the best point seen, which a
// stopped run returns.
class TTracker {
public:
    // Only references are kept, so the fitness function and the counter must outlive the tracker.
    TTracker(const TFitnessFunc& fitness, TEvaluationCounter& counter)
        : Fitness_(fitness), Counter_(counter) {}

    // False when the run is to end before this evaluation.
    bool Evaluate(const std::vector<double>& x, double& fitness) {
        // Permission comes before the fitness call, so a refused evaluation costs nothing and
        // leaves the caller's fitness variable as it was.
        if (!Counter_.Next()) {
            return false;
        }
        fitness = Ranked(Fitness_(x));
        // The empty test lets the first point in even when it ranks at minus infinity, which is
        // not greater than the initial BestFitness_. Later ties keep the earlier point.
        if (Best_.empty() || fitness > BestFitness_) {
            Best_ = x;
            BestFitness_ = fitness;
        }
        // The counter is told the best misfit so far, not the one of this evaluation; it is
        // infinite until a positive fitness has been seen.
        Counter_.Done(MisfitOfFitness(BestFitness_));
        return true;
    }

    // The fitness function changed: the best so far no longer ranks.
    void Restart() {
        Best_.clear();
        BestFitness_ = MinusInfinity;
    }

    // If the run ended before its first evaluation, Best is empty and BestFitness is minus
    // infinity.
    TSearchOutcome Ended(int iterations) const {
        TSearchOutcome out;
        out.Best = Best_;
        out.BestFitness = BestFitness_;
        out.Iterations = iterations;
        out.End = Counter_.EndReason();
        return out;
    }

private:
    const TFitnessFunc& Fitness_;
    TEvaluationCounter& Counter_;
    std::vector<double> Best_;
    double BestFitness_ = MinusInfinity;
};

// Particle numbers in ascending order of fitness (ties in particle order); the
// last is the best.
std::vector<int> SortedByFitness(const std::vector<double>& fitness) {
    // Fitness 5, 1, 3 gives the order 1, 2, 0. Among equal best values the highest particle number
    // comes last, so back() picks that one, whereas IndexOfLargest picks the lowest.
    std::vector<int> order(fitness.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&fitness](int a, int b) {
        return fitness[static_cast<std::size_t>(a)] < fitness[static_cast<std::size_t>(b)];
    });
    return order;
}

} // namespace

double UniformUnit(std::mt19937_64& random) {
    // The upper 53 of the 64 bits fill a double's precision exactly, so the result lies in [0, 1)
    // and never rounds up to 1.
    return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

int UniformIndex(std::mt19937_64& random, int count) {
    // This path draws nothing, so the generator's state does not advance.
    if (count <= 1) {
        return 0;
    }
    const auto range = static_cast<std::uint64_t>(count);
    // The limit is a multiple of range, and draws at or above it are rejected so that each
    // remainder is equally likely. For range 10 the largest 64-bit value ends in 5, so the limit
    // ends in 0 and the six highest values are drawn again.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % range;
    std::uint64_t draw = random();
    while (draw >= limit) {
        draw = random();
    }
    return static_cast<int>(draw % range);
}

int IndexOfLargest(std::span<const double> values) {
    // An empty span also yields 0, so a caller that indexes with the result must pass at least one
    // value. Ties keep the lowest index.
    int best = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (Ranked(values[i]) > Ranked(values[static_cast<std::size_t>(best)])) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<int> RandomDistinctIndexes(std::mt19937_64& random, int range, int count) {
    std::vector<int> drawn;
    drawn.reserve(static_cast<std::size_t>(count));
    // Stopping at range as well as count keeps the redraw loop below from running forever once
    // every index is taken. The result then holds fewer than count indexes.
    for (int i = 0; i < count && i < range; ++i) {
        int k = UniformIndex(random, range);
        while (std::find(drawn.begin(), drawn.end(), k) != drawn.end()) {
            k = UniformIndex(random, range);
        }
        drawn.push_back(k);
    }
    return drawn;
}

int ImprovementStalled(double a, double b, double c, double d) {
    // Counts equal pairs among the four values, compared exactly. Four distinct values give 4, one
    // pair 3, two pairs 2, three equal values 4 - 3 = 1, and four equal values 4 - 6 = -2. The
    // result 1 therefore means exactly three equal.
    const double v[4] = {a, b, c, d};
    int equal = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            equal += v[i] == v[j] ? 1 : 0;
        }
    }
    return 4 - equal;
}

double MisfitOfFitness(double fitness) {
    // A fitness of 4 is a misfit of 0.25. Zero, negative and NaN fitness fail the comparison and
    // count as an infinite misfit.
    return fitness > 0 ? 1.0 / fitness : std::numeric_limits<double>::infinity();
}

TSearchOutcome ParticleSwarmSearch(const TSearchBox& box, const TFitnessFunc& fitnessOf,
                                   std::mt19937_64& random, TEvaluationCounter& counter) {
    return ParticleSwarmSearch(box, fitnessOf, random, counter, {});
}

TSearchOutcome WideSearch(const TSearchBox& box, const TFitnessFunc& fitnessOf,
                          std::mt19937_64& random, TEvaluationCounter& counter) {
    return WideSearch(box, fitnessOf, random, counter, {});
}

TSearchOutcome ParticleSwarmSearch(const TSearchBox& box, const TFitnessFunc& fitnessOf,
                                   std::mt19937_64& random, TEvaluationCounter& counter,
                                   const TFitnessChanged& changed) {
    constexpr int K = 30;
    constexpr int Iterations = ParticleSwarmIterations;
    constexpr double c1 = 2.0;
    constexpr double c2 = 2.0;
    // With K = 30 the sizes come to 15, 6 and 9. The index tests in the loop below then give
    // particles 0 to 9 the first velocity rule, 10 to 15 the second and 16 to 29 the third.
    const int groupA = static_cast<int>(std::lround(K / 2.0));
    const int groupB = static_cast<int>(std::lround(K / 5.0));
    const int groupC = K - groupA - groupB;
    const std::size_t N = box.Dimensions();
    TTracker tracker(fitnessOf, counter);

    // X holds positions, V velocities, P the point each particle kept in its latest step, and F
    // the fitness of that point.
    std::vector<std::vector<double>> X(K), V(K), P(K);
    std::vector<double> F(K);
    for (int i = 0; i < K; ++i) {
        auto& x = X[static_cast<std::size_t>(i)];
        auto& v = V[static_cast<std::size_t>(i)];
        x.resize(N);
        v.resize(N);
        for (std::size_t d = 0; d < N; ++d) {
            x[d] = box.Lower[d] + UniformUnit(random) * (box.Upper[d] - box.Lower[d]);
            // Initial velocities lie in [0, 1) whatever the width of the coordinate's interval.
            v[d] = UniformUnit(random);
        }
        P[static_cast<std::size_t>(i)] = x;
        if (!tracker.Evaluate(x, F[static_cast<std::size_t>(i)])) {
            return tracker.Ended(0);
        }
    }
    auto best = static_cast<std::size_t>(SortedByFitness(F).back());
    std::vector<double> G = P[best];
    double bestFitness = F[best];
    std::vector<double> Y(N);
    for (int iteration = 0; iteration < Iterations; ++iteration) {
        // The second argument is always false because this search has no stall test and runs its
        // full number of iterations.
        if (changed && changed(iteration, false)) {
            // G and bestFitness still stem from the old function here. Particle 0 evaluates G anew
            // in the loop, and bestFitness is overwritten from F before anything is compared with
            // it.
            tracker.Restart(); // every position is evaluated again below
        }
        for (int i = 0; i < K; ++i) {
            const auto s = static_cast<std::size_t>(i);
            auto& x = X[s];
            auto& v = V[s];
            // This inertia depends on the particle's number, not on the iteration. It is used from
            // particle 16, where it is 0.9 - 0.5 * 14 / 30 = 0.667, up to particle 29, where it is
            // 0.883.
            const double w3 = 0.9 - (0.9 - 0.4) * (K - i) / K;
            for (std::size_t d = 0; d < N; ++d) {
                // Both numbers are drawn even for the group that uses only r2; skipping one would
                // shift the later draws of a seeded run.
                const double r1 = UniformUnit(random);
                const double r2 = UniformUnit(random);
                if (i <= groupC) {
                    v[d] = r1 * c1 * (P[s][d] - x[d]) + 0.6 * v[d] + r2 * c2 * (G[d] - x[d]);
                } else if (i <= groupC + groupB) {
                    v[d] = r2 * c2 * (G[d] - x[d]) + 0.3 * v[d];
                } else {
                    v[d] = r1 * c1 * (P[s][d] - x[d]) + w3 * v[d] + r2 * c2 * (G[d] - x[d]);
                }
                Y[d] = x[d] + v[d];
            }
            KeepInBox(box, Y, random);
            // Particle 0 tries the global best itself, which brings a mutated G back into the
            // swarm. The replacement comes after KeepInBox, so that call's draws are still made.
            if (i == 0) {
                Y = G;
            }
            double fx = 0;
            double fy = 0;
            // Two evaluations per particle and one for the mutation make 61 per iteration. If the
            // first is refused, the second is not asked for.
            if (!tracker.Evaluate(x, fx) || !tracker.Evaluate(Y, fy)) {
                return tracker.Ended(iteration);
            }
            // On a tie the particle stays where it is. Its velocity keeps the new value either
            // way.
            if (fx >= fy) {
                P[s] = x;
                F[s] = fx;
            } else {
                P[s] = Y;
                x = Y;
                F[s] = fy;
            }
        }
        best = static_cast<std::size_t>(SortedByFitness(F).back());
        G = P[best];
        bestFitness = F[best];
        // Mutation of one coordinate of the global best (never the last one).
        const auto k =
            static_cast<std::size_t>(N > 1 ? UniformIndex(random, static_cast<int>(N) - 1) : 0);
        std::vector<double> M = G;
        // The mutated coordinate lands between 0 and twice its value: 5 with a draw of 0.3 becomes
        // 3. It cannot change sign, and a coordinate at 0 stays there.
        M[k] = UniformUnit(random) * 2.0 * G[k];
        // Unlike KeepInBox, this puts a value outside the interval on the nearer bound, and it
        // needs Lower to be no greater than Upper.
        M[k] = std::clamp(M[k], box.Lower[k], box.Upper[k]);
        double fm = 0;
        if (!tracker.Evaluate(M, fm)) {
            return tracker.Ended(iteration);
        }
        if (fm > bestFitness) {
            // Only G takes the improvement; P and F are untouched, so it reaches the particles
            // through the next iteration's velocities and particle 0.
            G[k] = M[k];
            bestFitness = fm;
        }
        // F is not recomputed for this altered point, but the last particle's next step overwrites
        // both before F is sorted again.
        P[static_cast<std::size_t>(K - 1)][0] = G[0];
    }
    TSearchOutcome out;
    out.Best = G;
    out.BestFitness = bestFitness;
    out.Iterations = Iterations;
    out.End = TFitEnd::Finished;
    return out;
}

namespace {

// The wide search's archive of samples and its swarm. The archive holds S
// samples and their fitness; Y is the best one's index and G its point; the
// swarm has M members, each with its velocity in V.
struct TWideArchive {
    // Y and G must describe the same sample. Code that writes Sample or Fit has to call TakeBest
    // afterwards or update all of them together, as LocalMoves does.
    static constexpr int S = 40;
    static constexpr int M = S / 2;
    std::vector<std::vector<double>> Sample;
    std::vector<double> Fit;
    std::size_t Y = 0;
    std::vector<double> G;
    std::vector<std::vector<double>> V;
    std::vector<double> Trial;

    void TakeBest() {
        Y = static_cast<std::size_t>(IndexOfLargest(Fit));
        G = Sample[Y];
    }
};

// Setup: S random samples, renumbered in ascending order of fitness, and the
// swarm's random velocities. False when the run ended during it.
bool FillArchive(const TSearchBox& box, std::mt19937_64& random, TTracker& tracker,
                 TWideArchive& w) {
    constexpr int S = TWideArchive::S;
    const std::size_t N = box.Dimensions();
    std::vector<std::vector<double>> sample(S);
    std::vector<double> fit(S);
    // The samples are collected in local arrays, so w is still untouched when the run ends here.
    for (int k = 0; k < S; ++k) {
        sample[static_cast<std::size_t>(k)] = RandomPoint(box, random);
        if (!tracker.Evaluate(sample[static_cast<std::size_t>(k)],
                              fit[static_cast<std::size_t>(k)])) {
            return false;
        }
    }
    const std::vector<int> order = SortedByFitness(fit);
    w.Sample.assign(S, {});
    w.Fit.assign(S, 0.0);
    for (int k = 0; k < S; ++k) {
        w.Sample[static_cast<std::size_t>(k)] =
            sample[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
        w.Fit[static_cast<std::size_t>(k)] =
            fit[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
    }
    // After sorting, the last sample is the best. The ascending order holds only at setup, as
    // later phases replace samples in place.
    w.Y = static_cast<std::size_t>(S - 1);
    w.G = w.Sample[w.Y];
    w.V.assign(TWideArchive::M, std::vector<double>(N));
    for (auto& v : w.V) {
        for (double& e : v) {
            e = UniformUnit(random);
        }
    }
    w.Trial.assign(N, 0.0);
    return true;
}

// The swarm phase: each member steps from the sample it drew, and a step that
// improves on the sample replaces it.
bool SwarmPhase(const TSearchBox& box, std::mt19937_64& random, TTracker& tracker,
                TWideArchive& w) {
    constexpr int S = TWideArchive::S;
    constexpr int M = TWideArchive::M;
    constexpr double inertia = 0.64;
    const std::size_t N = box.Dimensions();
    // The indexes must be distinct: two members on one sample would overwrite each other's result
    // in the write-back loop.
    const std::vector<int> drawn = RandomDistinctIndexes(random, S, M);
    std::vector<std::vector<double>> personal(M);
    std::vector<double> personalFit(M);
    for (int k = 0; k < M; ++k) {
        const auto a = static_cast<std::size_t>(drawn[static_cast<std::size_t>(k)]);
        personal[static_cast<std::size_t>(k)] = w.Sample[a];
        personalFit[static_cast<std::size_t>(k)] = w.Fit[a];
    }
    std::vector<double>& trial = w.Trial;
    for (int k = 0; k < M; ++k) {
        const auto s = static_cast<std::size_t>(k);
        // This reference stays valid and unchanged through the loop because the archive is written
        // only after all members have stepped.
        const std::vector<double>& x = w.Sample[static_cast<std::size_t>(drawn[s])];
        for (std::size_t d = 0; d < N; ++d) {
            const double r1 = UniformUnit(random);
            const double r2 = UniformUnit(random);
            // The velocity belongs to member k, while the sample it moves is drawn anew in each
            // iteration. At this point personal still equals x, so inertia and the pull to G make
            // the step: with x = 3, G = 5, velocity 1 and r2 = 0.5 the new velocity is 0.64 + 2 =
            // 2.64 and the trial 5.64.
            w.V[s][d] = 2.0 * r1 * (personal[s][d] - x[d]) + inertia * w.V[s][d] +
                        2.0 * r2 * (w.G[d] - x[d]);
            trial[d] = x[d] + w.V[s][d];
        }
        KeepInBox(box, trial, random);
        double f = 0;
        if (!tracker.Evaluate(trial, f)) {
            // Improvements not yet written back are dropped from the archive here, but the tracker
            // has already recorded the best of them.
            return false;
        }
        if (f > personalFit[s]) {
            personal[s] = trial;
            personalFit[s] = f;
        }
    }
    for (int k = 0; k < M; ++k) {
        const auto a = static_cast<std::size_t>(drawn[static_cast<std::size_t>(k)]);
        w.Sample[a] = personal[static_cast<std::size_t>(k)];
        w.Fit[a] = personalFit[static_cast<std::size_t>(k)];
    }
    return true;
}

// The differential phase: each sample against a trial from three others, or a
// restart with probability p; the best sample is never restarted.
bool DifferentialPhase(const TSearchBox& box, std::mt19937_64& random, TTracker& tracker, double p,
                       TWideArchive& w) {
    constexpr int S = TWideArchive::S;
    constexpr double weight = 0.64;
    const std::size_t N = box.Dimensions();
    std::vector<double>& trial = w.Trial;
    for (int k = 0; k < S; ++k) {
        const auto s = static_cast<std::size_t>(k);
        // The three are distinct from each other but may include sample k itself.
        const std::vector<int> a = RandomDistinctIndexes(random, S, 3);
        const double r = UniformUnit(random);
        // With p = 0.01 about one sample in a hundred gets a random point. w.Y is not updated
        // within this phase, so the protected sample is the one that was best when it began.
        if (r > p || s == w.Y) {
            const auto& a1 = w.Sample[static_cast<std::size_t>(a[0])];
            const auto& a2 = w.Sample[static_cast<std::size_t>(a[1])];
            const auto& a3 = w.Sample[static_cast<std::size_t>(a[2])];
            for (std::size_t d = 0; d < N; ++d) {
                // With a1 = 4, a2 = 2 and a3 = 1 the trial is 2 + 0.64 * 3 = 3.92.
                trial[d] = a2[d] + weight * (a1[d] - a3[d]);
            }
        } else {
            trial = RandomPoint(box, random);
        }
        KeepInBox(box, trial, random);
        double f = 0;
        if (!tracker.Evaluate(trial, f)) {
            return false;
        }
        // A random restart point must also beat the sample to replace it. The replacement is
        // immediate, so later samples in this phase may build on it.
        if (f > w.Fit[s]) {
            w.Sample[s] = trial;
            w.Fit[s] = f;
        }
    }
    return true;
}

// Local moves around the best sample along one coordinate; an improvement
// moves the sample.
bool LocalMoves(const TSearchBox& box, std::mt19937_64& random, TTracker& tracker,
                TWideArchive& w) {
    constexpr int localTries = 5;
    const std::size_t N = box.Dimensions();
    std::vector<double>& trial = w.Trial;
    for (int t = 0; t < localTries; ++t) {
        // Each try starts from the current best, including any gain from the previous try.
        trial = w.G;
        const auto d = static_cast<std::size_t>(UniformIndex(random, static_cast<int>(N)));
        double delta = UniformUnit(random);
        if (UniformUnit(random) < 0.5) {
            delta = -delta;
        }
        // The move is less than 2 either way in the coordinate's own units, not scaled to its
        // interval. If it leaves the box, KeepInBox draws a value from the whole interval instead.
        trial[d] = w.G[d] + 2.0 * UniformUnit(random) * delta;
        KeepInBox(box, trial, random);
        double f = 0;
        if (!tracker.Evaluate(trial, f)) {
            return false;
        }
        if (f > w.Fit[w.Y]) {
            // All three change together, so the archive's best stays consistent without another
            // TakeBest.
            w.G = trial;
            w.Sample[w.Y] = trial;
            w.Fit[w.Y] = f;
        }
    }
    return true;
}

// The restart probability: it rises for one iteration when exactly three of
// the last four best values are equal.
double RestartProbability(const std::vector<double>& history, std::mt19937_64& random) {
    const std::size_t h = history.size();
    // Four values are compared but five are required, so the first four iterations leave the
    // probability at 0.01.
    if (h >= 5 &&
        ImprovementStalled(history[h - 4], history[h - 3], history[h - 2], history[h - 1]) == 1) {
        const double r1 = UniformUnit(random);
        const double r2 = UniformUnit(random);
        // A product of two uniform draws averages 0.25. Bests of 3, 5, 5, 5 lead here; one more 5
        // makes four equal values, and the probability falls back to 0.01.
        return r1 * r2;
    }
    return 0.01;
}

} // namespace

// Setup (the archive), then each iteration: the swarm phase, the differential
// phase and the local moves, the best sample taken after each, and the restart
// probability of the next iteration.
TSearchOutcome WideSearch(const TSearchBox& box, const TFitnessFunc& fitnessOf,
                          std::mt19937_64& random, TEvaluationCounter& counter,
                          const TFitnessChanged& changed) {
    constexpr int Iterations = WideSearchIterations;
    TTracker tracker(fitnessOf, counter);
    TWideArchive w;
    if (!FillArchive(box, random, tracker, w)) {
        return tracker.Ended(0);
    }
    double p = 0.01;
    std::vector<double> history;
    int moved = 0;                       // the last iteration whose best moved
    double movedFitness = MinusInfinity; // and the best's fitness then
    int iteration = 0;
    for (; iteration < Iterations; ++iteration) {
        // Counted from the last iteration whose best moved enough, or from the last change of the
        // fitness function.
        const bool stalled = iteration - moved >= WideSearchStallIterations;
        // The callback is told of a stall, so it can answer with a new fitness function and keep
        // the search going instead of letting it end.
        const bool change = changed && changed(iteration, stalled);
        if (stalled && !change) {
            break;
        }
        if (change) {
            // The archive on the new fitness function, its best sample too.
            tracker.Restart();
            moved = iteration;
            // Minus infinity makes the next comparison count as a move for any finite best, since
            // fitness values of the two functions are not comparable.
            movedFitness = MinusInfinity;
            for (int k = 0; k < TWideArchive::S; ++k) {
                if (!tracker.Evaluate(w.Sample[static_cast<std::size_t>(k)],
                                      w.Fit[static_cast<std::size_t>(k)])) {
                    return tracker.Ended(iteration);
                }
            }
            // The sample that was best under the old function need not be best under the new one.
            w.TakeBest();
        }
        if (!SwarmPhase(box, random, tracker, w)) {
            return tracker.Ended(iteration);
        }
        // The next phase protects the sample at w.Y, so the index must be current before it
        // starts; LocalMoves likewise relies on the second call for G.
        w.TakeBest();
        if (!DifferentialPhase(box, random, tracker, p, w)) {
            return tracker.Ended(iteration);
        }
        w.TakeBest();
        if (!LocalMoves(box, random, tracker, w)) {
            return tracker.Ended(iteration);
        }
        // Fitness is 1 / misfit: the best moved when its misfit fell by 1e-6
        // of itself or more since the last move.
        if (!(movedFitness >= w.Fit[w.Y] * (1 - 1e-6))) {
            moved = iteration;
            movedFitness = w.Fit[w.Y];
        }
        history.push_back(w.Fit[w.Y]);
        p = RestartProbability(history, random);
    }
    TSearchOutcome out;
    out.Best = w.G;
    out.BestFitness = w.Fit[w.Y];
    // A stall leaves the loop early, so this is the number of iterations completed; the end still
    // counts as Finished.
    out.Iterations = iteration;
    out.End = TFitEnd::Finished;
    return out;
}

} // namespace tavix
