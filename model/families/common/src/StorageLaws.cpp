#include "tavix/families/common/StorageLaws.h"

#include "tavix/families/common/KernelChecks.h"

#include <cmath>

namespace tavix::families {

namespace {

// s > 0 and CD >= 0, both finite.
TKernelResult CheckLaplaceAndStorage(double s, double cd) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    return CheckStorageAndSkin(cd, 0.0);
}

} // namespace

TKernelResult ChangingStorageMultiplier(TStorageKind kind, double cphi, double alpha, double cd,
                                        double s) {
    if (const TKernelResult check = CheckLaplaceAndStorage(s, cd); !check) {
        return check;
    }
    if (!std::isfinite(cphi)) {
        return OutOfRange("changing-storage amplitude CphiD not a finite number");
    }
    if (!IsNonNegative(alpha)) {
        return OutOfRange("changing-storage time alphaD negative or not a finite number");
    }
    const TStorageStep step = MultiplierStep(kind, cphi, alpha, cd);
    return FiniteOrNoValue(FairHegemanFactor(kind, s, step.A, step.Tau));
}

TKernelResult StorageFactor(const TStorageLaw& law, double s, double cd) {
    switch (law.Law) {
    case TStorageLawKind::Constant:
        return KernelValue(1.0);
    case TStorageLawKind::EarlyLate:
        return EarlyLateStorageFactor(law.Kind, s, cd, law.Second, law.First);
    case TStorageLawKind::Multiplier:
        return ChangingStorageMultiplier(law.Kind, law.First, law.Second, cd, s);
    }
    return OutOfRange("storage law not constant, early/late or multiplier");
}

TKernelResult ApplyStorageLaw(const TStorageLaw& law, double s, double cd, double p) {
    const TKernelResult factor = StorageFactor(law, s, cd);
    if (!factor) {
        return factor;
    }
    return FiniteOrNoValue(factor.Value * p);
}

TKernelResult StorageSkinClosure(double s, double p, double cd, double skin) {
    if (!std::isfinite(skin)) {
        return OutOfRange("skin not a finite number");
    }
    return StorageClosure(s, p + skin / s, cd);
}

TKernelResult LeakyStorage(double s, double p, double added, double tau) {
    if (!(added >= 0.0) || !(tau >= 0.0)) {
        return OutOfRange("the leaky storage L or its time tau below 0");
    }
    if (added == 0.0) {
        return KernelValue(p);
    }
    return StorageClosure(s, p, added / (s * added * tau + 1.0));
}

TKernelResult ScaledTimeStorageClosure(double sigma, double p, double cd) {
    if (const TKernelResult check = CheckLaplaceVariable(sigma); !check) {
        return check;
    }
    if (!IsPositive(cd)) {
        return OutOfRange("wellbore storage CD not a positive number");
    }
    return FiniteOrNoValue(p / (cd + sigma * sigma * p));
}

TKernelResult StorageClosureWithLinearTerm(double s, double p, double cd, double m,
                                           TLinearTermPlacement placement) {
    if (!std::isfinite(m)) {
        return OutOfRange("linear-time rate M not a finite number");
    }
    const double term = m / (s * s);
    if (placement == TLinearTermPlacement::InsideStorage) {
        return StorageClosure(s, p + term, cd);
    }
    const TKernelResult closed = StorageClosure(s, p, cd);
    return closed ? FiniteOrNoValue(closed.Value + term) : closed;
}

double DimensionlessStorageTime(double hours, double timeFactor) {
    return timeFactor * hours;
}

} // namespace tavix::families
