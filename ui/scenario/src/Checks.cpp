// The kinds of check a scenario makes, each one function, and their table.

#include "Checks.h"

#include "Reach.h"

#include "tavix/analyses/MicroInjection.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/CurveShift.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/PopupChartForm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <variant>

namespace tavix {

QString TCheckContext::Cannot(const QString& why) const {
    return QStringLiteral("the check \"%1\" cannot be evaluated: %2")
        .arg(QString::fromStdString(Check.value("check", std::string())), why);
}

namespace {

using json = nlohmann::json;

// "WHAT is GOT, N % from WANTED (allowed R %)" when got is not within rel of
// wanted; empty when it is.
QString Within(const QString& what, double got, double wanted, double rel, int decimals = 2) {
    const double off = std::abs(got - wanted) / std::abs(wanted);
    if (std::isfinite(got) && off <= rel) {
        return {};
    }
    return QStringLiteral("%1 is %2, %3 % from %4 (allowed %5 %)")
        .arg(what)
        .arg(got, 0, 'g', 6)
        .arg(100 * off, 0, 'f', decimals)
        .arg(wanted, 0, 'g', 6)
        .arg(100 * rel, 0, 'f', 1);
}

// A value the program found, within "rel" of the truth; one that is the truth
// to the last digits was never found from a gauge (whose noise moves every
// result): it was handed in, typed or computed from the truth, or left at a
// start no fit moved, and the check would hold its own answer.
QString FoundWithin(const QString& what, double got, double truth, double rel) {
    if (std::abs(got - truth) <= 1e-9 * std::abs(truth)) {
        return QStringLiteral("%1 is the truth %2 to the last digits: a value handed in, "
                              "not found")
            .arg(what)
            .arg(truth, 0, 'g', 12);
    }
    return Within(what, got, truth, rel);
}

// A shown window of the class (its class name or its property "WindowClass").
QWidget* ShownWindow(const QString& wanted) {
    for (QWidget* window : QApplication::allWidgets()) {
        if (window->isVisible() && (ShortClassName(window) == wanted ||
                                    window->property("WindowClass").toString() == wanted)) {
            return window;
        }
    }
    return nullptr;
}

// ---- What the screen shows

QString WindowOpen(const TCheckContext& c) {
    const QString wanted = QString::fromStdString(c.Check["class"].get<std::string>());
    const bool open = c.Check.value("open", true);
    const bool found = ShownWindow(wanted) != nullptr;
    if (found != open) {
        return QStringLiteral("the window %1 is %2").arg(wanted, found ? "open" : "not open");
    }
    return {};
}

// A help viewer shows that page ("PAGE" or "PAGE#SECTION": opened at that
// section), in the language's folder, and the page is there.
QString HelpShown(const TCheckContext& c) {
    const std::string page = c.Check["page"].get<std::string>();
    const auto file = HelpPageFile(ActiveProgramFolder(), page, c.Language);
    if (!file) {
        return QStringLiteral("the help page %1 is not installed")
            .arg(QString::fromStdString(page));
    }
    const std::string section(SplitHelpTopic(page).Section);
    QString shown;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* viewer = qobject_cast<THelpViewer*>(w); viewer && viewer->isVisible()) {
            if (viewer->Page() == *file && viewer->Section() == section) {
                return {};
            }
            shown =
                QString::fromStdString(viewer->Page().filename().string() +
                                       (viewer->Section().empty() ? "" : "#") + viewer->Section());
        }
    }
    return shown.isEmpty()
               ? QStringLiteral("no help viewer shows %1").arg(QString::fromStdString(page))
               : QStringLiteral("the help viewer shows %1, not %2")
                     .arg(shown, QString::fromStdString(page));
}

QString CommandEnabled(const TCheckContext& c) {
    const std::string name = c.Check["command"].get<std::string>();
    QObject* target = c.Run.FindStepTarget(QString::fromStdString(name));
    if (!target) {
        return c.Cannot(QStringLiteral("no command %1").arg(QString::fromStdString(name)));
    }
    auto* action = qobject_cast<QAction*>(target);
    const bool enabled = action ? action->isEnabled() : qobject_cast<QWidget*>(target)->isEnabled();
    if (enabled != c.Check.value("value", true)) {
        return QStringLiteral("the command %1 is %2")
            .arg(QString::fromStdString(name), enabled ? "enabled" : "disabled");
    }
    return {};
}

QString MessageShown(const TCheckContext& c) {
    QWidget* modal = QApplication::activeModalWidget();
    const QString shown = MessageBoxText(modal);
    if (!modal || shown.isEmpty()) {
        return QStringLiteral("no message box is open");
    }
    QString wanted = c.Check.contains("key")
                         ? ToQString(GetMessageText(c.Check["key"].get<std::string>(), c.Language))
                         : QString::fromStdString(c.Check["text"].get<std::string>());
    // A message with a value put in: its text up to the value.
    if (const qsizetype hole = wanted.indexOf(QLatin1Char('%')); hole >= 0) {
        wanted = wanted.left(hole);
    }
    if (wanted.isEmpty() || !shown.contains(wanted)) {
        return QStringLiteral("the message box shows \"%1\", not \"%2\"").arg(shown, wanted);
    }
    return {};
}

QString PlotPoints(const TCheckContext& c) {
    const QString name = QString::fromStdString(c.Check["plot"].get<std::string>());
    QCustomPlot* plot = PlotForUser(c.Run.Window(), name);
    if (!plot) {
        return c.Cannot(QStringLiteral("no plot %1").arg(name));
    }
    int points = 0;
    if (c.Check.contains("graph")) {
        const int index = c.Check["graph"].get<int>();
        if (index < 0 || index >= plot->graphCount()) {
            return c.Cannot(
                QStringLiteral("the plot %1 has %2 graphs").arg(name).arg(plot->graphCount()));
        }
        points = plot->graph(index)->dataCount();
    } else {
        for (int i = 0; i < plot->graphCount(); ++i) {
            if (plot->graph(i)->visible()) {
                points = std::max(points, plot->graph(i)->dataCount());
            }
        }
    }
    if (c.Check.contains("count") && points != c.Check["count"].get<int>()) {
        return QStringLiteral("the plot %1 holds %2 points, not %3")
            .arg(name)
            .arg(points)
            .arg(c.Check["count"].get<int>());
    }
    if (c.Check.contains("min") && points < c.Check["min"].get<int>()) {
        return QStringLiteral("the plot %1 holds %2 points, fewer than %3")
            .arg(name)
            .arg(points)
            .arg(c.Check["min"].get<int>());
    }
    return {};
}

// Every note shown on a plot on the screen is drawn whole inside its plot's axis rect.
QString NotesInside(const TCheckContext&) {
    QStringList outside;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* plot = qobject_cast<QCustomPlot*>(widget);
        if (!plot || !plot->isVisible()) {
            continue;
        }
        plot->replot(QCustomPlot::rpImmediateRefresh);
        const QRectF room = plot->axisRect() ? QRectF(plot->axisRect()->rect()) : QRectF();
        for (int i = 0; i < plot->itemCount(); ++i) {
            auto* note = dynamic_cast<TChartNote*>(plot->item(i));
            if (!note || !note->visible() || note->text().isEmpty()) {
                continue;
            }
            const QRectF box = note->Placement().Box;
            if (!room.contains(box)) {
                outside << QStringLiteral("\"%1\" of %2 (%3..%4 x %5..%6 in %7..%8 x %9..%10)")
                               .arg(QString(note->text())
                                        .replace(QLatin1Char('\n'), QLatin1String(" / ")),
                                    plot->objectName())
                               .arg(box.left())
                               .arg(box.right())
                               .arg(box.top())
                               .arg(box.bottom())
                               .arg(room.left())
                               .arg(room.right())
                               .arg(room.top())
                               .arg(room.bottom());
            }
        }
    }
    if (!outside.isEmpty()) {
        return QStringLiteral("a note leaves its plot: ") + outside.join(QStringLiteral("; "));
    }
    return {};
}

// A result an open window shows, from the property it keeps it in.
QString WindowValue(const TCheckContext& c) {
    const QString wanted = QString::fromStdString(c.Check["window"].get<std::string>());
    const std::string name = c.Check["name"].get<std::string>();
    QWidget* window = ShownWindow(wanted);
    if (!window) {
        return c.Cannot(QStringLiteral("no window %1 is open").arg(wanted));
    }
    const QVariant kept = window->property(name.c_str());
    if (!kept.isValid()) {
        return c.Cannot(
            QStringLiteral("the window %1 shows no %2").arg(wanted, QString::fromStdString(name)));
    }
    return Within(QStringLiteral("%1 of %2").arg(QString::fromStdString(name), wanted),
                  kept.toDouble(), c.Check["value"].get<double>(), c.Check["rel"].get<double>(), 3);
}

// Every number of the list an open window keeps in its property "name" lies
// from "from" to "to" (a profile inside the pressures it is bounded by); an
// empty list fails.
QString WindowRange(const TCheckContext& c) {
    const QString wanted = QString::fromStdString(c.Check["window"].get<std::string>());
    const QString name = QString::fromStdString(c.Check["name"].get<std::string>());
    QWidget* window = ShownWindow(wanted);
    if (!window) {
        return c.Cannot(QStringLiteral("no window %1 is open").arg(wanted));
    }
    const QVariantList list = window->property(name.toUtf8().constData()).toList();
    if (list.isEmpty()) {
        return QStringLiteral("the window %1 keeps no values under %2").arg(wanted, name);
    }
    const double from = c.Check["from"].get<double>();
    const double to = c.Check["to"].get<double>();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const double v = list[i].toDouble();
        if (!(v >= from && v <= to)) {
            return QStringLiteral("value %1 of %2 of %3 is %4, outside %5 to %6")
                .arg(i + 1)
                .arg(name, wanted)
                .arg(v, 0, 'g', 8)
                .arg(from, 0, 'g', 8)
                .arg(to, 0, 'g', 8);
        }
    }
    return {};
}

// The matching window's objective at its last fit (its property
// "Objective"), kept under "keep" or no higher than each objective kept under
// the names of "not-above".
QString FitObjective(const TCheckContext& c) {
    const QString wanted = QString::fromStdString(c.Check.value("window", "TAutoMatchFrm"));
    QWidget* window = ShownWindow(wanted);
    const double objective = window ? window->property("Objective").toDouble()
                                    : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(objective)) {
        return c.Cannot(QStringLiteral("no window %1 shows the objective of a fit").arg(wanted));
    }
    std::map<std::string, double>& kept = c.Run.KeptValues();
    const std::string keep = c.Check.value("keep", std::string());
    if (!keep.empty()) {
        kept[keep] = objective;
    }
    if (c.Check.contains("not-above")) {
        for (const std::string& name : c.Check["not-above"].get<std::vector<std::string>>()) {
            const auto other = kept.find(name);
            if (other == kept.end()) {
                return c.Cannot(QStringLiteral("no objective was kept as %1")
                                    .arg(QString::fromStdString(name)));
            }
            // Equal answers differ at the evaluations' roundoff.
            if (!(objective <= other->second * (1 + 1e-9))) {
                return QStringLiteral("the objective %1 is above the %2 kept as %3")
                    .arg(objective, 0, 'g', 10)
                    .arg(other->second, 0, 'g', 10)
                    .arg(QString::fromStdString(name));
            }
        }
    }
    return {};
}

