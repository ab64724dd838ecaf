#include "tavix/analyses/SlugAnalysis.h"

#include "tavix/core/Derivative.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/TavixFile.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

double At(const TaryDouble& a, int i) {
    const auto k = static_cast<size_t>(i);
    return i >= 0 && k < a.size() ? a[k] : NoValue;
}

// Points of the period that the arrays hold.
int Points(const TaryDouble& P, const TaryDouble& DT, int n) {
    const int held = static_cast<int>(std::min(P.size(), DT.size())) - 1;
    return std::max(0, std::min(n, held));
}

TSlugPlot Sized(int count) {
    TSlugPlot plot;
    plot.Count = std::max(count, 0);
    plot.X.assign(static_cast<size_t>(plot.Count) + 1, 0.0);
    plot.Y.assign(plot.X.size(), 0.0);
    return plot;
}

double PositiveOrNone(double x) {
    return std::isfinite(x) && x > 0 ? x : NoValue;
}

int Decimals(const char* code) {
    try {
        return ReadParamSymbol(code).Decimals;
    } catch (const std::exception&) {
        return 4;
    }
}

std::string Number(int decimals, double x) {
    return std::isfinite(x) ? FormatNumber(decimals, x) : std::string("—");
}

} // namespace

TSlugParamCheck CheckSlugParams(double p0, double pi, double pMin, double pMax) {
    TSlugParamCheck c;
    if (!(p0 != 0) || !std::isfinite(p0)) {
        c.MessageKey = "message175";
        c.InitialPressureEdit = true;
    } else if (p0 > pMin) {
        c.MessageKey = "message176";
        c.Limit = pMin;
        c.InitialPressureEdit = true;
    } else if (!(pi != 0) || !std::isfinite(pi)) {
        c.MessageKey = "message178";
    } else if (pi <= pMax) {
        c.MessageKey = "message179";
        c.Limit = pMax;
    }
    return c;
}

TaryDouble CumulativePressureIntegral(const TaryDouble& P, const TaryDouble& DT, int n, double p0) {
    n = Points(P, DT, n);
    TaryDouble F(static_cast<size_t>(n) + 1, 0.0);
    double p = p0, t = 0;
    for (int i = 1; i <= n; ++i) {
        const double pi = At(P, i), ti = At(DT, i);
        F[static_cast<size_t>(i)] = F[static_cast<size_t>(i) - 1] + 0.5 * (pi + p) * (ti - t);
        p = pi;
        t = ti;
    }
    return F;
}

TSlugPlot SlugYXPlot(const TaryDouble& P, const TaryDouble& DT, int n, double p0) {
    n = Points(P, DT, n);
    TaryDouble D;
    WindowDerivative(n, DT, P, D);
    const TaryDouble F = CumulativePressureIntegral(P, DT, n, p0);
    TSlugPlot plot = Sized(n);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<size_t>(i);
        const double t = DT[k], p = P[k], a = 1 / (p - p0), d = At(D, i);
        plot.X[k] = (a - a * a * d * t) * t;
        plot.Y[k] = (p * a - a * a * d * F[k]) * t;
    }
    return plot;
}

TSlugPlot SlugIntegralPlot(const TaryDouble& P, const TaryDouble& DT, int n, double p0, double pi) {
    n = Points(P, DT, n);
    const TaryDouble F = CumulativePressureIntegral(P, DT, n, p0);
    TSlugPlot plot = Sized(n);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<size_t>(i);
        plot.X[k] = std::log10(DT[k]);
        plot.Y[k] = (pi * DT[k] - F[k]) / (P[k] - p0);
    }
    return plot;
}

TSlugPlot SlugSuperpositionPlot(const TaryDouble& P, const TaryDouble& DT, int n, double p0,
                                double pi) {
    n = Points(P, DT, n);
    const TaryDouble F = CumulativePressureIntegral(P, DT, n, p0);
    TSlugPlot plot = Sized(n - 1);
    // The volume that has flowed into the well by point j is 24 C (P[j] - p0); it
    // changes by P[j+1] - P[j] from time DT[j] on (from p0 at time 0 first).
    for (int i = 1; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        const double t = DT[k + 1], d = P[k + 1] - p0;
        double x = 0;
        for (int j = 0; j <= i; ++j) {
            const double before = j == 0 ? p0 : P[static_cast<size_t>(j)];
            const double since = j == 0 ? 0.0 : DT[static_cast<size_t>(j)];
            x += (P[static_cast<size_t>(j) + 1] - before) * std::log10(t - since);
        }
        plot.X[k] = x / d;
        plot.Y[k] = (pi * t - F[k + 1]) / d;
    }
    return plot;
}

TSlugPlot SlugInverseTimePlot(const TaryDouble& P, const TaryDouble& DT, int n) {
    n = Points(P, DT, n);
    TSlugPlot plot = Sized(n);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<size_t>(i);
        plot.X[k] = 1 / DT[k];
        plot.Y[k] = P[k];
    }
    return plot;
}

