#include "tavix/ui/automatch/AutoMatchDialog.h"

#include "tavix/automatch/CoordinateRequests.h"
#include "tavix/automatch/DocumentMatch.h"
#include "tavix/core/CaughtErrors.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/matching/FitModel.h"
#include "tavix/matching/MatchedCurves.h"
#include "tavix/matching/StartEstimate.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelCode.h"
#include "tavix/ui/automatch/AutoMatchForm.h"
#include "tavix/ui/automatch/AutosimulateForm.h"
#include "tavix/ui/charts/MatchedCurvePlots.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/MatchPointWindow.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <exception>

namespace tavix {
namespace {

// Whether the fit list holds the values of a Python reply (the fitted ones and
// the initial pressure).
bool HoldsReply(const TParamItems& params, const TPythonMatchReply& reply) {
    if (params.Count() != static_cast<int>(reply.Values.size()) + 1) {
        return false;
    }
    for (std::size_t i = 0; i < reply.Values.size(); ++i) {
        if (params[static_cast<int>(i)].Value != reply.Values[i]) {
            return false;
        }
    }
    return params[params.Count() - 1].Value == reply.InitialPressure;
}

// The matched curves of the model's values on the main window's plots. A model
// fitted on the Python side: the last reply's curves while the model holds its
// values, else those of a forward run at the values (manual tuning); other
// models: computed here.
// The results the report gives beside the accepted match's parameters: the
// flow capacity, the radius of investigation over the analysed period and, for
// a match at an observation point, the storativity at the observation well.
void StoreAcceptedMatchResults(TDocumentSession& session) {
    TDataManager* document = session.DataManager();
    if (!document || !session.CurrentModel) {
        return;
    }
    const TTestDataRecord& periods = document->AnalysisData.FlowPeriods;
    const std::size_t k = static_cast<std::size_t>(std::max(document->AnalysisData.PeriodId, 0));
    const double hours =
        k + 1 < periods.Time.size() ? periods.Time[k + 1] - periods.Time[k] : std::nan("");
    const TParam* distance = document->BaseData.BaseParams.FindByCode("1.22");
    SaveMatchDerivedResults(*document->DocumentFile, *session.CurrentModel, session.AnalysisParams,
                            hours, session.CurrentState.CurrentLanguageName,
                            distance ? distance->Value : 0.0);
}

// False when the curves were to go through the coordinate transformation and a
// reply came back empty: nothing is drawn then.
bool DrawDocumentMatchedCurves(TDocumentSession& session, IMainWindow* main,
                               const TAutoMatchPresenter& presenter,
                               const TPythonMatchData& pythonData) {
    auto* charts = main ? dynamic_cast<TChartSeriesManager*>(&main->AnalysisCharts()) : nullptr;
    TDataManager* document = session.DataManager();
    if (!charts || !document || !session.CurrentModel) {
        return true;
    }
    TModel& model = *session.CurrentModel;
    std::string reportError;
    const TTestDataRecord& rates = document->AnalysisData.RateHistory;
    const double historyStart = rates.Time.size() > 1 ? rates.Time[1] : 0.0;
    TMatchedCurveSet set;
    // The road the fit takes: the engine's reply where the window fits through
    // the Python side, else the program's own kernel. A program without an
    // interpreter fits a member it computes itself on that kernel and draws it
    // so; a member computed only on the Python side says so (the native road
    // throws), never draws nothing in silence.
    if (!model.PythonModelId.empty() && presenter.Python) {
        const auto& last = presenter.LastPythonReply();
        TPythonMatchReply reply;
        if (last && HoldsReply(model.Params, *last)) {
            reply = *last;
        } else if (TdmModel* requests = TdmModel::Instance()) {
            reply = PythonForwardRun(*requests, model, session.AnalysisParams,
                                     pythonData)(model.Params);
        } else {
            return true; // no interpreter: nothing to draw with
        }
        const double first = model.Params.Count() > 0 ? model.Params[0].Value : 0.0;
        set = MatchedCurvesFromReply(reply, pythonData,
                                     DocumentMatchedInputs(session).CoordinateSystem,
                                     session.AnalysisParams, first);
        // The drawdown view from the program's own kernel of the member; a
        // member the program has no kernel for keeps the ordinary view.
        if (!DrawdownViewKind(model.ModelCode).empty()) {
            try {
                model.ToDimensionless(session.AnalysisParams);
                AddDrawdownView(set, model, session.AnalysisParams);
            } catch (const std::exception&) {
                set.DrawdownViewKind.clear();
                LogCaughtError("Computing the drawdown view of " + model.ModelCode);
            }
        }
    } else {
        // The report's value of the matched model, its first dimensionless value,
        // written at every redraw of a native model's curves (the slug test
        // writes none).
        // A file that cannot be written is told after the curves are drawn.
        model.ToDimensionless(session.AnalysisParams);
        if (model.DimensionlessParams.Count() > 0) {
            try {
                WriteMatchedValueForReport(session.CurrentState.CurrentLanguageName,
                                           document->BaseData.WellBaseInfo.WellName,
                                           model.ModelCode, model.DimensionlessParams[0].Value);
            } catch (const std::exception& error) {
                reportError = error.what();
            }
        }
        const TNativeMatchedInputs in = DocumentMatchedInputs(
            session, presenter.LastParamHandSet() ? presenter.HandSetLastValue() : std::nullopt);
        set = ComputeNativeMatchedCurves(model, session.AnalysisParams, in);
    }
    // Horner, equivalent and superposition times: the model's curves in them
    // come from the Python side's coordinate transformation (without an
    // interpreter object, as in a program started without Python, from the
    // transform here). A start-up pressure gradient model's curves are always
    // drawn from the transform here.
    if (!IsThresholdGradientModelCode(model.ModelCode) && UsesCoordinateRequests(set)) {
        if (TdmModel* requests = TdmModel::Instance();
            requests && !TransformMatchedCurves(*requests, set)) {
            return false;
        }
    }
    DrawMatchedCurves(*charts, set, historyStart);
    if (!reportError.empty()) {
        throw EFileError(reportError);
    }
    return true;
}

// Whether the model still holds the values it was chosen with (the initial
// pressure aside): nothing typed, matched or estimated for it yet.
bool HoldsItsDefaults(const TDocumentSession& session, const TModel& model) {
    if (!session.ModelFactory) {
        return false;
    }
    // Made from the model's own snapshot, so that it is the same kind of model
    // (a transient dual-porosity model's block shape among what it read).
    const std::unique_ptr<TModel> fresh =
        session.ModelFactory(model.ModelCode, {.Document = session.DataManager(),
                                               .Language = session.CurrentState.CurrentLanguageName,
                                               .UnitSystem = session.CurrentState.CurrentUnitName,
                                               .Context = model.Context});
    if (!fresh || fresh->Params.Count() != model.Params.Count()) {
        return false;
    }
    for (int i = 0; i < model.Params.Count(); ++i) {
        if (model.Params[i].Symbol != "pi" && model.Params[i].Value != fresh->Params[i].Value) {
            return false;
        }
    }
    return true;
}

// The Python road of a model the engine runs: the fit, its stop and the
// intervals at the reply's values, on the request data taken once.
void AttachPythonRoad(TAutoMatchFrm* frm, TdmMain& dmMain, TDocumentSession& session, TModel& model,
                      const std::shared_ptr<TPythonMatchData>& pythonData, TFitInputs inputs) {
    TdmMain* dm = &dmMain;
    const TWellDataRecord well = session.AnalysisParams;
    frm->Presenter().Python = TPythonFitRoad{
        .Run =
            [dm, &model, well, pythonData, frm](const std::string& method,
                                                const std::string& text) {
                TPythonMatchData data = *pythonData;
                data.Method = method;
                data.IterationText = text;
                // The window's objective: the pressure history, the textbook
                // residuals or the engine's own specified form.
                const TObjectiveKind objective = frm->Presenter().Objective();
                data.PressureResiduals = objective == TObjectiveKind::Pressure;
                data.TextbookResiduals = objective == TObjectiveKind::Textbook;
                data.WholeRecord = frm->Presenter().WholeRecord();
                return RunPythonMatching(*TdmModel::Instance(), *dm, StopMarkerFileName(), model,
                                         well, data);
            },
        .Stop = [] { DeleteStopMarker(StopMarkerFileName()); },
        // The intervals at the reply's values from the engine's forward runs,
        // on the residuals of the objective the fit minimised.
        .Intervals =
            [&model, well, pythonData, frm, inputs = std::move(inputs)](TFitControl& control) {
                TFitOptions options;
                options.Objective = frm->Presenter().Objective();
                options.Weights = pythonData->Weights;
                return PythonModelIntervals(
                    model, inputs, *pythonData, options,
                    PythonForwardRun(*TdmModel::Instance(), model, well, *pythonData), control);
            },
    };
}

// Whether the record's start estimate serves the model: every model but a
// numerical one, whether the program or the engine computes it. The engine's
// members (a channel, a U, a wedge, a rectangle) are given their k, S and C
// and their sides from the record as the program's own members are; their
// defaults (k 50 um2, the sides 50 km away) would leave the engine no fit.
bool EstimatesItsStart(const TModel& model) {
    return model.PythonModelId.empty() || !model.NumericalModel;
}

// No earlier match to start from: the record's own estimates, shown before the
// fit, following the objective and the bounds the window shows.
void ProposeRecordStart(TAutoMatchFrm* frm, IMainWindow* main, TModel& model) {
    TStartProposal start = frm->EstimateStart();
    // The fit values the straight lines' results gave (a fault's distance, k
    // and S of a semi-log line ...) over the record's own estimates.
    if (ProposeFromLineEstimates(start, model.Params, model.LineEstimates)) {
        frm->ProposeStart(start);
        frm->SetStartNote("message7243");
    }
    // The diagnostic lines the user drew on the log-log plot (the unit slope
    // of storage, the level of radial flow) give C, k and S over the record's
    // own estimates.
    auto* charts = main ? dynamic_cast<TChartSeriesManager*>(&main->AnalysisCharts()) : nullptr;
    if (charts && ProposeFromDiagnosticLines(start, model.Params, charts->DiagnosticLineStart())) {
        frm->ProposeStart(start);
        frm->SetStartNote("message5312");
        // What the start column took from the lines, by symbol (internal units).
        const TDiagnosticStart lines = charts->DiagnosticLineStart();
        for (const auto& [code, value] :
             {std::pair{"17.1", lines.C}, std::pair{"17.3", lines.K}, std::pair{"17.2", lines.S}})
            if (const TParam* p = model.Params.FindByCode(code); p && std::isfinite(value))
                frm->setProperty(("Start" + p->Symbol).c_str(), value);
    }
}

// What the window does with a fit: the curves redrawn, the residual and the
// document's marks after a fit that ended normally, and the results stored
// with the match pictures when the user accepts them.
void WireMatchResults(TAutoMatchFrm* frm, TDocumentSession* session, IMainWindow* main,
                      const std::shared_ptr<TPythonMatchData>& pythonData) {
    const auto redraw = [session, main, frm, pythonData] {
        try {
            if (!DrawDocumentMatchedCurves(*session, main, frm->Presenter(), *pythonData)) {
                // A transformation came back empty: said, and nothing drawn.
                const std::string language = session->CurrentState.CurrentLanguageName;
                ShowMessageDialog(frm, GetMessageText("message5970", language),
                                  GetMessageText("message49", language), language, "MB_OK");
                return;
            }
            // The simulation window's note of the fitted values follows the
            // curves (it kept the values the window opened with).
            if (auto* simulation =
                    main ? dynamic_cast<TAutosimulateFrm*>(main->MatchPointWindow()) : nullptr)
                simulation->ShowFittedParameters();
        } catch (const std::exception& error) {
            const std::string language = session->CurrentState.CurrentLanguageName;
            ShowMessageDialog(frm, error.what(), GetMessageText("message1", language), language,
                              "MB_OK");
        }
    };
    frm->Presenter().RedrawCurves = redraw;
    // What a close without OK puts back: the model's parameters, the stored
    // residual, the main window's match flags and the modified flag, as the
    // window found them or as its last OK left them.
    struct TKept {
        TParamItems Params;
        std::optional<double> Residual;
        TAnalysisContext Analysis;
        bool Modified = false;
    };
    const auto keep = [session, main] {
        auto kept = std::make_shared<TKept>();
        kept->Params = session->CurrentModel->Params;
        kept->Residual = LoadMatchResidual(*session->DataManager()->DocumentFile);
        if (main) {
            kept->Analysis = main->Analysis();
        }
        kept->Modified = session->IsModified();
        return kept;
    };
    auto kept = std::make_shared<std::shared_ptr<TKept>>(keep());
    frm->Discarded = [session, main, redraw, kept] {
        const TKept& was = **kept;
        if (!session->CurrentModel || !session->DataManager()) {
            return;
        }
        TParamItems& params = session->CurrentModel->Params;
        for (int i = 0; i < params.Count() && i < was.Params.Count(); ++i) {
            params[i].Value = was.Params[i].Value;
            params[i].MatchValue = was.Params[i].MatchValue;
            params[i].MinValue = was.Params[i].MinValue;
            params[i].MaxValue = was.Params[i].MaxValue;
            params[i].Selected = was.Params[i].Selected;
        }
        if (was.Residual) {
            SaveMatchResidual(*session->DataManager()->DocumentFile, *was.Residual);
        }
        if (main) {
            main->Analysis().AutoMatchDoneFlag = was.Analysis.AutoMatchDoneFlag;
            main->Analysis().MatchingResults = was.Analysis.MatchingResults;
            main->Analysis().ModelJustSelected = was.Analysis.ModelJustSelected;
        }
        redraw();
        session->SetModified(was.Modified);
        if (main) {
            main->UpdateActions();
        }
    };
    frm->FitFinished = [session, main, redraw, frm](const TFitResult& result) {
        if (!result.EndedNormally()) {
            return; // nothing of a stopped or failed fit is in the model
        }
        if (auto residual = frm->Presenter().Residual()) {
            SaveMatchResidual(*session->DataManager()->DocumentFile, *residual);
        }
        session->SetModified(true);
        if (main) {
            main->Analysis().AutoMatchDoneFlag = true;
            main->Analysis().MatchingResults = true;
            main->Analysis().ModelJustSelected = false;
        }
        redraw();
    };
    frm->Accepted = [session, main, redraw, frm, kept, keep] {
        if (session->CurrentState.CurrenModelId.empty() && session->CurrentModel) {
            session->CurrentState.CurrenModelId = session->CurrentModel->ModelCode;
        }
        StoreAcceptedMatchResults(*session);
        session->SetModified(true);
        redraw();
        if (auto* charts =
                main ? dynamic_cast<TChartSeriesManager*>(&main->AnalysisCharts()) : nullptr) {
            try {
                // The measured curves of the log-log plot stored with the match,
                // with the matched model's (what a later test's comparison
                // draws), and its plots for the report's simulation pictures.
                for (const TBaseSeries* series :
                     {static_cast<const TBaseSeries*>(charts->LogLogActual),
                      static_cast<const TBaseSeries*>(charts->LogLogActualDerivative),
                      static_cast<const TBaseSeries*>(charts->LogLogModel),
                      static_cast<const TBaseSeries*>(charts->LogLogModelDerivative)}) {
                    if (series && series->Count() > 0) {
                        charts->SaveSeriesLine(*series, 92, 0, 3, 0);
                    }
                }
                // The log-log plot's box gives the accepted values, whether or
                // not the simulation window (which writes it) is open: the
                // picture filed is drawn from what the report's tables read.
                if (auto* simulation = dynamic_cast<TAutosimulateFrm*>(main->MatchPointWindow())) {
                    simulation->ShowFittedParameters();
                } else {
                    bool numbered = false;
                    ShowFittedNote(*charts, numbered);
                }
                charts->SaveMatchPictures();
            } catch (const std::exception& error) {
                const std::string language = session->CurrentState.CurrentLanguageName;
                ShowMessageDialog(frm, error.what(), GetMessageText("message1", language), language,
                                  "MB_OK");
            }
        }
        if (main) {
            main->UpdateActions();
        }
        *kept = keep(); // a later close without OK comes back to this match
    };
}

} // namespace

std::unique_ptr<TAutoMatchFrm> CreateDocumentAutoMatchFrm(const TWindowContext& c) {
    TDocumentSession* session = c.Session;
    if (!session || !session->DataManager() || !session->CurrentModel) {
        return nullptr;
    }
    TModel& model = *session->CurrentModel;
    auto fitModel = std::make_shared<TModelFitModel>(model);
    std::vector<int> selected, area;
    if (c.Main) {
        // The open simulation window's points (its picks, else its area, else
        // all); without that window, what the analysis context holds.
        if (const IMatchPointWindow* w = c.Main->MatchPointWindow()) {
            selected = w->GetMatchPointIndexes();
        } else {
            selected = c.Main->Analysis().SelectedMatchPoints;
            area = c.Main->Analysis().AreaMatchPoints;
        }
    }
    auto form = std::make_unique<TAutoMatchFrm>(
        *fitModel, model.Params, model.BorderId,
        [session, selected, area] { return DocumentFitRequest(*session, selected, area); },
        c.Parent);
    form->Keep(fitModel);
    TAutoMatchFrm* frm = form.get();
    // A document analysed on pseudo-pressure fits pi as a pseudo-pressure; its
    // row shows and takes MPa through the document's table.
    if (const TDataManager* document = session->DataManager();
        document->AnalysisMethod() == 0 && document->BaseData.PseudoPressureTable.Count > 0) {
        const TMPDataRecord table = document->BaseData.PseudoPressureTable;
        frm->SetPressureScale([table](double m) { return PressureAtPseudoPressure(table, m); },
                              [table](double p) { return PseudoPressureAt(table, p); });
    }
    const std::string language = session->CurrentState.CurrentLanguageName;
    if (!language.empty()) {
        frm->ApplyLanguage(language);
    }

    // The document does not change while the modal dialog is open: the Python
    // request's data are taken once.
    auto pythonData = std::make_shared<TPythonMatchData>(DocumentPythonMatchData(*session));
    frm->Keep(pythonData);
    if (!model.PythonModelId.empty() && c.Dm && TdmModel::Instance()) {
        AttachPythonRoad(frm, *c.Dm, *session, model, pythonData,
                         DocumentFitRequest(*session, selected, area).Inputs);
    }

    const std::optional<double> stored = LoadMatchResidual(*session->DataManager()->DocumentFile);
    frm->ShowStoredResidual(stored);
    // No earlier match to start from (no fit stored, the model as chosen): the
    // record's own estimates, shown before the fit.
    // They follow the objective and the bounds the window shows.
    if (!stored && EstimatesItsStart(model) && HoldsItsDefaults(*session, model)) {
        ProposeRecordStart(frm, c.Main, model);
    }

    WireMatchResults(frm, session, c.Main, pythonData);
    return form;
}

void RegisterAutoMatchDialog(TWindowRegistry& windows) {
    windows.Register("TAutoMatchFrm", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        if (auto form = CreateDocumentAutoMatchFrm(c)) {
            return form;
        }
        return std::make_unique<TStubWindowFrm>("TAutoMatchFrm");
    });
    // The coordinate dialog after a fit of the automatic simulation: the dialog
    // made unseen, its manual tuning run (the matched curves of the model's
    // values drawn in the coordinates now current), then freed.
    windows.RegisterOperation("RedrawMatchedCurves", [](const TWindowContext& c) {
        if (auto form = CreateDocumentAutoMatchFrm(c)) {
            if (auto* tuning = form->findChild<QPushButton*>(QStringLiteral("btnChagPara"))) {
                tuning->click();
            }
        }
    });
}

} // namespace tavix