// The matching window's fit against tools/match on the same record: the
// request of "path" (a match request, or a suite case holding one under
// "request") given the window's start and bounds as its cells show them and
// the further starts of its local fit (or, with "own-estimate", none of them:
// the tool then starts from its own estimate of the record), its engine,
// objective and seed (the window's property "FitStart"); the tool's answer
// must be the window's, each value within 1e-4 of it ("rel" another bound)
// and pi within 0.2 kPa (two runs of one engine on one input but for the
// cells' rounding and the gauge file's times, written to 1e-9 h), and
// converged.
QString ToolAgrees(const TCheckContext& c) {
    QWidget* window = ShownWindow(QStringLiteral("TAutoMatchFrm"));
    const QString text = window ? window->property("FitStart").toString() : QString();
    const json fit = json::parse(text.toStdString(), nullptr, false);
    if (!fit.is_object()) {
        return c.Cannot(QStringLiteral("no matching window shows a finished fit"));
    }
    if (fit["engines"].size() != 1) {
        return c.Cannot(
            QStringLiteral("the fit ran %1 engines; the tool runs one").arg(fit["engines"].size()));
    }
    std::ifstream in(c.Check["path"].get<std::string>());
    json request = json::parse(in, nullptr, false);
    if (request.is_object() && request.contains("request")) {
        request = request["request"];
    }
    if (!request.is_object()) {
        return c.Cannot(QStringLiteral("the case is no match request"));
    }
    // The window's start, bounds and further starts, or none: the tool then
    // starts from its own estimate of the record ("own-estimate").
    if (!c.Check.value("own-estimate", false)) {
        request["start"] = fit["start"];
        request["bounds"] = fit["bounds"];
        if (fit.contains("candidates") && !fit["candidates"].empty()) {
            request["candidates"] = fit["candidates"];
        }
    }
    request["engine"] = fit["engines"][0];
    request["residuals"] = fit["residuals"];
    request["seed"] = fit["seed"];
    QTemporaryDir home;
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVIX_HOME"), home.path());
    tool.setProcessEnvironment(env);
    tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/match"),
               {QStringLiteral("-")});
    tool.write(QByteArray::fromStdString(request.dump()));
    tool.closeWriteChannel();
    if (!tool.waitForFinished(600000 * TestTimeFactor()) || tool.exitCode() != 0) {
        return c.Cannot(QStringLiteral("tools/match failed: %1")
                            .arg(QString::fromUtf8(tool.readAllStandardError())));
    }
    const json answer = json::parse(tool.readAllStandardOutput().toStdString(), nullptr, false);
    if (!answer.is_object() || !answer.value("converged", false)) {
        return QStringLiteral("tools/match did not converge: %1")
            .arg(QString::fromStdString(answer.is_object() ? answer.value("reason", "") : ""));
    }
    const double rel = c.Check.value("rel", 1e-4);
    const bool own = c.Check.value("own-estimate", false);
    for (const auto& [code, value] : fit["values"].items()) {
        if (!answer["values"].contains(code)) {
            return QStringLiteral("tools/match fitted no %1").arg(QString::fromStdString(code));
        }
        const double ours = value.get<double>(), tools = answer["values"][code].get<double>();
        // The gauge file's rounding (times to 1e-9 h, pressures to 1e-6 MPa)
        // moves the local fit's end along a flat valley by a few hundredths
        // of a standard error: within a twentieth of it. From its own
        // estimate the tool's sweeps run inside the exact bounds, the
        // window's inside those its cells show: the same optimum as the
        // convergence tests locate it, a tenth of a standard error.
        double within = rel * std::abs(tools) + 1e-6;
        if (const json& interval = answer["intervals"][code]; interval.is_array()) {
            const double error =
                (interval[1].get<double>() - interval[0].get<double>()) / (2 * 1.96);
            within = std::max(within, (own ? 0.1 : 0.05) * error);
        }
        if (!(std::abs(ours - tools) <= within)) {
            return QStringLiteral("%1 is %2 in the window and %3 through tools/match")
                .arg(QString::fromStdString(code))
                .arg(ours, 0, 'g', 8)
                .arg(tools, 0, 'g', 8);
        }
    }
    const double pi = fit["pi"].get<double>(), toolPi = answer["pi"].get<double>();
    if (!(std::abs(pi - toolPi) <= (own ? 1e-3 : 2e-4))) {
        return QStringLiteral("pi is %1 MPa in the window and %2 through tools/match")
            .arg(pi, 0, 'g', 8)
            .arg(toolPi, 0, 'g', 8);
    }
    return {};
}

// ---- Matched curves

// The worst relative distance of measured points from a curve read between
// its neighbouring points in log-log, over the points inside the curve's span.
struct TLogLogDistance {
    int Compared = 0;
    double Worst = -1, At = 0, Curve = 0, Point = 0;
};

// The worst of the measured points against the curve, the "excused" worst
// ones left out (a misdated sample a robust match leaves off the curve, and
// the derivative points it bends).
TLogLogDistance WorstLogLogDistance(const TPlotPoints& curveXY, const TPlotPoints& measured,
                                    int excused = 0) {
    const TPlotPoints curve = LogCurve(curveXY);
    TLogLogDistance d;
    if (curve.size() < 2) {
        return d;
    }
    std::vector<TLogLogDistance> all;
    for (const auto& [t, y] : measured) {
        if (!(t > 0) || !(y > 0)) {
            continue;
        }
        const double value = std::exp(LogCurveAt(curve, std::log(t)));
        if (!std::isfinite(value)) {
            continue;
        }
        all.push_back({0, std::abs(value - y) / y, t, value, y});
    }
    std::sort(all.begin(), all.end(),
              [](const TLogLogDistance& a, const TLogLogDistance& b) { return a.Worst > b.Worst; });
    d.Compared = static_cast<int>(all.size());
    if (static_cast<int>(all.size()) > excused) {
        const TLogLogDistance& worst = all[static_cast<std::size_t>(std::max(excused, 0))];
        d = {d.Compared, worst.Worst, worst.At, worst.Curve, worst.Point};
    }
    return d;
}

// "CURVE at T where the point is Y (N % apart, allowed R %)".
QString WorstPointText(const TLogLogDistance& d, double rel) {
    return QStringLiteral("%1 at %2 where the point is %3 (%4 % apart, allowed %5 %)")
        .arg(d.Curve, 0, 'g', 6)
        .arg(d.At, 0, 'g', 6)
        .arg(d.Point, 0, 'g', 6)
        .arg(100 * d.Worst, 0, 'f', 1)
        .arg(100 * rel, 0, 'f', 1);
}

// The message when the measured points lie farther than rel from the curve,
// or fewer than two of them compare; empty when they lie on it.
QString LogLogDistance(const TPlotPoints& curve, const TPlotPoints& measured, double rel,
                       const QString& what, int excused = 0) {
    if (LogCurve(curve).size() < 2) {
        return QStringLiteral("the log-log plot shows no matched %1").arg(what);
    }
    const TLogLogDistance d = WorstLogLogDistance(curve, measured, excused);
    if (d.Compared < 2) {
        return QStringLiteral("the matched %1 spans %2 of the measured points")
            .arg(what)
            .arg(d.Compared);
    }
    if (!(d.Worst <= rel)) {
        return QStringLiteral("the matched %1 is %2").arg(what, WorstPointText(d, rel));
    }
    return {};
}

TPlotPoints PointsOf(const TBaseSeries& series) {
    TPlotPoints points;
    for (std::size_t i = 0; i < series.XValues().size() && i < series.YValues().size(); ++i) {
        points.emplace_back(series.XValues()[i], series.YValues()[i]);
    }
    return points;
}

// The matched model's curve on the history plot lies on the measured points:
// at every point inside the curve's time span, within "within" (the plot's
// pressure unit) of the curve between its two neighbouring grid points.
QString MatchedHistory(const TCheckContext& c) {
    const TAnalysisPlotsFrm* plots = c.Run.Window().AnalysisPlots();
    const TChartSeriesManager* charts = plots ? &plots->Charts() : nullptr;
    const TBaseSeries* model = charts ? charts->HistoryModel : nullptr;
    const TBaseSeries* measured = charts ? charts->HistoryActual : nullptr;
    if (!model || !measured) {
        return c.Cannot(QStringLiteral("the history plot has no matched or measured curve"));
    }
    const std::vector<double>& mx = model->XValues();
    const std::vector<double>& my = model->YValues();
    if (mx.size() < 2 || my.size() != mx.size()) {
        return QStringLiteral("the history plot shows no matched curve");
    }
    const double within = c.Check["within"].get<double>();
    int compared = 0;
    double worst = 0, worstAt = 0, worstCurve = 0, worstPoint = 0;
    for (std::size_t i = 0; i < measured->XValues().size(); ++i) {
        const double t = measured->XValues()[i];
        const auto hi = std::upper_bound(mx.begin(), mx.end(), t);
        if (hi == mx.begin() || hi == mx.end() || !(t > mx.front())) {
            continue;
        }
        const std::size_t j = static_cast<std::size_t>(hi - mx.begin());
        const double f = (t - mx[j - 1]) / (mx[j] - mx[j - 1]);
        const double curve = my[j - 1] + f * (my[j] - my[j - 1]);
        const double off = std::abs(curve - measured->YValues()[i]);
        ++compared;
        if (!(off <= worst)) {
            worst = off;
            worstAt = t;
            worstCurve = curve;
            worstPoint = measured->YValues()[i];
        }
    }
    if (compared < 2) {
        return QStringLiteral("the matched curve spans %1 of the measured points").arg(compared);
    }
    if (!(worst <= within)) {
        return QStringLiteral("the matched curve is %1 at %2, the point %3 (%4 apart, allowed %5)")
            .arg(worstCurve, 0, 'g', 6)
            .arg(worstAt, 0, 'g', 6)
            .arg(worstPoint, 0, 'g', 6)
            .arg(worst, 0, 'g', 3)
            .arg(within, 0, 'g', 3);
    }
    return {};
}

// The matched model's curve and its derivative on the log-log plot lie on the
// measured points and their derivative, whatever the plot shows (the pressure
// change, or a slug test's integral view): at every point inside the curve's
// time span, within "rel" of the curve read between its two neighbouring grid
// points (straight on the plot's logarithmic axes). "plot": "dimensionless"
// checks the dimensionless log-log plot the same way.
// The stored picture titled with the text of a message key (the report's
// Figure A-1, "message4741": the model diagnosis's log-log plot) shows the
// log-log plot's model curves where they stand now, which the matched-loglog
// check has just found on the measured points. The plot is laid out for the
// report (its report picture, as the picture was made) with and without its
// model curves: the pixels where the two differ are the curves'. On at least 90
// % of those pixels the stored picture must look like the plot with them; a
// picture drawn with the model's curve from before the match, or without the
// curves, looks like the plot without them there.
QString StoredPictureShowsCurves(const TCheckContext& c, const std::string& key) {
    TDataManager* document = c.Run.Session() ? c.Run.Session()->DataManager() : nullptr;
    auto* charts = dynamic_cast<TChartSeriesManager*>(&c.Run.Window().AnalysisCharts());
    TBaseChart* plot = charts ? charts->LogLogChart() : nullptr;
    if (!document || !plot || !charts->LogLogModel || !charts->LogLogModelDerivative) {
        return c.Cannot(QStringLiteral("no document or no log-log plot with model curves"));
    }
    const std::string title = GetMessageText(key, c.Language);
    TChartPictureList pictures;
    document->DocumentFile->ReadChartPictures(pictures);
    const auto stored = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) {
        return p.ChartTitle == title && p.ChartName == plot->ChartClassName();
    });
    if (stored == pictures.end()) {
        return QStringLiteral("the document keeps no log-log picture titled \"%1\"")
            .arg(ToQString(title));
    }
    QImage image;
    if (!image.loadFromData(stored->Picture.data(), static_cast<int>(stored->Picture.size()))) {
        return QStringLiteral("the picture \"%1\" cannot be read").arg(ToQString(title));
    }
    // Kept for the check of the report that prints it ("picture-file").
    if (c.Check.contains("keep")) {
        // ${OUT}: the run's folder, as the file checks read it.
        std::string path = c.Check["keep"].get<std::string>();
        if (const auto at = path.find("${OUT}"); at != std::string::npos) {
            path.replace(at, 6, c.Run.Options().OutDir.toStdString());
        }
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(stored->Picture.data()),
                  static_cast<std::streamsize>(stored->Picture.size()));
        if (!out) {
            return c.Cannot(QStringLiteral("cannot write %1").arg(QString::fromStdString(path)));
        }
    }
    TBaseSeries* curves[] = {charts->LogLogModel, charts->LogLogModelDerivative};
    const bool shown[] = {curves[0]->Visible(), curves[1]->Visible()};
    const auto picture = [&](bool visible) {
        for (TBaseSeries* s : curves) {
            s->SetVisible(visible);
        }
        return plot->ReportPicture().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage with = picture(true);
    const QImage without = picture(false);
    for (int i = 0; i < 2; ++i) {
        curves[i]->SetVisible(shown[i]);
    }
    plot->replot();
    const QImage seen = image.convertToFormat(QImage::Format_RGB32);
    if (seen.size() != with.size()) {
        return QStringLiteral("the picture \"%1\" is %2 x %3 pixels, the plot's %4 x %5")
            .arg(ToQString(title))
            .arg(seen.width())
            .arg(seen.height())
            .arg(with.width())
            .arg(with.height());
    }
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    };
    long curvePixels = 0, alike = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            if (distance(a, b) < 60) {
                continue;
            }
            ++curvePixels;
            const QRgb p = seen.pixel(x, y);
            alike += distance(p, a) < distance(p, b) ? 1 : 0;
        }
    }
    if (curvePixels == 0) {
        return c.Cannot(QStringLiteral("the log-log plot draws no model curves"));
    }
    const double share = static_cast<double>(alike) / static_cast<double>(curvePixels);
    return share >= 0.9 ? QString()
                        : QStringLiteral("the picture \"%1\" shows the matched curves on "
                                         "%2 % of their %3 pixels, not 90 %")
                              .arg(ToQString(title))
                              .arg(100 * share, 0, 'f', 1)
                              .arg(curvePixels);
}