TSlugPlot SlugPlot(int plot, const TaryDouble& P, const TaryDouble& DT, int n, double p0,
                   double pi) {
    switch (plot) {
    case 1:
        return SlugYXPlot(P, DT, n, p0);
    case 2:
        return SlugIntegralPlot(P, DT, n, p0, pi);
    case 3:
        return SlugSuperpositionPlot(P, DT, n, p0, pi);
    case 4:
        return SlugInverseTimePlot(P, DT, n);
    default:
        return {};
    }
}

TSlugResults SlugLineResults(int plot, double slope, double intercept, double storage,
                             const TSlugWell& well, double p0, double pi, const TaryDouble& P,
                             const TaryDouble& DT, int n, double xLeft) {
    TSlugResults r;
    r.Storage = storage;
    r.Pressure = pi;
    r.Skin = NoValue;
    const double h = well.Thickness, mu = well.Viscosity;
    const auto R = [&](double k) {
        return std::log10(
            k / (well.WellRadius * well.WellRadius * (well.Porosity * mu * well.Compressibility)));
    };
    switch (plot) {
    case 1: {
        r.Pressure = slope;
        r.Permeability = PositiveOrNone(0.0221 * storage * mu / (std::fabs(intercept) * h));
        const TSlugPlot yx = SlugYXPlot(P, DT, n, p0);
        if (yx.Count < 1)
            break;
        int at = yx.Count;
        for (int i = 1; i <= yx.Count; ++i) {
            if (yx.X[static_cast<size_t>(i)] > xLeft) {
                at = i;
                break;
            }
        }
        const TaryDouble F = CumulativePressureIntegral(P, DT, n, p0);
        const auto k = static_cast<size_t>(at);
        // V is I / (p - p0) at that point.
        const double v =
            yx.Y[k] - (P[k] - r.Pressure) * DT[k] / (P[k] - p0) - yx.X[k] * F[k] / DT[k];
        r.Skin = 1.1515 * (-0.4343 * v / intercept - std::log10(DT[k]) - R(r.Permeability) - 0.908);
        break;
    }
    case 2:
    case 3:
        r.Permeability = PositiveOrNone(0.05088 * storage * mu / (std::fabs(slope) * h));
        r.Skin = 1.1515 * (intercept / slope - R(r.Permeability) - 0.908);
        break;
    case 4:
        r.Pressure = intercept;
        r.Permeability =
            PositiveOrNone(0.0221 * storage * mu * (intercept - p0) / (std::fabs(slope) * h));
        break;
    default:
        r.Permeability = NoValue;
        break;
    }
    if (!std::isfinite(r.Skin))
        r.Skin = NoValue;
    return r;
}

std::string SlugNote(int plot, const TSlugResults& r, const TSlugNoteUnits& units) {
    // A value in a unit record's unit, or as the metric note writes it.
    const auto value = [](const std::optional<TParamUnitRecord>& unit, double internal,
                          int decimals, double metricFactor, const char* metricLabel) {
        if (!unit || !std::isfinite(internal))
            return Number(decimals, internal * metricFactor) + "  " + metricLabel;
        return ShownText(*unit, internal, decimals, false) + "  " + unit->UnitLabel;
    };
    std::string text = "C: " + value(units.Storage, r.Storage, 4, 1, "m^3/MPa") + "\n";
    text += "K: " + value(units.Permeability, r.Permeability, Decimals("17.3"), 1000, "mD") + "\n";
    if (plot >= 1 && plot <= 3)
        text += "S: " + Number(Decimals("17.2"), r.Skin) + "\n";
    text += "pi: " + value(units.Pressure, r.Pressure, 4, 1, "MPa");
    return text;
}

namespace {

constexpr const char* PlotCode = "71.3";
constexpr const char* SlopeCode = "37.7";
constexpr const char* InterceptCode = "37.8";

} // namespace

std::vector<std::pair<std::string, double>> SlugLineValues(const TSlugLine& line) {
    const TSlugResults& r = line.Results;
    return {{"17.1", r.Storage},
            {"17.3", r.Permeability},
            {"17.2", r.Skin},
            {"17.20", r.Pressure},
            {PlotCode, double(line.Plot)},
            {SlopeCode, line.Slope},
            {InterceptCode, line.Intercept}};
}

std::optional<TSlugLine> StoredSlugLine(TAbstractTavixFile& file) {
    const auto stored = [&file](const char* code) {
        TResultParamRecord r;
        r.Id = "99999";
        return file.ReadResultParam(code, 0, 0, SlugLineMethodId, r) && r.Id != "99999"
                   ? r.ParamResult
                   : NoValue;
    };
    TSlugLine line;
    const double plot = stored(PlotCode);
    if (!(plot >= 1 && plot <= 4))
        return std::nullopt;
    line.Plot = static_cast<int>(std::lround(plot));
    line.Slope = stored(SlopeCode);
    line.Intercept = stored(InterceptCode);
    line.Results = {stored("17.1"), stored("17.3"), line.Plot == 4 ? NoValue : stored("17.2"),
                    stored("17.20")};
    if (!(line.Results.Storage > 0))
        return std::nullopt;
    return line;
}

} // namespace tavix
