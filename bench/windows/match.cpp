// The matching window's default fit ("自动拟合", TAutoMatchFrm) on the records
// of the synthetic matching suite (tools/matching/tests/suite), offscreen, as
// the main window opens it on a document of the case: the model chosen with
// its own defaults, the window's proposal of start values from the record
// made as it opens (the record's estimate, made once), Start pressed with
// nothing typed (the local fit from that estimate and the further starts it
// hands on), then the same with the wide search ticked in its place. For each
// case and fit, on stderr: the seconds of the window's opening (its estimate)
// and of the fit, the fit's evaluations (the search's and the intervals'),
// the estimate's evaluations (made once, as the window opens), whether it
// converged and the worst deviation from the truth over its limit
// (k and S 2 %, the rest 5 %, or the case's own); on stdout one line a case
//
//   window-<case>: R
//
// R = the wide search's seconds / the default fit's (above 1 the default is
// the faster), printed only when both fits reach the truth's limits.
//
//   bench_window_match CASE.json ...
//
// Run through bench/run-match.

#include "tavix/core/Folders.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/tools/MatchRequestDocument.h"
#include "tavix/ui/automatch/AutoMatchDialog.h"
#include "tavix/ui/automatch/AutoMatchForm.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace tavix;
using json = nlohmann::json;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct TWindowFit {
    double OpenSeconds = NAN; // the window's opening, its estimate in it
    double FitSeconds = NAN;
    long Evaluations = 0, IntervalEvaluations = 0, EstimateEvaluations = 0;
    bool Converged = false;
    double Worst = std::numeric_limits<double>::infinity(); // deviation over its limit
    std::string Problem;
};

// The worst deviation of the model's fitted values from the case's truth, each
// over its limit.
double Worst(const json& c, const TModel& model) {
    double worst = 0;
    for (const auto& [code, truth] : c["truth"].items()) {
        if (code == "pi") {
            continue;
        }
        double limit = code == "17.3" || code == "17.2" ? 0.02 : 0.05;
        if (c.contains("bounds") && c["bounds"].contains(code)) {
            limit = c["bounds"][code]["rel"].get<double>();
        }
        const TParam* p = model.Params.FindByCode(code);
        if (p == nullptr) {
            return std::numeric_limits<double>::infinity();
        }
        worst = std::max(worst, std::abs(p->Value / truth.get<double>() - 1) / limit);
    }
    return worst;
}

// The case's document in its own folder, the window opened on it and fitted
// with its default engine, or the wide search alone.
TWindowFit FitCase(const json& c, bool wide, const std::filesystem::path& folder) {
    TWindowFit out;
    const json& request = c["request"];
    TModelFactory factory;
    TDocumentSession session;
    session.CurrentState.CurrentUnitName = "StandUnit";
    session.CurrentState.CurrentLanguageName = "english";
    session.ModelFactory = [&factory](const std::string& code, const TModelCreation& m) {
        return factory.CreateModel(code, m);
    };
    try {
        WriteDemoDocument(session, folder / "case.tavix", MatchRequestDocumentSpec(request));
    } catch (const std::exception& error) {
        out.Problem = error.what();
        return out;
    }
    session.CurrentModel = factory.CreateModel(
        request["model"].get<std::string>(),
        {.Document = session.DataManager(), .Language = "english", .UnitSystem = "StandUnit"});
    if (!session.CurrentModel) {
        out.Problem = "no model " + request["model"].get<std::string>();
        return out;
    }
    const auto opened = std::chrono::steady_clock::now();
    std::unique_ptr<TAutoMatchFrm> form = CreateDocumentAutoMatchFrm({nullptr, &session});
    out.OpenSeconds = Seconds(opened);
    if (!form) {
        out.Problem = "no matching window";
        return out;
    }
    out.EstimateEvaluations = form->Presenter().EstimateEvaluations();
    if (wide) {
        form->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
        form->findChild<QCheckBox*>(QStringLiteral("chk2"))->setChecked(true);
    }
    const auto began = std::chrono::steady_clock::now();
    form->findChild<QPushButton*>(QStringLiteral("btnFitting"))->click();
    while (form->Presenter().State() != TAutoMatchState::Idle) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    out.FitSeconds = Seconds(began);
    const std::optional<TFitResult>& r = form->Presenter().LastResult();
    if (!r) {
        out.Problem = "the fit gave no answer";
        return out;
    }
    out.Evaluations = r->Evaluations;
    out.IntervalEvaluations = r->IntervalEvaluations;
    out.Converged = r->Converged();
    out.Worst = Worst(c, *session.CurrentModel);
    form.reset();
    session.Close();
    return out;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string pattern = (std::filesystem::temp_directory_path() / "tavix-match-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("bench_window_match: mkdtemp");
        return 2;
    }
    const std::filesystem::path home = pattern.c_str();
    ::setenv("TAVIX_HOME", (home / "home").c_str(), 1);
    ResetFolders();
    QApplication app(argc, argv);
    int status = 0;
    std::fprintf(stderr, "%-36s %-8s %7s %7s %6s %7s %4s %5s %6s\n", "case", "fit", "open s",
                 "fit s", "est ev", "evals", "+int", "conv", "worst");
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        const json c = json::parse(in, nullptr, false);
        if (!c.is_object() || !c.contains("request")) {
            std::fprintf(stderr, "%s: no suite case\n", argv[i]);
            status = 1;
            continue;
        }
        const std::string name = c.value("case", std::filesystem::path(argv[i]).stem().string());
        TWindowFit fits[2];
        for (int wide = 0; wide < 2; ++wide) {
            const std::filesystem::path folder = home / (name + (wide ? "-wide" : ""));
            std::filesystem::create_directories(folder);
            TWindowFit& f = fits[wide];
            f = FitCase(c, wide == 1, folder);
            if (!f.Problem.empty()) {
                std::fprintf(stderr, "%s: %s\n", name.c_str(), f.Problem.c_str());
                status = 1;
                continue;
            }
            std::fprintf(stderr, "%-36s %-8s %7.2f %7.2f %6ld %7ld %4ld %5s %6.2f\n", name.c_str(),
                         wide ? "wide" : "default", f.OpenSeconds, f.FitSeconds,
                         f.EstimateEvaluations, f.Evaluations, f.IntervalEvaluations,
                         f.Converged ? "yes" : "no", f.Worst);
        }
        if (fits[0].Worst <= 1 && fits[1].Worst <= 1) {
            std::printf("window-%s: %.2f\n", name.c_str(),
                        (fits[1].OpenSeconds + fits[1].FitSeconds) /
                            (fits[0].OpenSeconds + fits[0].FitSeconds));
            std::fflush(stdout);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}