QString MatchedLogLog(const TCheckContext& c) {
    const TAnalysisPlotsFrm* plots = c.Run.Window().AnalysisPlots();
    const TChartSeriesManager* charts = plots ? &plots->Charts() : nullptr;
    const std::string plot = c.Check.value("plot", std::string("loglog"));
    if (plot != "loglog" && plot != "dimensionless") {
        return c.Cannot(QStringLiteral("\"plot\" is \"loglog\" or \"dimensionless\""));
    }
    const bool dimensionless = plot == "dimensionless";
    const TBaseSeries* model = !charts         ? nullptr
                               : dimensionless ? charts->DimensionlessModel
                                               : charts->LogLogModel;
    const TBaseSeries* actual = !charts         ? nullptr
                                : dimensionless ? charts->DimensionlessActual
                                                : charts->LogLogActual;
    const TBaseSeries* modelDerivative =
        !charts         ? nullptr
        : dimensionless ? static_cast<const TBaseSeries*>(charts->DimensionlessModelDerivative)
                        : charts->LogLogModelDerivative;
    const TBaseSeries* actualDerivative =
        !charts         ? nullptr
        : dimensionless ? static_cast<const TBaseSeries*>(charts->DimensionlessActualDerivative)
                        : charts->LogLogActualDerivative;
    if (!model || !actual || !modelDerivative || !actualDerivative) {
        return c.Cannot(QStringLiteral("the %1 plot has no matched or measured curves")
                            .arg(dimensionless ? QStringLiteral("dimensionless log-log")
                                               : QStringLiteral("log-log")));
    }
    const double rel = c.Check["rel"].get<double>();
    const int excused = c.Check.value("except", 0);
    const QString curve =
        LogLogDistance(PointsOf(*model), PointsOf(*actual), rel, QStringLiteral("curve"), excused);
    if (!curve.isEmpty()) {
        return curve;
    }
    const QString derivative =
        LogLogDistance(PointsOf(*modelDerivative), PointsOf(*actualDerivative), rel,
                       QStringLiteral("derivative"), excused);
    if (!derivative.isEmpty() || !c.Check.contains("stored") || dimensionless) {
        return derivative;
    }
    return StoredPictureShowsCurves(c, c.Check["stored"].get<std::string>());
}

// The log-log plot's auxiliary curve of "kind" ("early", "ppd" or "slpd", ticked
// in its popup's "自动拟合曲线设置"): the measured curve is shown, and the
// model's with it (with "model": false, not with it); with "rel", the model's
// curve on the measured points within rel, the "except" worst points excused.
QString AuxiliaryCurveShown(const TCheckContext& c) {
    const TAnalysisPlotsFrm* plots = c.Run.Window().AnalysisPlots();
    const TChartSeriesManager* charts = plots ? &plots->Charts() : nullptr;
    const TBaseChart* loglog = charts ? charts->LogLogChart() : nullptr;
    if (!loglog) {
        return c.Cannot(QStringLiteral("no log-log plot"));
    }
    using K = TChartSeriesManager::TAuxKind;
    const std::string name = c.Check["kind"].get<std::string>();
    const std::optional<K> kind = name == "early"  ? std::optional(K::EarlyTime)
                                  : name == "ppd"  ? std::optional(K::PPD)
                                  : name == "slpd" ? std::optional(K::SLPD)
                                                   : std::nullopt;
    if (!kind) {
        return c.Cannot(QStringLiteral("\"kind\" is \"early\", \"ppd\" or \"slpd\""));
    }
    const QString what = QString::fromStdString(name);
    const TBaseSeries* measured = charts->AuxiliaryCurve(*loglog, *kind, false);
    if (!measured || measured->Count() < 2) {
        return QStringLiteral("the log-log plot shows no measured %1 curve").arg(what);
    }
    const TBaseSeries* model = charts->AuxiliaryCurve(*loglog, *kind, true);
    if (!c.Check.value("model", true)) {
        return model ? QStringLiteral("the log-log plot shows the model's %1 curve").arg(what)
                     : QString();
    }
    if (!model || model->Count() < 2) {
        return QStringLiteral("the log-log plot shows no model %1 curve with the measured one")
            .arg(what);
    }
    if (!c.Check.contains("rel")) {
        return {};
    }
    return LogLogDistance(PointsOf(*model), PointsOf(*measured), c.Check["rel"].get<double>(),
                          QStringLiteral("%1 curve").arg(what), c.Check.value("except", 0));
}

// The log-log slope of the model's curve on the log-log plot (the derivative, or
// with "curve": "pressure" the pressure change) over the times "from" to "to"
// (h): the least-squares slope of lg y on lg t of the curve's points there,
// within "abs" of "value" (1 for pseudo-steady flow, 0.5 for linear flow).
QString ModelSlope(const TCheckContext& c) {
    const TAnalysisPlotsFrm* plots = c.Run.Window().AnalysisPlots();
    const TChartSeriesManager* charts = plots ? &plots->Charts() : nullptr;
    const std::string curve = c.Check.value("curve", std::string("derivative"));
    if (curve != "derivative" && curve != "pressure") {
        return c.Cannot(QStringLiteral("\"curve\" is \"derivative\" or \"pressure\""));
    }
    const TBaseSeries* series = nullptr;
    if (charts) {
        series = curve == "derivative"
                     ? static_cast<const TBaseSeries*>(charts->LogLogModelDerivative)
                     : static_cast<const TBaseSeries*>(charts->LogLogModel);
    }
    if (!series) {
        return c.Cannot(QStringLiteral("the log-log plot has no model curve"));
    }
    const double from = c.Check["from"].get<double>();
    const double to = c.Check["to"].get<double>();
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : PointsOf(*series)) {
        if (x >= from && x <= to && x > 0 && y > 0) {
            const double lx = std::log10(x), ly = std::log10(y);
            n += 1;
            sx += lx;
            sy += ly;
            sxx += lx * lx;
            sxy += lx * ly;
        }
    }
    if (n < 3 || n * sxx - sx * sx <= 0) {
        return QStringLiteral("the model's %1 curve has %2 points from %3 to %4 h")
            .arg(QString::fromStdString(curve))
            .arg(n)
            .arg(from)
            .arg(to);
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double value = c.Check["value"].get<double>();
    const double within = c.Check["abs"].get<double>();
    if (std::fabs(slope - value) <= within) {
        return {};
    }
    return QStringLiteral("the model's %1 curve rises with slope %2 from %3 to %4 h, not %5 +- %6")
        .arg(QString::fromStdString(curve))
        .arg(slope, 0, 'g', 4)
        .arg(from)
        .arg(to)
        .arg(value)
        .arg(within);
}

// The measured points of a type-curve plot (after a drag onto its curves) lie
// on the curve they lie on best: every point above "above" (the plot's values)
// inside that curve's span within "rel" of it, read straight in log-log.
QString PointsOnCurves(const TCheckContext& c) {
    const QString name = QString::fromStdString(c.Check["plot"].get<std::string>());
    QCustomPlot* plot = PlotForUser(c.Run.Window(), name);
    if (!plot) {
        return c.Cannot(QStringLiteral("no plot %1").arg(name));
    }
    const TPlotGraphs graphs = GraphsOf(*plot);
    if (!graphs.Points || graphs.Curves.empty()) {
        return c.Cannot(QStringLiteral("the plot %1 shows no points or no curves").arg(name));
    }
    const double above = c.Check.value("above", 0.0);
    TPlotPoints points;
    for (const auto& [x, y] : GraphPoints(*graphs.Points)) {
        if (y > above) {
            points.emplace_back(x, y);
        }
    }
    int best = -1;
    TLogLogDistance nearest;
    for (std::size_t i = 0; i < graphs.Curves.size(); ++i) {
        const TLogLogDistance d = WorstLogLogDistance(GraphPoints(*graphs.Curves[i]), points);
        if (d.Compared * 2 > static_cast<int>(points.size()) &&
            (best < 0 || d.Worst < nearest.Worst)) {
            best = static_cast<int>(i);
            nearest = d;
        }
    }
    if (best < 0) {
        return QStringLiteral("the %1 points of %2 lie along no curve")
            .arg(points.size())
            .arg(name);
    }
    const double rel = c.Check["rel"].get<double>();
    if (!(nearest.Worst <= rel)) {
        return QStringLiteral("the points of %1 lie off its curves: nearest curve %2, %3")
            .arg(name)
            .arg(best + 1)
            .arg(WorstPointText(nearest, rel));
    }
    return {};
}

// ---- What the document holds

QString DataSet(const TCheckContext& c) {
    TDataManager* document = c.Document;
    const std::string code = c.Check["param"].get<std::string>();
    const int wanted = c.Check.value("min", 2);
    // "source": only the sets of that source file; "at", "value", "rel": the
    // largest one's point nearest the time "at" (h) holds "value" within
    // the relative bound "rel".
    const std::string source = c.Check.value("source", std::string());
    int best = -1;
    const TTestDataInformation* chosen = nullptr;
    for (int i = 0; i < document->TestData.Count(); ++i) {
        TTestDataInformation& set = document->TestData.GetItem(i);
        if (set.ParamCode != code || (!source.empty() && set.SourceFile != source)) {
            continue;
        }
        if (!set.Loaded && document->DocumentFile) {
            document->TestData.LoadData(*document->DocumentFile, i);
        }
        if (set.Data.Count > best) {
            best = set.Data.Count;
            chosen = &set;
        }
    }
    if (chosen && c.Check.contains("at") && best > 0 && chosen->Data.Time.size() > 1) {
        const TTestDataRecord& d = chosen->Data;
        const double at = c.Check["at"].get<double>();
        const int n = std::min<int>(best, static_cast<int>(d.Time.size()) - 1);
        int nearest = 1;
        for (int i = 1; i <= n; ++i) {
            if (std::fabs(d.Time[i] - at) < std::fabs(d.Time[nearest] - at)) {
                nearest = i;
            }
        }
        const double value = c.Check["value"].get<double>();
        const double got = nearest < static_cast<int>(d.Value.size()) ? d.Value[nearest] : NAN;
        if (!(std::fabs(got - value) <= c.Check.value("rel", 0.0) * std::fabs(value))) {
            return QStringLiteral("the data set of %1 holds %2 at %3 h, not %4")
                .arg(QString::fromStdString(code))
                .arg(got, 0, 'g', 8)
                .arg(d.Time[nearest], 0, 'g', 8)
                .arg(value, 0, 'g', 8);
        }
    }
    if (best < 0) {
        return QStringLiteral("the document holds no data set of %1 (%2 sets)")
            .arg(QString::fromStdString(code))
            .arg(document->TestData.Count());
    }
    if (best < wanted) {
        return QStringLiteral("the data set of %1 holds %2 points, fewer than %3")
            .arg(QString::fromStdString(code))
            .arg(best)
            .arg(wanted);
    }
    return {};
}

// A count of the history against a field: "at least" (min), "at most" (max)
// or exactly.
QString CountAgainst(const json& check, const char* field, int count, const QString& what,
                     const QString& units, int compare) {
    if (!check.contains(field)) {
        return {};
    }
    const int wanted = check[field].get<int>();
    const bool holds = compare < 0   ? count >= wanted
                       : compare > 0 ? count <= wanted
                                     : count == wanted;
    if (holds) {
        return {};
    }
    return QStringLiteral("the %1 holds %2 %3, %4 %5")
        .arg(what)
        .arg(count)
        .arg(units)
        .arg(compare < 0   ? QStringLiteral("fewer than")
             : compare > 0 ? QStringLiteral("more than")
                           : QStringLiteral("not"))
        .arg(wanted);
}

QString History(const TCheckContext& c) {
    const TDataManager& document = *c.Document;
    const int pressures = document.AnalysisData.PressureHistory.Count;
    const int rates = document.AnalysisData.RateHistory.Count;
    const QString history = QStringLiteral("pressure history");
    const QString points = QStringLiteral("points");
    for (const QString& differed :
         {CountAgainst(c.Check, "pressure-min", pressures, history, points, -1),
          CountAgainst(c.Check, "pressure-max", pressures, history, points, 1),
          CountAgainst(c.Check, "rates", rates, QStringLiteral("rate history"),
                       QStringLiteral("rows"), 0),
          CountAgainst(c.Check, "pressures", pressures, history, points, 0)}) {
        if (!differed.isEmpty()) {
            return differed;
        }
    }
    if (c.Check.contains("rate-row")) {
        if (!c.Check.contains("rate") || !c.Check.contains("rel")) {
            return c.Cannot(QStringLiteral("\"rate-row\" needs \"rate\" and \"rel\""));
        }
        const int row = c.Check["rate-row"].get<int>();
        const TTestDataRecord& r = document.AnalysisData.RateHistory;
        if (row < 1 || row > rates || static_cast<size_t>(row) >= r.Value.size()) {
            return QStringLiteral("the rate history has no row %1").arg(row);
        }
        const double want = c.Check["rate"].get<double>();
        const double got = r.Value[static_cast<size_t>(row)];
        if (!(std::abs(got - want) <= c.Check["rel"].get<double>() * std::abs(want))) {
            return QStringLiteral("the rate history's row %1 holds %2, not %3")
                .arg(row)
                .arg(got, 0, 'g', 10)
                .arg(want, 0, 'g', 10);
        }
        // "rate-time": the row's time (h), to a microhour.
        if (c.Check.contains("rate-time")) {
            const double when = c.Check["rate-time"].get<double>();
            const double at = static_cast<size_t>(row) < r.Time.size() ? r.Time[row] : NAN;
            if (!(std::abs(at - when) <= 1e-6)) {
                return QStringLiteral("the rate history's row %1 is at %2 h, not %3 h")
                    .arg(row)
                    .arg(at, 0, 'g', 10)
                    .arg(when, 0, 'g', 10);
            }
        }
    }
    // "points": [[T, P], ...] the pressure history holds a point at each time
    // T (h, to a microhour, or within a third number: a point dragged to a
    // pixel) of pressure P (MPa) within "rel"; "no-points": [T, ...] it holds
    // none at those times (deleted, or moved away).
    const TTestDataRecord& p = document.AnalysisData.PressureHistory;
    const auto pointAt = [&p, pressures](double t, double within = 1e-6) -> int {
        int best = 0;
        for (int i = 1; i <= pressures && static_cast<size_t>(i) < p.Time.size(); ++i) {
            if (std::abs(p.Time[i] - t) <= within &&
                (best == 0 || std::abs(p.Time[i] - t) < std::abs(p.Time[best] - t))) {
                best = i;
            }
        }
        return best;
    };
    if (c.Check.contains("points")) {
        if (!c.Check.contains("rel")) {
            return c.Cannot(QStringLiteral("\"points\" needs \"rel\""));
        }
        const double rel = c.Check["rel"].get<double>();
        for (const json& point : c.Check["points"]) {
            const double t = point.at(0).get<double>();
            const double want = point.at(1).get<double>();
            const int i = pointAt(t, point.size() > 2 ? point.at(2).get<double>() : 1e-6);
            if (i == 0) {
                return QStringLiteral("the pressure history has no point at %1 h")
                    .arg(t, 0, 'g', 10);
            }
            const double got = static_cast<size_t>(i) < p.Value.size() ? p.Value[i] : NAN;
            if (!(std::abs(got - want) <= rel * std::abs(want))) {
                return QStringLiteral("the pressure history holds %1 MPa at %2 h, not %3")
                    .arg(got, 0, 'g', 10)
                    .arg(t, 0, 'g', 10)
                    .arg(want, 0, 'g', 10);
            }
        }
    }
    for (const json& t : c.Check.value("no-points", json::array())) {
        if (const int i = pointAt(t.get<double>())) {
            return QStringLiteral("the pressure history still has its point %1 at %2 h")
                .arg(i)
                .arg(t.get<double>(), 0, 'g', 10);
        }
    }
    return {};
}

// The pressures the analysis works on: the gauge's, or their pseudo-pressures
// through the document's table.
QString AnalysisOn(const TCheckContext& c) {
    const std::string on = c.Check["on"].get<std::string>();
    if (on != "pseudo-pressure" && on != "pressure") {
        return c.Cannot(QStringLiteral("\"on\" is \"%1\", not \"pseudo-pressure\" or \"pressure\"")
                            .arg(QString::fromStdString(on)));
    }
    const TBaseDataManager& base = c.Document->BaseData;
    const bool pseudo = base.TestInfos.LiquidAMethod == 0;
    if (pseudo != (on == "pseudo-pressure")) {
        return QStringLiteral("the analysis is on %1, not on %2")
            .arg(pseudo ? QStringLiteral("pseudo-pressure") : QStringLiteral("pressure"),
                 QString::fromStdString(on));
    }
    if (pseudo && base.PseudoPressureTable.Count < 2) {
        return QStringLiteral("the analysis is on pseudo-pressure but the document's "
                              "pseudo-pressure table holds %1 rows")
            .arg(base.PseudoPressureTable.Count);
    }
    return {};
}

// Result I (0 kh/mu, 1 k, 2 phi Ct h, or kv) of the interference type-curve
// match the document keeps.
QString InterferenceResult(const TCheckContext& c) {
    const json state =
        json::parse(c.Document->BaseData.MultiphaseSettings.TITJPJson, nullptr, false);
    const json* results = state.is_object() && state.contains("InterferenceParams")
                              ? &state["InterferenceParams"]
                              : nullptr;
    const int index = c.Check["result"].is_number_integer() ? c.Check["result"].get<int>() : -1;
    if (!results || !results->is_array() || index < 0 ||
        index >= static_cast<int>(results->size()) || !(*results)[index].is_number()) {
        return c.Cannot(QStringLiteral("the document keeps no interference result %1").arg(index));
    }
    return FoundWithin(QStringLiteral("the interference result %1").arg(index),
                       (*results)[index].get<double>(), c.Check["value"].get<double>(),
                       c.Check["rel"].get<double>());
}

// The interference match's results are gone: none kept in the window's state,
// none among the document's stored results (a segment chosen again, not matched).
QString InterferenceCleared(const TCheckContext& c) {
    const json state =
        json::parse(c.Document->BaseData.MultiphaseSettings.TITJPJson, nullptr, false);
    if (state.is_object() && state.contains("InterferenceParams") &&
        state["InterferenceParams"].is_array()) {
        for (const json& v : state["InterferenceParams"]) {
            if (!v.is_number() || v.get<double>() != 0) {
                return QStringLiteral("the document keeps the interference results %1")
                    .arg(QString::fromStdString(state["InterferenceParams"].dump()));
            }
        }
    }
    if (c.Document->DocumentFile) {
        TaryResultParams results;
        c.Document->DocumentFile->ReadResultParams(results);
        for (const TResultParamRecord& r : results) {
            if (r.AnalMethTypeId == InterferenceAnalMethTypeId) {
                return QStringLiteral("the document still stores the interference result %1")
                    .arg(QString::fromStdString(r.Id));
            }
        }
    }
    return {};
}

// Whether the open document counts as changed since it was opened or saved
// (closing it would ask whether to save it).
QString DocumentModified(const TCheckContext& c) {
    const bool modified = c.Run.Session()->IsModified();
    if (modified == c.Check["value"].get<bool>()) {
        return {};
    }
    return modified ? QStringLiteral("the document counts as modified")
                    : QStringLiteral("the document does not count as modified");
}

QString CurrentModelIs(const TCheckContext& c) {
    const TModel* model = c.Run.Session()->CurrentModel.get();
    if (!model) {
        return QStringLiteral("the document has no current model");
    }
    const std::string code = c.Check["code"].get<std::string>();
    if (model->ModelCode != code) {
        return QStringLiteral("the current model is %1, not %2")
            .arg(QString::fromStdString(model->ModelCode), QString::fromStdString(code));
    }
    return {};
}

// The current model's parameter of the check's "code"; nullptr with `why` set.
const TParam* ModelParam(const TCheckContext& c, QString& why) {
    const TModel* model = c.Run.Session()->CurrentModel.get();
    if (!model) {
        why = QStringLiteral("the document has no current model");
        return nullptr;
    }
    const std::string code = c.Check["code"].get<std::string>();
    const TParam* param = model->Params.FindByCode(code);
    if (!param) {
        why = c.Cannot(
            QStringLiteral("the model %1 has no parameter %2")
                .arg(QString::fromStdString(model->ModelCode), QString::fromStdString(code)));
    }
    return param;
}

// A fitted parameter of the current model (internal units) within "rel" of
// the truth, and not the truth itself.
QString FittedParam(const TCheckContext& c) {
    QString why;
    const TParam* param = ModelParam(c, why);
    if (!param) {
        return why;
    }
    return FoundWithin(QStringLiteral("the parameter %1 (%2)")
                           .arg(QString::fromStdString(param->Code), ToQString(param->Symbol)),
                       param->Value, c.Check["value"].get<double>(), c.Check["rel"].get<double>());
}

// A value the scenario typed and held (its box unticked in the match): the
// current model's parameter is not chosen for fitting and is still the value
// typed, to rounding. Never a check of a fitted result: a value the scenario
// typed is no answer the program found; this one fails when a fit moved what
// it was told to hold, or the value was left to the fit.
QString KeptParam(const TCheckContext& c) {
    QString why;
    const TParam* param = ModelParam(c, why);
    if (!param) {
        return why;
    }
    if (param->Selected) {
        return QStringLiteral("the parameter %1 (%2) is chosen for fitting, not held")
            .arg(QString::fromStdString(param->Code), ToQString(param->Symbol));
    }
    const double typed = c.Check["value"].get<double>();
    if (std::abs(param->Value - typed) <= 1e-9 * std::abs(typed)) {
        return {};
    }
    return QStringLiteral("the held parameter %1 (%2) is %3, not the %4 typed")
        .arg(QString::fromStdString(param->Code), ToQString(param->Symbol))
        .arg(param->Value, 0, 'g', 12)
        .arg(typed, 0, 'g', 12);
}

// A result the current model shows: one read off a flow segment's line
// ("segment": the segment's id), or one the model reads off its lines together
// (a fault's distance); only a shown (selected) result counts.
// The result a check names: of the model, of a flow segment ("segment": its id)
// or of that segment's log-log line ("line": true); where says which. Null,
// with why in where, when there is none.
const TParam* NamedResult(const TCheckContext& c, TModel& model, QString& where,
                          const TFlowSegment** segmentOut = nullptr) {
    const std::string code = c.Check["code"].get<std::string>();
    const TParamItems* results = &model.ResultParams;
    where = QStringLiteral("the model");
    if (c.Check.contains("segment")) {
        const std::string id = c.Check["segment"].get<std::string>();
        const bool line = c.Check.value("line", false);
        results = nullptr;
        for (int i = 0; i < model.FlowSegments.Count(); ++i) {
            const TFlowSegment& segment = model.FlowSegments.GetItem(i);
            if (segment.SegmentId == id) {
                results = line ? segment.LineParams.get() : segment.ResultParams.get();
                if (segmentOut) {
                    *segmentOut = &segment;
                }
            }
        }
        if (!results) {
            where = c.Cannot(
                QStringLiteral("the model %1 has no flow segment %2")
                    .arg(QString::fromStdString(model.ModelCode), QString::fromStdString(id)));
            return nullptr;
        }
        where = QString::fromLatin1(line ? "the log-log line of the flow segment %1"
                                         : "the flow segment %1")
                    .arg(QString::fromStdString(id));
    }
    const TParam* result = results->FindByCode(code);
    if (!result) {
        where = c.Cannot(
            QStringLiteral("%1 has no result %2").arg(where, QString::fromStdString(code)));
    }
    return result;
}

// A result the analysis could not read is not shown: it stays unselected, and
// with "remark" the segment's notes say why (the message key among its remarks).
QString UnreadResult(const TCheckContext& c) {
    TModel* model = c.Run.Session()->CurrentModel.get();
    if (!model) {
        return QStringLiteral("the document has no current model");
    }
    QString where;
    const TFlowSegment* segment = nullptr;
    const TParam* result = NamedResult(c, *model, where, &segment);
    if (!result) {
        return where;
    }
    if (result->Selected) {
        return QStringLiteral("%1 shows the result %2 (%3) = %4, which it cannot read")
            .arg(where, ToQString(result->Code), ToQString(result->Symbol))
            .arg(result->Value, 0, 'g', 6);
    }
    if (c.Check.contains("remark")) {
        const std::string key = c.Check["remark"].get<std::string>();
        if (!segment || std::find(segment->RemarkKeys.begin(), segment->RemarkKeys.end(), key) ==
                            segment->RemarkKeys.end()) {
            return QStringLiteral("%1 does not say \"%2\"")
                .arg(where, ToQString(GetMessageText(key, c.Language)));
        }
    }
    return {};
}

// A flow segment of the current model placed on the points (its point numbers
// set) and calculated or not, as "calculated" says.
QString SegmentState(const TCheckContext& c) {
    TModel* model = c.Run.Session()->CurrentModel.get();
    if (!model) {
        return QStringLiteral("the document has no current model");
    }
    const std::string id = c.Check["segment"].get<std::string>();
    const bool calculated = c.Check["calculated"].get<bool>();
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        const TFlowSegment& segment = model->FlowSegments.GetItem(i);
        if (segment.SegmentId != id) {
            continue;
        }
        if (segment.StartDotNum < 0 || segment.EndDotNum < 0) {
            return QStringLiteral("the flow segment %1 is placed on no points")
                .arg(QString::fromStdString(id));
        }
        if (segment.Calced != calculated) {
            return QStringLiteral("the flow segment %1 is %2calculated")
                .arg(QString::fromStdString(id),
                     segment.Calced ? QString() : QStringLiteral("not "));
        }
        return {};
    }
    return c.Cannot(QStringLiteral("the model %1 has no flow segment %2")
                        .arg(QString::fromStdString(model->ModelCode), QString::fromStdString(id)));
}

// The flow segment "segment" is drawn where the user reads it: its own plot
// (the Horner plot, the linear-flow plot ...) shown, with the segment's line
// among its fitted lines and its result note visible.
QString SegmentPlotShown(const TCheckContext& c) {
    TModel* model = c.Run.Session()->CurrentModel.get();
    const TAnalysisPlotsFrm* plots = c.Run.Window().AnalysisPlots();
    if (!model || !plots) {
        return c.Cannot(QStringLiteral("no model or no plots are open"));
    }
    const std::string id = c.Check["segment"].get<std::string>();
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        const TFlowSegment& segment = model->FlowSegments.GetItem(i);
        if (segment.SegmentId != id) {
            continue;
        }
        const QString name = QString::fromStdString(segment.ChartName);
        TBaseChart* own = plots->Charts().GetChartByPlotName(segment.ChartName);
        if (!own) {
            return QStringLiteral("the flow segment %1 has no plot %2")
                .arg(QString::fromStdString(id), name);
        }
        // With the straight-line window open the segment's plot is the one
        // in the popup beside it; otherwise it is among the analysis plots.
        const TPopupChartFrm* popup = c.Run.Window().PopupChartForm();
        const bool besideWindow = popup && popup->isVisible() && popup->Chart() == own;
        const bool linearWindow =
            c.Run.Window().AnalysisWindowOfClass("TLinearAnalyseFrm") != nullptr;
        if (linearWindow ? !besideWindow : !own->isVisible()) {
            return QStringLiteral("the plot %1 of the flow segment %2 is not shown (%3)")
                .arg(name, QString::fromStdString(id),
                     popup && popup->isVisible() && popup->Chart()
                         ? QStringLiteral("the popup shows %1")
                               .arg(QString::fromLatin1(popup->Chart()->ChartClassName()))
                         : QStringLiteral("no plot beside the window"));
        }
        // A drawn line is the segment's when, at the segment's middle point,
        // it passes where the segment's fitted line does (within 4 pixels):
        // the lines of other segments on the same plot stand apart.
        const TChartSeriesManager& charts = plots->Charts();
        const double x = charts.XAtPoint(*own, (segment.StartDotNum + segment.EndDotNum) / 2);
        const double px = own->xAxis->coordToPixel(x);
        std::vector<double> drawn; // the drawn lines' heights at x, in pixels
        if (const auto* semilog = dynamic_cast<const TBDSTChart*>(own)) {
            // The semi-log plot keeps its lines as graphs of its own, each
            // straight in lg x: its height at x from its first and last points.
            for (const QCPGraph* line : semilog->LineSeries()) {
                const auto& data = *line->data();
                if (data.size() < 2 || !(data.at(0)->key > 0) || !(x > 0)) {
                    continue;
                }
                const QCPGraphData first = *data.at(0), last = *data.at(data.size() - 1);
                const double b =
                    (last.value - first.value) / (std::log10(last.key) - std::log10(first.key));
                const double y = first.value + b * (std::log10(x) - std::log10(first.key));
                drawn.push_back(own->yAxis->coordToPixel(y));
            }
        }
        for (int k = 0; k < own->FittedLines.Count(); ++k) {
            const TChartLineTool::TLine l = own->FittedLines.Line(k);
            const double x0 = own->xAxis->coordToPixel(l.X0), x1 = own->xAxis->coordToPixel(l.X1);
            const double y0 = own->yAxis->coordToPixel(l.Y0), y1 = own->yAxis->coordToPixel(l.Y1);
            if (x0 != x1 && std::min(x0, x1) <= px && px <= std::max(x0, x1)) {
                drawn.push_back(y0 + (y1 - y0) * (px - x0) / (x1 - x0));
            }
        }
        const bool found = std::any_of(drawn.begin(), drawn.end(), [&](double py) {
            return charts.SegmentLineAt(*own, QPointF(px, py)) == i;
        });
        if (!segment.Calced || !found) {
            return QStringLiteral("the plot %1 shows no line of the flow segment %2 (%3 lines)")
                .arg(name, QString::fromStdString(id))
                .arg(drawn.size());
        }
        if (!own->ResultAnnotation || !own->ResultAnnotation->visible()) {
            return QStringLiteral("the plot %1 shows no result note").arg(name);
        }
        return {};
    }
    return c.Cannot(QStringLiteral("the model %1 has no flow segment %2")
                        .arg(QString::fromStdString(model->ModelCode), QString::fromStdString(id)));
}

QString ModelResult(const TCheckContext& c) {
    TModel* model = c.Run.Session()->CurrentModel.get();
    if (!model) {
        return QStringLiteral("the document has no current model");
    }
    const std::string code = c.Check["code"].get<std::string>();
    QString where;
    const TParam* result = NamedResult(c, *model, where);
    if (!result) {
        return where;
    }
    if (!result->Selected) {
        return QStringLiteral("%1 shows no result %2 (%3)")
            .arg(where, QString::fromStdString(code), ToQString(result->Symbol));
    }
    const QString what = QStringLiteral("the result %1 (%2) of %3")
                             .arg(QString::fromStdString(code), ToQString(result->Symbol), where);
    const double wanted = c.Check["value"].get<double>();
    if (c.Check.contains("abs")) {
        // A tolerance in the result's own unit (a skin, a pressure).
        if (std::abs(result->Value - wanted) <= 1e-9 * std::abs(wanted)) {
            return FoundWithin(what, result->Value, wanted, 0);
        }
        const double allowed = c.Check["abs"].get<double>();
        const double off = std::abs(result->Value - wanted);
        if (std::isfinite(result->Value) && off <= allowed) {
            return {};
        }
        return QStringLiteral("%1 is %2, %3 from %4 (allowed %5)")
            .arg(what)
            .arg(result->Value, 0, 'g', 6)
            .arg(off, 0, 'g', 3)
            .arg(wanted, 0, 'g', 6)
            .arg(allowed, 0, 'g', 3);
    }
    return FoundWithin(what, result->Value, wanted, c.Check["rel"].get<double>());
}

// ---- The straight-line analyses

// The plots show coordinate system "number" (1 elapsed time, 2 Horner, 3
// equivalent time, 4 superposition time, 5 superposition equivalent time).
QString CoordinateShown(const TCheckContext& c) {
    const TCoordinateItems& list = c.Document->Coordinates;
    if (list.CurrentIndex < 0 || list.CurrentIndex >= list.Count()) {
        return QStringLiteral("the period has no coordinate system");
    }
    const int shown = list.GetItem(list.CurrentIndex).Number;
    const int wanted = c.Check["number"].get<int>();
    return shown == wanted ? QString()
                           : QStringLiteral("the plots show coordinate system %1, not %2")
                                 .arg(shown)
                                 .arg(wanted);
}

// Whether the plots show an analysis of the data: a result note, a fitted line
// (the semi-log plot's computed lines among them), an active selection tool or
// a calculated flow segment of the current model. "value" true wants one at
// least, false none; a failure names what is shown.
QString AnalysisShown(const TCheckContext& c) {
    const TAnalysisPlotsFrm* plots = c.Run.Window().AnalysisPlots();
    if (!plots) {
        return c.Cannot(QStringLiteral("no plots are open"));
    }
    const TChartSeriesManager& charts = plots->Charts();
    QStringList shown;
    for (TBaseChart* chart : charts.Charts()) {
        if (chart == charts.SecondLogLogChart()) {
            continue;
        }
        const QString name = QString::fromLatin1(chart->ChartClassName());
        if (chart->ResultAnnotation && chart->ResultAnnotation->visible() &&
            !chart->ResultAnnotation->text().isEmpty()) {
            shown << QStringLiteral("a note on %1").arg(name);
        }
        // The SLPD plot's reference line at 1 is part of the plot, not an analysis.
        const int reference = std::string_view(chart->ChartClassName()) == "TSLPDChart" ? 1 : 0;
        if (chart->FittedLines.Count() > reference) {
            shown << QStringLiteral("%1 fitted lines on %2")
                         .arg(chart->FittedLines.Count())
                         .arg(name);
        }
        if (chart->SelectorActive) {
            shown << QStringLiteral("the selection tool of %1").arg(name);
        }
    }
    if (const TBDSTChart* semilog = charts.SemilogChart();
        semilog && !semilog->LineSeries().empty()) {
        shown << QStringLiteral("%1 computed lines on the semi-log plot")
                     .arg(semilog->LineSeries().size());
    }
    if (const TModel* model = c.Run.Session() ? c.Run.Session()->CurrentModel.get() : nullptr) {
        for (int i = 0; i < model->FlowSegments.Count(); ++i) {
            if (model->FlowSegments.GetItem(i).Calced) {
                shown << QStringLiteral("the calculated segment %1").arg(i + 1);
            }
        }
    }
    const bool wanted = c.Check["value"].get<bool>();
    if (wanted && shown.isEmpty()) {
        return QStringLiteral("the plots show no analysis");
    }
    if (!wanted && !shown.isEmpty()) {
        return QStringLiteral("the plots still show ") + shown.join(QStringLiteral(", "));
    }
    return {};
}

// The model's curve on the semi-log plot lies on the measured points within
// "within" MPa at every point of its span (the curve read between its
// neighbouring grid points, straight in lg x, on the plot's own clock), but for
// at most "except" points (a gauge's misstamped sample, which a robust match
// leaves off its curve).
QString SemilogModelOnPoints(const TCheckContext& c) {
    const TAnalysisPlotsFrm* plots = c.Run.Window().AnalysisPlots();
    if (!plots) {
        return c.Cannot(QStringLiteral("no plots are open"));
    }
    const TChartSeriesManager& charts = plots->Charts();
    const TBaseSeries* model = charts.SemilogModel;
    const TBaseSeries* actual = charts.SemilogActual;
    if (!model || !actual || model->Count() < 2 || !charts.ModelCurvesShown()) {
        return QStringLiteral("the semi-log plot shows no model curve");
    }
    const double within = c.Check["within"].get<double>();
    const size_t except = c.Check.value("except", 0u);
    std::vector<std::pair<double, double>> curve;
    for (int i = 0; i < model->Count(); ++i) {
        const double x = model->XValues()[static_cast<size_t>(i)];
        const double y = model->YValues()[static_cast<size_t>(i)];
        if (x > 0 && std::isfinite(y)) {
            curve.emplace_back(std::log10(x), y);
        }
    }
    std::sort(curve.begin(), curve.end());
    // (off, x) of every measured point the curve spans.
    std::vector<std::pair<double, double>> offs;
    for (int i = 0; i < actual->Count(); ++i) {
        const double x = actual->XValues()[static_cast<size_t>(i)];
        if (!(x > 0) || curve.size() < 2) {
            continue;
        }
        const double lx = std::log10(x);
        const auto after = std::lower_bound(curve.begin(), curve.end(), std::make_pair(lx, -1e300));
        if (after == curve.begin() || after == curve.end()) {
            continue;
        }
        const auto before = after - 1;
        const double f = (lx - before->first) / (after->first - before->first);
        const double y = before->second + f * (after->second - before->second);
        offs.emplace_back(std::abs(y - actual->YValues()[static_cast<size_t>(i)]), x);
    }
    if (offs.size() < 10) {
        return QStringLiteral("the semi-log model curve spans %1 measured points").arg(offs.size());
    }
    // The worst point after the `except` farthest ones.
    std::sort(offs.begin(), offs.end(), std::greater<>());
    const auto [worst, worstX] = offs[std::min(except, offs.size() - 1)];
    return worst <= within ? QString()
                           : QStringLiteral("the semi-log model curve is %1 MPa off the points "
                                            "at x %2 (allowed %3, %4 points excepted)")
                                 .arg(worst, 0, 'g', 4)
                                 .arg(worstX, 0, 'g', 4)
                                 .arg(within)
                                 .arg(except);
}

// The document keeps at least "min" chart pictures.
QString StoredPictures(const TCheckContext& c) {
    const int stored = c.Document->DocumentFile->GetRecordCount("ChartInformationTable");
    const int wanted = c.Check["min"].get<int>();
    return stored >= wanted ? QString()
                            : QStringLiteral("the document keeps %1 chart pictures, fewer than %2")
                                  .arg(stored)
                                  .arg(wanted);
}

// A plot's result note shows the current model's value of a parameter, with
// the digits a printed value has (PrintedDecimals).
QString NoteShowsParam(const TCheckContext& c) {
    const QString name = QString::fromStdString(c.Check["plot"].get<std::string>());
    auto* plot = dynamic_cast<TBaseChart*>(PlotForUser(c.Run.Window(), name));
    if (!plot || !plot->ResultAnnotation) {
        return c.Cannot(QStringLiteral("no plot %1 with a result note").arg(name));
    }
    const TModel* model = c.Run.Session()->CurrentModel.get();
    const std::string code = c.Check["param"].get<std::string>();
    const TParam* param = model ? model->Params.FindByCode(code) : nullptr;
    if (!param) {
        return c.Cannot(QStringLiteral("the current model has no parameter %1")
                            .arg(QString::fromStdString(code)));
    }
    const QString shown = plot->ResultAnnotation->text();
    const QString value = QString::fromStdString(FormatNumber(
        PrintedDecimals(param->Unit(), param->Decimals), param->ToDisplay(param->Value)));
    if (!plot->ResultAnnotation->visible() || !shown.contains(value)) {
        return QStringLiteral("the note of %1 shows \"%2\", not the %3 %4")
            .arg(name, QString(shown).replace(QLatin1Char('\n'), QLatin1String(" / ")),
                 ToQString(param->Symbol), value);
    }
    return {};
}

// The box of a stored log-log picture (the picture titled by the message
// "title", as the report finds it) shows the current model's value of a
// parameter, read from the box text the picture file carries.
QString StoredNoteShowsParam(const TCheckContext& c) {
    TDataManager* document = c.Run.Session() ? c.Run.Session()->DataManager() : nullptr;
    const TModel* model = c.Run.Session() ? c.Run.Session()->CurrentModel.get() : nullptr;
    const std::string code = c.Check["param"].get<std::string>();
    const TParam* param = model ? model->Params.FindByCode(code) : nullptr;
    if (!document || !param) {
        return c.Cannot(QStringLiteral("no document or no current model parameter %1")
                            .arg(QString::fromStdString(code)));
    }
    const std::string title = GetMessageText(c.Check["title"].get<std::string>(), c.Language);
    TChartPictureList pictures;
    document->DocumentFile->ReadChartPictures(pictures);
    const auto stored = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) {
        return p.ChartTitle == title && p.ChartName == "TYYCSDSTChart";
    });
    if (stored == pictures.end()) {
        return QStringLiteral("the document keeps no log-log picture titled \"%1\"")
            .arg(ToQString(title));
    }
    QImage image;
    if (!image.loadFromData(stored->Picture.data(), static_cast<int>(stored->Picture.size()))) {
        return QStringLiteral("the picture \"%1\" cannot be read").arg(ToQString(title));
    }
    const QString shown = image.text(QString::fromLatin1(PictureNoteKey));
    const QString value = QString::fromStdString(FormatNumber(
        PrintedDecimals(param->Unit(), param->Decimals), param->ToDisplay(param->Value)));
    if (!shown.contains(value)) {
        return QStringLiteral("the box of the picture \"%1\" shows \"%2\", not the %3 %4")
            .arg(ToQString(title), QString(shown).replace(QLatin1Char('\n'), QLatin1String(" / ")),
                 ToQString(param->Symbol), value);
    }
    return {};
}

// The first number of a text after its first ':' (its beginning when there is
// none), as the program printed it; nothing when it holds none.
std::optional<std::string> FirstNumberText(const QString& text) {
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString rest = colon >= 0 ? text.mid(colon + 1) : text;
    static const QRegularExpression number(
        QStringLiteral("[-+\u2212]?\\d+(?:\\.\\d+)?(?:[eE][-+]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(rest);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return ToUtf8(m.captured(0).replace(QChar(0x2212), QLatin1Char('-')));
}

// A value as a window shows it to the user: the row of a window's table whose
// first column holds "row" (its "column", 1 by default), the box beside the label
// "label" of a window, or the line of a plot's result note that holds "row". The
// number is read in the run's unit system as the unit of "code" has it and
// compared in the internal unit with "value", within "rel" (or "abs" in that
// unit): a gas well's pressures read on the pressure scale in MPa and in psi.
QString ShownValue(const TCheckContext& c) {
    const QString row = c.Check.contains("row")
                            ? QString::fromStdString(c.Check["row"].get<std::string>())
                            : QString();
    QString where, text;
    bool found = false;
    if (c.Check.contains("plot")) {
        const QString name = QString::fromStdString(c.Check["plot"].get<std::string>());
        auto* plot = dynamic_cast<TBaseChart*>(PlotForUser(c.Run.Window(), name));
        if (!plot || !plot->ResultAnnotation || !plot->ResultAnnotation->visible()) {
            return c.Cannot(QStringLiteral("no plot %1 shows a result note").arg(name));
        }
        where = QStringLiteral("the note of %1").arg(name);
        for (const QString& line : plot->ResultAnnotation->text().split(QLatin1Char('\n'))) {
            if (line.contains(row + QLatin1Char(':'))) {
                text = line;
                found = true;
                break;
            }
        }
    } else {
        const QString wanted = QString::fromStdString(c.Check["window"].get<std::string>());
        QWidget* window = ShownWindow(wanted);
        if (!window) {
            return c.Cannot(QStringLiteral("no window %1 is open").arg(wanted));
        }
        where = wanted;
        if (c.Check.contains("label")) {
            // The box right of the label, on its line.
            const QString label = QString::fromStdString(c.Check["label"].get<std::string>());
            for (QLabel* l : window->findChildren<QLabel*>()) {
                if (!l->isVisible() || l->text().trimmed() != label) {
                    continue;
                }
                const QRect r = l->geometry();
                QLineEdit* best = nullptr;
                for (QLineEdit* e : l->parentWidget()->findChildren<QLineEdit*>(
                         QString(), Qt::FindDirectChildrenOnly)) {
                    const QRect g = e->geometry();
                    if (e->isVisible() && g.left() >= r.right() &&
                        std::abs(g.center().y() - r.center().y()) < 12 &&
                        (!best || g.left() < best->geometry().left())) {
                        best = e;
                    }
                }
                if (best) {
                    text = best->text();
                    found = true;
                    break;
                }
            }
            where += QStringLiteral(" beside %1").arg(label);
        } else {
            const int column = c.Check.value("column", 1);
            for (QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
                for (int i = 0; i < tree->topLevelItemCount() && !found; ++i) {
                    const QTreeWidgetItem* item = tree->topLevelItem(i);
                    if (item->text(0).contains(row)) {
                        text = item->text(column);
                        found = true;
                    }
                }
            }
            // A grid over a model (the rate editor's) reads as it shows.
            for (QTableView* table : window->findChildren<QTableView*>()) {
                const QAbstractItemModel* model = table->model();
                for (int i = 0; model && i < model->rowCount() && !found; ++i) {
                    if (model->index(i, 0).data().toString().contains(row)) {
                        text = model->index(i, column).data().toString();
                        found = true;
                    }
                }
            }
        }
    }
    if (!found) {
        return QStringLiteral("%1 shows no %2").arg(where, row);
    }
    const std::optional<std::string> number = FirstNumberText(text);
    const std::string code = c.Check["code"].get<std::string>();
    const TParamUnitRecord unit = UnitOf(code, c.Run.Session()->CurrentState.CurrentUnitName);
    const std::optional<double> internal =
        number ? ReadShownText(unit, *number) : std::optional<double>();
    if (!internal) {
        return QStringLiteral("%1 shows \"%2\" for %3, no number").arg(where, text, row);
    }
    const QString what = QStringLiteral("%1 of %2 (\"%3\")").arg(row, where, text.trimmed());
    const double wanted = c.Check["value"].get<double>();
    if (c.Check.contains("abs")) {
        const double bound = c.Check["abs"].get<double>();
        if (std::abs(*internal - wanted) <= bound) {
            return {};
        }
        return QStringLiteral("%1 is %2, %3 from %4 (allowed %5)")
            .arg(what)
            .arg(*internal, 0, 'g', 7)
            .arg(*internal - wanted, 0, 'g', 3)
            .arg(wanted, 0, 'g', 7)
            .arg(bound, 0, 'g', 3);
    }
    return Within(what, *internal, wanted, c.Check["rel"].get<double>(), 3);
}

// A result of the micro-injection windows: the closure (tc in min from the
// start of pumping, Gc, pC, pISP, pstar in MPa) or the fracture and
// after-closure permeabilities (Lf, wf in m, Lk, Rk in mD).
QString MicroInjectionResult(const TCheckContext& c) {
    const TMInjectOutRecord empty;
    const TMInjectOutRecord* held = c.Document->BaseData.MicroInjectionResults.get();
    const TMInjectOutRecord& r = held ? *held : empty;
    const std::string quantity = c.Check["quantity"].get<std::string>();
    const std::map<std::string, double> values = {
        {"Gc", r.Gc},          {"pstar", r.pstar},       {"tc", r.Closure.tc},
        {"pC", r.Closure.pC},  {"pISP", r.Closure.pISP}, {"Lf", r.Fracture.Lf},
        {"wf", r.Fracture.wf}, {"Lk", r.Fracture.Lk},    {"Rk", r.Fracture.Rk}};
    const auto found = values.find(quantity);
    if (found == values.end()) {
        return c.Cannot(QStringLiteral("no micro-injection result \"%1\"")
                            .arg(QString::fromStdString(quantity)));
    }
    if (!held) {
        return QStringLiteral("the document holds no micro-injection results");
    }
    return Within(
        QStringLiteral("the micro-injection result %1").arg(QString::fromStdString(quantity)),
        found->second, c.Check["value"].get<double>(), c.Check["rel"].get<double>());
}

// A file the run wrote, read back by the suite's own reader.
QString FileWritten(const TCheckContext& c) {
    const char* reader = std::getenv("TAVIX_SCENARIO_FILES");
    if (!reader || !*reader) {
        return c.Cannot(
            QStringLiteral("TAVIX_SCENARIO_FILES names no reader (run through tools/scenario)"));
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QString::fromLocal8Bit(reader), QString::fromStdString(c.Check.dump()),
                   c.Run.Options().OutDir});
    if (!process.waitForFinished(240000 * TestTimeFactor())) {
        process.kill();
        process.waitForFinished();
        return c.Cannot(QStringLiteral("the reader did not end"));
    }
    const QString said = QString::fromUtf8(process.readAll()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return said.isEmpty() ? c.Cannot(QStringLiteral("the reader failed")) : said;
    }
    return {};
}

// ---- The forms and the document's own fields

// The button NAME of the active window is checked (B true) or not.
QString ButtonChecked(const TCheckContext& c) {
    const QString name = QString::fromStdString(c.Check["name"].get<std::string>());
    auto* button =
        Named<QAbstractButton>(c.Run.ActiveWindow() ? c.Run.ActiveWindow() : &c.Run.Window(), name);
    if (!button || !button->isVisible()) {
        return QStringLiteral("the active window shows no button %1").arg(name);
    }
    const bool wanted = c.Check["value"].get<bool>();
    if (button->isChecked() != wanted) {
        return QStringLiteral("the button %1 is %2")
            .arg(name, button->isChecked() ? "checked" : "not checked");
    }
    return {};
}

// A document open (or none), with unsaved changes (or none), of that well, with
// that many layers, that file: what a user sees in the title and what closing
// would ask about.
QString DocumentIs(const TCheckContext& c) {
    const TDocumentSession* session = c.Run.Session();
    if (!session) {
        return c.Cannot(QStringLiteral("the run has no document session"));
    }
    const TDataManager* document = c.Document;
    if (c.Check.value("open", true) != (document != nullptr)) {
        return QStringLiteral("a document is %1").arg(document ? "open" : "not open");
    }
    if (!document) {
        return {};
    }
    if (c.Check.contains("modified") && c.Check["modified"].get<bool>() != session->IsModified()) {
        return QStringLiteral("the document %1 unsaved changes")
            .arg(session->IsModified() ? "has" : "has no");
    }
    if (c.Check.contains("well")) {
        const std::string well = document->BaseData.WellBaseInfo.WellName;
        if (well != c.Check["well"].get<std::string>()) {
            return QStringLiteral("the document's well is \"%1\"").arg(ToQString(well));
        }
    }
    if (c.Check.contains("layers")) {
        const size_t layers = document->BaseData.LayerInfoOil.size();
        if (static_cast<int>(layers) != c.Check["layers"].get<int>()) {
            return QStringLiteral("the document has %1 layers").arg(layers);
        }
    }
    if (c.Check.contains("file")) {
        const std::filesystem::path wanted(c.Check["file"].get<std::string>());
        if (session->FileName() != wanted) {
            return QStringLiteral("the document is %1")
                .arg(ToQString(session->FileName().string()));
        }
    }
    return {};
}

// The document's base parameter of that code is V within the relative bound R.
QString BaseParamIs(const TCheckContext& c) {
    const std::string code = c.Check["code"].get<std::string>();
    const TParam* p = c.Document->BaseData.BaseParams.FindByCode(code);
    if (!p) {
        return c.Cannot(QStringLiteral("the document has no base parameter %1")
                            .arg(QString::fromStdString(code)));
    }
    const double value = c.Check["value"].get<double>();
    const double rel = c.Check["rel"].get<double>();
    const double off =
        value == 0 ? std::abs(p->Value) : std::abs(p->Value - value) / std::abs(value);
    if (!(off <= rel)) {
        return QStringLiteral("the base parameter %1 is %2, not %3")
            .arg(QString::fromStdString(code))
            .arg(p->Value, 0, 'g', 10)
            .arg(value, 0, 'g', 10);
    }
    return {};
}

// The open document's file holds the text V in that table's column (its first row).
QString StoredText(const TCheckContext& c) {
    if (!c.Document->DocumentFile) {
        return c.Cannot(QStringLiteral("the document has no file"));
    }
    const std::string table = c.Check["table"].get<std::string>();
    const std::string column = c.Check["column"].get<std::string>();
    const TDocVariant stored = c.Document->DocumentFile->GetFieldValue(table, column, "");
    const auto* text = std::get_if<std::string>(&stored);
    const std::string wanted = c.Check["value"].get<std::string>();
    if (!text || *text != wanted) {
        return QStringLiteral("the document's %1.%2 holds \"%3\", not \"%4\"")
            .arg(QString::fromStdString(table), QString::fromStdString(column),
                 text ? ToQString(*text) : QStringLiteral("no text"), ToQString(wanted));
    }
    return {};
}

// The matching window's residual box shows the residual of the values its
// matched column shows, within the relative bound R: the window's last fit's
// objective evaluated afresh at them (TAutoMatchFrm::ResidualOfMatchedValues),
// so that a stopped fit cannot show another point's residual.
QString FitResidual(const TCheckContext& c) {
    QWidget* window = ShownWindow(QStringLiteral("TAutoMatchFrm"));
    if (!window) {
        return c.Cannot(QStringLiteral("no matching window is open"));
    }
    auto* box = Named<QLineEdit>(window, QStringLiteral("EdtCcz"));
    bool number = false;
    // The box shows the residual in its unit (a pressure's square in field
    // units): the factor it used takes it back.
    const QVariant factor = box ? box->property("ShownFactor") : QVariant();
    const double shown = (box ? box->text().toDouble(&number) : 0) /
                         (factor.isValid() && factor.toDouble() > 0 ? factor.toDouble() : 1.0);
    if (!number) {
        return QStringLiteral("the residual box shows \"%1\", no number")
            .arg(box ? box->text() : QString());
    }
    double fresh = std::numeric_limits<double>::quiet_NaN();
    if (!QMetaObject::invokeMethod(window, "ResidualOfMatchedValues", Qt::DirectConnection,
                                   Q_RETURN_ARG(double, fresh)) ||
        !std::isfinite(fresh)) {
        return c.Cannot(QStringLiteral("the matching window gives no residual of its values"));
    }
    const double rel = c.Check["rel"].get<double>();
    if (!(std::abs(shown - fresh) <= rel * std::abs(fresh))) {
        return QStringLiteral("the residual box shows %1; the matched values have the residual %2")
            .arg(shown, 0, 'g', 10)
            .arg(fresh, 0, 'g', 10);
    }
    return {};
}

// A fit stopped after it passed its best point: the last engine of the
// matching window's chain, the one stopped, had found worse than an engine
// before it, and the residual box shows the lowest objective of them all
// (within "rel"), the best point the fit found.
QString FitStoppedBest(const TCheckContext& c) {
    QWidget* window = ShownWindow(QStringLiteral("TAutoMatchFrm"));
    if (!window) {
        return c.Cannot(QStringLiteral("no matching window is open"));
    }
    const QVariantList misfits = window->property("EngineMisfits").toList();
    if (misfits.size() < 2) {
        return c.Cannot(QStringLiteral("the last fit ran %1 engine(s); the check needs a chain")
                            .arg(misfits.size()));
    }
    double lowest = std::numeric_limits<double>::infinity();
    for (const QVariant& m : misfits) {
        lowest = std::min(lowest, m.toDouble());
    }
    const double last = misfits.back().toDouble();
    if (!(last > lowest)) {
        return QStringLiteral("the stopped engine had found %1, no worse than the best %2: the "
                              "fit had not passed its best point")
            .arg(last, 0, 'g', 10)
            .arg(lowest, 0, 'g', 10);
    }
    auto* box = Named<QLineEdit>(window, QStringLiteral("EdtCcz"));
    bool number = false;
    const double shown = box ? box->text().toDouble(&number) : 0;
    const double rel = c.Check["rel"].get<double>();
    if (!number || !(std::abs(shown - lowest) <= rel * lowest)) {
        return QStringLiteral("the residual box shows \"%1\"; the best objective the fit found "
                              "is %2 (the stopped engine's %3)")
            .arg(box ? box->text() : QString())
            .arg(lowest, 0, 'g', 10)
            .arg(last, 0, 'g', 10);
    }
    return {};
}

// What a widget shows as a user reads it: a label's, an edit's, a memo's or a
// spin box's text, a list's current item, a table cell ("at": [row, column]), a
// plot's axis title ("axis": "left", "bottom" or "right"), its result box
// ("axis": "note") or its own title ("axis": "title"); the widget found as a
// user looks for it ("window": a window's class to look in). "text": the whole
// text, or [Chinese, English] the one of the run's language; "contains": the pieces
// it holds (the unit labels beside the values); "value" (and "rel"): the
// number it starts with, "after" the piece that comes before it (or
// [Chinese, English] the one of the run's language).
QString TextOfWidget(QWidget* widget, const nlohmann::json& check) {
    if (auto* plot = qobject_cast<QCustomPlot*>(widget)) {
        const std::string axis = check.value("axis", std::string("left"));
        if (axis == "note") {
            auto* chart = qobject_cast<TBaseChart*>(plot);
            return chart && chart->ResultAnnotation ? chart->ResultAnnotation->text() : QString();
        }
        if (axis == "title") {
            auto* chart = qobject_cast<TBaseChart*>(plot);
            return chart ? chart->TitleText() : QString();
        }
        QCPAxis* a = axis == "bottom" ? plot->xAxis : axis == "right" ? plot->yAxis2 : plot->yAxis;
        return a ? AxisTitle(a) : QString();
    }
    if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        const auto cell = check.value("at", std::vector<int>{0, 0});
        if (cell.size() != 2) {
            return {};
        }
        if (cell[0] < 0) {
            const QTableWidgetItem* header = table->horizontalHeaderItem(cell[1]);
            return header ? header->text() : QString();
        }
        const QTableWidgetItem* item = table->item(cell[0], cell[1]);
        return item ? item->text() : QString();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        return memo->toPlainText();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
        return spin->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    return widget->windowTitle();
}

QString WidgetShows(const TCheckContext& c) {
    const QString name = QString::fromStdString(c.Check["name"].get<std::string>());
    QWidget* widget = nullptr;
    if (c.Check.contains("window")) {
        widget = Named<QWidget>(
            ShownWindow(QString::fromStdString(c.Check["window"].get<std::string>())), name);
    } else {
        widget = ForUser<QWidget>(c.Run.Window(), name);
        // The analysis plots carry no names of their own: a plot by its class.
        if (!widget) {
            widget = PlotForUser(c.Run.Window(), name);
        }
    }
    if (!widget) {
        return c.Cannot(QStringLiteral("no widget %1 is shown").arg(name));
    }
    const QString text = TextOfWidget(widget, c.Check);
    if (c.Check.contains("text")) {
        const nlohmann::json& texts = c.Check["text"];
        if (texts.is_array() && texts.size() != 2) {
            return c.Cannot(QStringLiteral("\"text\" holds a Chinese and an English text"));
        }
        const nlohmann::json& own =
            texts.is_array() ? texts[c.Language == "english" ? 1 : 0] : texts;
        const QString wanted = QString::fromStdString(own.get<std::string>());
        if (text != wanted) {
            return QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(name, text, wanted);
        }
    }
    if (c.Check.contains("contains")) {
        for (const std::string& piece : c.Check["contains"].get<std::vector<std::string>>()) {
            if (!text.contains(QString::fromStdString(piece))) {
                return QStringLiteral("%1 shows \"%2\", without \"%3\"")
                    .arg(name, text, QString::fromStdString(piece));
            }
        }
    }
    if (c.Check.contains("value")) {
        QString rest = text;
        if (c.Check.contains("after")) {
            // [Chinese, English]: the piece of the run's language.
            const nlohmann::json& pieces = c.Check["after"];
            const nlohmann::json& own = pieces.is_array() && pieces.size() == 2
                                            ? pieces[c.Language == "english" ? 1 : 0]
                                            : pieces;
            const QString after = QString::fromStdString(own.get<std::string>());
            const qsizetype at = rest.indexOf(after);
            if (at < 0) {
                return QStringLiteral("%1 shows \"%2\", without \"%3\"").arg(name, text, after);
            }
            rest = rest.mid(at + after.size());
        }
        // The number at the start of what is left: digits, sign, point, exponent.
        static const QRegularExpression number(
            QStringLiteral("^\\s*:?\\s*([-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?)"));
        const QRegularExpressionMatch m = number.match(rest);
        bool ok = false;
        const double got = m.hasMatch() ? m.captured(1).toDouble(&ok) : 0;
        if (!ok) {
            return QStringLiteral("%1 shows \"%2\", no number there").arg(name, text);
        }
        return Within(name, got, c.Check["value"].get<double>(), c.Check.value("rel", 1e-6), 4);
    }
    return {};
}

// The main window's title (with the name of a maximised window) in the run's
// language: in English it holds no Chinese character.
QString TitleInLanguage(const TCheckContext& c) {
    const QString title = c.Run.Window().windowTitle();
    const bool chinese = std::any_of(title.begin(), title.end(), [](QChar ch) {
        return ch.unicode() >= 0x3000 && ch.unicode() <= 0x9FFF;
    });
    if (c.Language == "english" && chinese) {
        return QStringLiteral("the title \"%1\" is not in English").arg(title);
    }
    return {};
}

// ---- Plots' read-outs and lines

// A text the program shows ("what" names it in a failure): it holds every text
// of "contains" (a text or a list), none of "lacks", matches the regular
// expression "matches", and the number after the text "number-after" lies
// within "rel" of "value", is kept under "keep", or lies within "abs" of the
// number kept under "kept" plus "plus" (a result that must move by a known
// amount when one input changes).
QString ShownTextChecks(const TCheckContext& c, const QString& what, const QString& text) {
    const QString shown = QString(text)
                              .replace(QStringLiteral("\r\n"), QStringLiteral(" / "))
                              .replace(QLatin1Char('\n'), QStringLiteral(" / "));
    std::vector<std::string> wanted;
    if (c.Check.contains("contains")) {
        wanted = c.Check["contains"].is_array()
                     ? c.Check["contains"].get<std::vector<std::string>>()
                     : std::vector{c.Check["contains"].get<std::string>()};
    }
    for (const std::string& part : wanted) {
        if (!text.contains(QString::fromStdString(part))) {
            return QStringLiteral("%1 \"%2\" does not hold \"%3\"")
                .arg(what, shown, QString::fromStdString(part));
        }
    }
    if (c.Check.contains("lacks") &&
        text.contains(QString::fromStdString(c.Check["lacks"].get<std::string>()))) {
        return QStringLiteral("%1 \"%2\" holds \"%3\"")
            .arg(what, shown, QString::fromStdString(c.Check["lacks"].get<std::string>()));
    }
    if (c.Check.contains("matches")) {
        const QRegularExpression pattern(
            QString::fromStdString(c.Check["matches"].get<std::string>()));
        if (!pattern.isValid()) {
            return c.Cannot(QStringLiteral("\"matches\" is no regular expression"));
        }
        if (!pattern.match(text).hasMatch()) {
            return QStringLiteral("%1 \"%2\" does not match \"%3\"")
                .arg(what, shown, pattern.pattern());
        }
    }
    if (!c.Check.contains("number-after")) {
        return {};
    }
    const bool compared = c.Check.contains("value") && c.Check.contains("rel");
    const bool kept =
        c.Check.contains("kept") && c.Check.contains("plus") && c.Check.contains("abs");
    if (!compared && !kept && !c.Check.contains("keep")) {
        return c.Cannot(QStringLiteral("\"number-after\" needs \"value\" and \"rel\", \"keep\", or "
                                       "\"kept\", \"plus\" and \"abs\""));
    }
    const QString after = QString::fromStdString(c.Check["number-after"].get<std::string>());
    const qsizetype at = text.indexOf(after);
    if (at < 0) {
        return QStringLiteral("%1 \"%2\" holds no \"%3\"").arg(what, shown, after);
    }
    const QRegularExpression number(QStringLiteral("^\\s*([-+]?[0-9.]+(?:[eE][-+]?[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(text.mid(at + after.size()));
    if (!m.hasMatch()) {
        return QStringLiteral("%1 \"%2\" has no number after \"%3\"").arg(what, shown, after);
    }
    const double got = m.captured(1).toDouble();
    const QString name = QStringLiteral("the number of %1 after \"%2\"").arg(what, after.trimmed());
    std::map<std::string, double>& values = c.Run.KeptValues();
    if (c.Check.contains("keep")) {
        values[c.Check["keep"].get<std::string>()] = got;
    }
    if (kept) {
        const auto old = values.find(c.Check["kept"].get<std::string>());
        if (old == values.end()) {
            return c.Cannot(QStringLiteral("no number was kept as %1")
                                .arg(QString::fromStdString(c.Check["kept"].get<std::string>())));
        }
        const double want = old->second + c.Check["plus"].get<double>();
        if (!(std::abs(got - want) <= c.Check["abs"].get<double>())) {
            return QStringLiteral("%1 is %2, not %3 (the kept %4 %5 %6, allowed %7)")
                .arg(name)
                .arg(got, 0, 'g', 8)
                .arg(want, 0, 'g', 8)
                .arg(old->second, 0, 'g', 8)
                .arg(c.Check["plus"].get<double>() < 0 ? QStringLiteral("less")
                                                       : QStringLiteral("plus"))
                .arg(std::abs(c.Check["plus"].get<double>()), 0, 'g', 6)
                .arg(c.Check["abs"].get<double>(), 0, 'g', 3);
        }
    }
    return compared
               ? Within(name, got, c.Check["value"].get<double>(), c.Check["rel"].get<double>(), 3)
               : QString();
}

// The point read-out shown now (the marks tip under the mouse), by ShownTextChecks.
QString TooltipShown(const TCheckContext& c) {
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    if (tip.isEmpty()) {
        return QStringLiteral("no point read-out is shown");
    }
    return ShownTextChecks(c, QStringLiteral("the read-out"), tip);
}

// The result note of a plot ("plot"), shown, by ShownTextChecks.
QString PlotNoteShown(const TCheckContext& c) {
    const QString name = QString::fromStdString(c.Check["plot"].get<std::string>());
    auto* plot = dynamic_cast<TBaseChart*>(PlotForUser(c.Run.Window(), name));
    if (!plot || !plot->ResultAnnotation) {
        return c.Cannot(QStringLiteral("no plot %1 with a result note").arg(name));
    }
    if (!plot->ResultAnnotation->visible()) {
        return QStringLiteral("the plot %1 shows no result note").arg(name);
    }
    return ShownTextChecks(c, QStringLiteral("the note of %1").arg(name),
                           plot->ResultAnnotation->text());
}

// The plot's fitted-line layer holds a level line at "level" (the plot's
// internal value) across the plot's measured points: the diagnostic reference
// lines (SLPD = 1 on the SLPD plot, the SLPD curve's line on the log-log plot).
QString PlotLevelLine(const TCheckContext& c) {
    const QString name = QString::fromStdString(c.Check["plot"].get<std::string>());
    auto* plot = dynamic_cast<TBaseChart*>(PlotForUser(c.Run.Window(), name));
    if (!plot) {
        return c.Cannot(QStringLiteral("no plot %1 is shown").arg(name));
    }
    const TPlotGraphs graphs = GraphsOf(*plot);
    if (!graphs.Points) {
        return c.Cannot(QStringLiteral("the plot %1 shows no points").arg(name));
    }
    const TPlotPoints points = GraphPoints(*graphs.Points);
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end());
    const double level = c.Check["level"].get<double>();
    for (int i = 0; i < plot->FittedLines.Count(); ++i) {
        const TChartLineTool::TLine l = plot->FittedLines.Line(i);
        const bool flat = std::abs(l.Y0 - level) <= 1e-9 * std::abs(level) &&
                          std::abs(l.Y1 - level) <= 1e-9 * std::abs(level);
        if (flat && std::min(l.X0, l.X1) <= lo->first && std::max(l.X0, l.X1) >= hi->first) {
            return {};
        }
    }
    return QStringLiteral("the plot %1 holds no line at %2 across its points (%3 lines)")
        .arg(name)
        .arg(level)
        .arg(plot->FittedLines.Count());
}

// The history plot's rate line is the document's rate history with its first
// rate drawn as the second (the rate before the first change is not known).
QString RateLineDrawn(const TCheckContext& c) {
    const TAnalysisPlotsFrm* plots = c.Run.Window().AnalysisPlots();
    const TBaseSeries* line = plots ? plots->Charts().HistoryFlowLine : nullptr;
    if (!line) {
        return c.Cannot(QStringLiteral("the history plot has no rate line"));
    }
    const TTestDataRecord& r = c.Document->AnalysisData.RateHistory;
    const size_t n = static_cast<size_t>(std::max(r.Count, 0));
    if (n < 2 || r.Time.size() <= n || r.Value.size() <= n) {
        return c.Cannot(QStringLiteral("the document has no rate history of two rows"));
    }
    if (line->Count() != static_cast<int>(n)) {
        return QStringLiteral("the rate line has %1 corners, the rate history %2 rows")
            .arg(line->Count())
            .arg(n);
    }
    for (size_t i = 0; i < n; ++i) {
        const double want = r.Value[i == 0 ? 2 : i + 1];
        if (line->XValues()[i] != r.Time[i + 1] || line->YValues()[i] != want) {
            return QStringLiteral("the rate line's corner %1 is (%2, %3), not (%4, %5)")
                .arg(i + 1)
                .arg(line->XValues()[i], 0, 'g', 8)
                .arg(line->YValues()[i], 0, 'g', 8)
                .arg(r.Time[i + 1], 0, 'g', 8)
                .arg(want, 0, 'g', 8);
        }
    }
    return {};
}

// ---- Tables and windows' kept results

// The text of a table's cell ("table", "row", "column", from 0, as the window
// shows it): equal to "value" when it is a text (one of them for a list of
// texts), within "rel" of it when it is a number.
QString CellShows(const TCheckContext& c) {
    const QString name = QString::fromStdString(c.Check["table"].get<std::string>());
    auto* view = ForUser<QAbstractItemView>(c.Run.Window(), name);
    QAbstractItemModel* model = view ? view->model() : nullptr;
    const int row = c.Check["row"].get<int>();
    const int column = c.Check["column"].get<int>();
    const QModelIndex index = model ? model->index(row, column) : QModelIndex();
    if (!index.isValid()) {
        return c.Cannot(QStringLiteral("no table %1 with a cell (%2, %3) is shown")
                            .arg(name)
                            .arg(row)
                            .arg(column));
    }
    const QString shown = index.data(Qt::DisplayRole).toString();
    const nlohmann::json& value = c.Check["value"];
    if (value.is_array()) {
        // A text in each language the scenario runs in: the cell shows one of them.
        QStringList texts;
        for (const nlohmann::json& text : value) {
            texts << QString::fromStdString(text.get<std::string>());
        }
        return texts.contains(shown)
                   ? QString()
                   : QStringLiteral("the cell (%1, %2) of %3 shows \"%4\", none of \"%5\"")
                         .arg(row)
                         .arg(column)
                         .arg(name, shown, texts.join(QStringLiteral("\", \"")));
    }
    if (value.is_string()) {
        const QString want = QString::fromStdString(value.get<std::string>());
        return shown == want ? QString()
                             : QStringLiteral("the cell (%1, %2) of %3 shows \"%4\", not \"%5\"")
                                   .arg(row)
                                   .arg(column)
                                   .arg(name, shown, want);
    }
    if (!c.Check.contains("rel")) {
        return c.Cannot(QStringLiteral("a number \"value\" needs \"rel\""));
    }
    bool number = false;
    const double got = shown.toDouble(&number);
    if (!number) {
        return QStringLiteral("the cell (%1, %2) of %3 shows \"%4\", no number")
            .arg(row)
            .arg(column)
            .arg(name, shown);
    }
    return Within(QStringLiteral("the cell (%1, %2) of %3").arg(row).arg(column).arg(name), got,
                  value.get<double>(), c.Check["rel"].get<double>(), 3);
}

// A list of numbers an open window keeps in its property "name" (one per
// result: the gas profile's bottom-hole pressure of each sample), kept under
// "keep", or equal within "rel" to the list kept under "same-as", element by
// element and in length.
QString WindowList(const TCheckContext& c) {
    const QString wanted = QString::fromStdString(c.Check["window"].get<std::string>());
    const std::string name = c.Check["name"].get<std::string>();
    QWidget* window = ShownWindow(wanted);
    if (!window) {
        return c.Cannot(QStringLiteral("no window %1 is open").arg(wanted));
    }
    const QVariantList list = window->property(name.c_str()).toList();
    if (list.isEmpty()) {
        return QStringLiteral("the window %1 shows no %2")
            .arg(wanted, QString::fromStdString(name));
    }
    std::map<std::string, double>& kept = c.Run.KeptValues();
    if (c.Check.contains("keep")) {
        const std::string key = c.Check["keep"].get<std::string>();
        kept[key + "#count"] = static_cast<double>(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            kept[key + "#" + std::to_string(i)] = list[i].toDouble();
        }
    }
    if (c.Check.contains("same-as")) {
        if (!c.Check.contains("rel")) {
            return c.Cannot(QStringLiteral("\"same-as\" needs \"rel\""));
        }
        const std::string key = c.Check["same-as"].get<std::string>();
        const auto count = kept.find(key + "#count");
        if (count == kept.end()) {
            return c.Cannot(
                QStringLiteral("no list was kept as %1").arg(QString::fromStdString(key)));
        }
        if (static_cast<double>(list.size()) != count->second) {
            return QStringLiteral("the window %1 shows %2 values of %3, %4 were kept as %5")
                .arg(wanted)
                .arg(list.size())
                .arg(QString::fromStdString(name))
                .arg(count->second)
                .arg(QString::fromStdString(key));
        }
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString off = Within(
                QStringLiteral("value %1 of %2").arg(i + 1).arg(QString::fromStdString(name)),
                list[i].toDouble(), kept[key + "#" + std::to_string(i)],
                c.Check["rel"].get<double>(), 4);
            if (!off.isEmpty()) {
                return off;
            }
        }
    }
    return {};
}

} // namespace

const std::vector<TCheckKind>& CheckKinds() {
    static const std::vector<TCheckKind> kinds = {
        {"window", {"class"}, {"open"}, false, WindowOpen},
        {"help", {"page"}, {}, false, HelpShown},
        {"enabled", {"command"}, {"value"}, false, CommandEnabled},
        {"message", {"key|text"}, {}, false, MessageShown},
        {"points", {"plot", "min|count"}, {"graph"}, false, PlotPoints},
        {"notes", {}, {}, false, NotesInside},
        {"value", {"window", "name", "value", "rel"}, {}, false, WindowValue},
        {"objective", {"keep|not-above"}, {"window"}, false, FitObjective},
        {"tool-agrees", {"path"}, {"rel", "own-estimate"}, false, ToolAgrees},
        {"matched-history", {"within"}, {}, false, MatchedHistory},
        {"matched-loglog", {"rel"}, {"plot", "stored", "except", "keep"}, false, MatchedLogLog},
        {"model-slope", {"from", "to", "value", "abs"}, {"curve"}, false, ModelSlope},
        {"aux-curve", {"kind"}, {"model", "rel", "except"}, false, AuxiliaryCurveShown},
        {"on-curves", {"plot", "rel"}, {"above"}, false, PointsOnCurves},
        {"dataset", {"param"}, {"min", "source", "at", "value", "rel"}, true, DataSet},
        {"history",
         {"pressure-min"},
         {"pressure-max", "rates", "pressures", "rate-row", "rate", "rate-time", "rel", "points",
          "no-points"},
         true,
         History},
        {"analysis", {"on"}, {}, true, AnalysisOn},
        {"interference", {"result", "value", "rel"}, {}, true, InterferenceResult},
        {"interference-cleared", {}, {}, true, InterferenceCleared},
        {"model", {"code"}, {}, true, CurrentModelIs},
        {"modified", {"value"}, {}, true, DocumentModified},
        {"param", {"code", "value", "rel"}, {}, true, FittedParam},
        {"kept", {"code", "value"}, {}, true, KeptParam},
        {"result", {"code", "value", "rel|abs"}, {"segment", "line"}, true, ModelResult},
        {"unread", {"code"}, {"segment", "line", "remark"}, true, UnreadResult},
        {"segment", {"segment", "calculated"}, {}, true, SegmentState},
        {"segment-plot", {"segment"}, {}, true, SegmentPlotShown},
        {"coordinate", {"number"}, {}, true, CoordinateShown},
        {"semilog-model", {"within"}, {"except"}, false, SemilogModelOnPoints},
        {"analysis-shown", {"value"}, {}, false, AnalysisShown},
        {"pictures", {"min"}, {}, true, StoredPictures},
        {"note", {"plot", "param"}, {}, true, NoteShowsParam},
        {"stored-note", {"title", "param"}, {}, true, StoredNoteShowsParam},
        {"shown-value",
         {"window|plot", "code", "value", "rel|abs"},
         {"row", "label", "column"},
         true,
         ShownValue},
        {"micro-injection", {"quantity", "value", "rel"}, {}, true, MicroInjectionResult},
        {"file", {"path", "docx|pdf|response|tavix|image|text"}, {"keep"}, false, FileWritten},
        {"checked", {"name", "value"}, {}, false, ButtonChecked},
        {"base", {"code", "value", "rel"}, {}, true, BaseParamIs},
        {"stored-text", {"table", "column", "value"}, {}, true, StoredText},
        {"fit-residual", {"rel"}, {}, false, FitResidual},
        {"fit-stopped-best", {"rel"}, {}, false, FitStoppedBest},
        {"document", {}, {"open", "modified", "well", "layers", "file"}, false, DocumentIs},
        {"title", {}, {}, false, TitleInLanguage},
        {"shown",
         {"name"},
         {"window", "text", "contains", "value", "rel", "after", "at", "axis"},
         false,
         WidgetShows},
        {"tooltip",
         {},
         {"contains", "lacks", "matches", "number-after", "value", "rel", "keep", "kept", "plus",
          "abs"},
         false,
         TooltipShown},
        {"plot-note",
         {"plot"},
         {"contains", "lacks", "matches", "number-after", "value", "rel", "keep", "kept", "plus",
          "abs"},
         false,
         PlotNoteShown},
        {"plot-line", {"plot", "level"}, {}, false, PlotLevelLine},
        {"rate-line", {}, {}, true, RateLineDrawn},
        {"cell", {"table", "row", "column", "value"}, {"rel"}, false, CellShows},
        {"window-list", {"window", "name", "keep|same-as"}, {"rel"}, false, WindowList},
        {"window-range", {"window", "name", "from", "to"}, {}, false, WindowRange},
    };
    return kinds;
}

namespace {

const TCheckKind* FindCheckKind(const std::string& name) {
    for (const TCheckKind& kind : CheckKinds()) {
        if (name == kind.Name) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace

std::string CheckProblem(const json& check) {
    if (!check.contains("check") || !check["check"].is_string()) {
        return "\"check\" names no kind of check";
    }
    const std::string name = check["check"].get<std::string>();
    const TCheckKind* kind = FindCheckKind(name);
    if (!kind) {
        return "no check \"" + name + "\"";
    }
    std::set<std::string> known = kind->May;
    known.insert("check");
    for (const std::string& group : kind->Needs) {
        bool have = false;
        size_t from = 0;
        while (from <= group.size()) {
            const size_t bar = std::min(group.find('|', from), group.size());
            const std::string field = group.substr(from, bar - from);
            known.insert(field);
            have = have || check.contains(field);
            from = bar + 1;
        }
        if (!have) {
            return "the check \"" + name + "\" needs \"" + group + "\"";
        }
    }
    for (const auto& [field, value] : check.items()) {
        if (!known.count(field)) {
            return "the check \"" + name + "\" has no field \"" + field + "\"";
        }
    }
    return {};
}

QString EvaluateCheck(TScreenshotRun& run, const json& check) {
    const std::string language = TdmMain::Instance() ? TdmMain::Instance()->Language : "chinese";
    TDataManager* document = run.Session() ? run.Session()->DataManager() : nullptr;
    const TCheckContext context{check, run, document, language};
    const TCheckKind* kind = FindCheckKind(check.value("check", std::string()));
    if (!kind) {
        return context.Cannot(QStringLiteral("no such check"));
    }
    if (kind->ReadsDocument && !document) {
        return context.Cannot(QStringLiteral("no document is open"));
    }
    try {
        return kind->Evaluate(context);
    } catch (const json::exception& e) {
        return context.Cannot(QStringLiteral("a field of the wrong type: %1").arg(e.what()));
    }
}

} // namespace tavix
