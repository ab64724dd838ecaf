#include "tavix/ui/automatch/AutoMatchForm.h"

#include "tavix/automatch/DocumentMatch.h"

#include "tavix/core/MessageText.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WaitBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

constexpr int IntervalColumn = 6;

// The objective box's items: their texts' keys and kinds.
const std::pair<const char*, TObjectiveKind> ObjectiveItems[] = {
    {"message4760", TObjectiveKind::Pressure},
    {"message4761", TObjectiveKind::Textbook},
    {"message4762", TObjectiveKind::Forms},
    {"message5060", TObjectiveKind::FormA},
    {"message5061", TObjectiveKind::FormB},
    {"message5062", TObjectiveKind::FormC},
    {"message5063", TObjectiveKind::FormD},
    {"message5064", TObjectiveKind::FormE},
    // Last, so that the places of the others stay where scenarios find them.
    {"message5400", TObjectiveKind::RobustPressure}};

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(ToQString(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text, bool on) {
    auto* c = new QCheckBox(ToQString(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
}

} // namespace

QString TAutoMatchFrm::FitStartText(const TFitResult& result) const {
    // The start and bounds of the cells in the internal units, by fit code; the engines
    // that ran, the objective and the seed; the kept engine's answer.
    const TAutoMatchPresenter& p = *Presenter_;
    QJsonObject start, bounds, values;
    for (const TParamTableRow& row : p.Table().Rows) {
        if ((*Params_)[row.ParamIndex].Symbol == "pi") {
            continue; // the tool's "pi", fitted with the others unless given
        }
        // In the internal units, which the tool takes, read from the cells as
        // the fit reads them (they show the unit system's units).
        const TParam& param = (*Params_)[row.ParamIndex];
        const TParamTable& table = p.Table();
        const QString code = QString::fromStdString(row.Code);
        start[code] = table.CellValue(param, row.Initial);
        // A fitted value started where the first engine started it (the
        // record's estimate itself where the cell shows it rounded).
        if (!p.EngineEnds().empty()) {
            const TEngineEnd& first = p.EngineEnds().front();
            for (std::size_t j = 0; j < first.Fitted.size() && j < first.Start.size(); ++j) {
                if (first.Fitted[j] == row.ParamIndex) {
                    start[code] = first.Start[j];
                }
            }
        }
        bounds[code] =
            QJsonArray{table.BoundValue(param, row.Min), table.BoundValue(param, row.Max)};
    }
    QJsonArray engines;
    for (const TEngineEnd& end : p.EngineEnds()) {
        engines.append(QString::fromLatin1(FitEngineName(end.Engine)));
    }
    const int kept = p.KeptEngine();
    if (kept >= 0 && static_cast<std::size_t>(kept) < p.EngineEnds().size()) {
        const TEngineEnd& end = p.EngineEnds()[static_cast<std::size_t>(kept)];
        for (std::size_t j = 0; j < end.Fitted.size() && j < end.Values.size(); ++j) {
            for (const TParamTableRow& row : p.Table().Rows) {
                if (row.ParamIndex == end.Fitted[j] && (*Params_)[row.ParamIndex].Symbol != "pi") {
                    values[QString::fromStdString(row.Code)] = end.Values[j];
                }
            }
        }
    }
    // The further starts the local fit had, keyed as the start.
    QJsonArray candidates;
    if (const auto& c = p.Candidates()) {
        for (const std::vector<double>& values : *c) {
            QJsonObject one;
            for (const TParamTableRow& row : p.Table().Rows) {
                const auto i = static_cast<std::size_t>(row.ParamIndex);
                if ((*Params_)[row.ParamIndex].Symbol != "pi" && i < values.size()) {
                    one[QString::fromStdString(row.Code)] = values[i];
                }
            }
            candidates.append(one);
        }
    }
    QJsonObject fit{{"start", start},
                    {"bounds", bounds},
                    {"candidates", candidates},
                    {"engines", engines},
                    {"residuals", QString::fromLatin1(ObjectiveKindName(p.Objective()))},
                    {"seed", static_cast<double>(AutoMatchSeed)},
                    {"values", values},
                    {"pi", result.InitialPressure}};
    return QString::fromUtf8(QJsonDocument(fit).toJson(QJsonDocument::Compact));
}

// The window's widgets in the order the window shows them, then what the
// presenter reports and what the controls do; the logic is the presenter's.
TAutoMatchFrm::TAutoMatchFrm(IFitModel& model, TParamItems& params, int borderId,
                             std::function<TFitRequest()> request, QWidget* parent)
    : TLanguageFrm(parent), Params_(&params), Request_(std::move(request)) {
    setObjectName(QStringLiteral("AutoMatchFrm"));
    setWindowTitle(ToQString("自动拟合"));
    // Worker reports arrive as queued calls on this window; Qt drops them once it is gone.
    Presenter_ = std::make_unique<TAutoMatchPresenter>(
        model, params, borderId, [this](std::function<void()> f) {
            QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
        });
    CreateTable();
    QHBoxLayout* buttons = CreateButtons();
    QGridLayout* choices = CreateFitChoices();
    LayOut(choices, buttons);
    ShowPresenterReports();
    ConnectControls();

    ApplyLanguage(Language_);
    Presenter_->ChooseObjective(static_cast<TObjectiveKind>(CmbObjective_->currentData().toInt()));
    ShowTable();
    ShowState();
    resize(980, 540); // every column, the intervals too, and the fit's lines, without scrolling
}

void TAutoMatchFrm::CreateTable() {
    Table_ = new QTreeWidget(this);
    Table_->setObjectName(QStringLiteral("ParamListTree"));
    Table_->setRootIsDecorated(false);
    Table_->setColumnCount(7);
    Table_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// The row of buttons under the window, the help button last.
QHBoxLayout* TAutoMatchFrm::CreateButtons() {
    BtnFitting_ = Button(this, "btnFitting", "拟合");
    BtnStop_ = Button(this, "btnStop", "停止");
    BtnOk_ = Button(this, "btnOk", "确定");
    BtnCancel_ = Button(this, "btnCancel", "关闭");
    BtnChagPara_ = Button(this, "btnChagPara", "手工调参");
    // The dialog's help page; it stays at hand while a fit runs.
    QPushButton* help = Button(this, "btnShowHelp", "帮助");
    connect(help, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, "10.自动拟合.html"); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BtnFitting_, BtnStop_, BtnChagPara_, BtnOk_, BtnCancel_, help}) {
        buttons->addWidget(b);
    }
    return buttons;
}

// The engines, the iteration and residual boxes, the objective and the record's
// extent in their grid; the progress bar and its line, and the notes under the
// table.
QGridLayout* TAutoMatchFrm::CreateFitChoices() {
    auto* label9 = new QLabel(ToQString("计算次数："), this);
    label9->setObjectName(QStringLiteral("Label9"));
    auto* label8 = new QLabel(ToQString("残差值："), this);
    label8->setObjectName(QStringLiteral("Label8"));
    EdtJscs_ = new QLineEdit(QStringLiteral("10"), this);
    EdtJscs_->setObjectName(QStringLiteral("EdtJscs"));
    EdtJscs_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), EdtJscs_));
    EdtCcz_ = new QLineEdit(this);
    EdtCcz_->setObjectName(QStringLiteral("EdtCcz"));
    EdtCcz_->setEnabled(false);
    ResidualUnit_ = new QLabel(this);
    ResidualUnit_->setObjectName(QStringLiteral("ResidualUnit"));
    ProgressBar_ = new QProgressBar(this);
    ProgressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    // A percentage only where it means one: a busy bar while a fit runs, full
    // once it has ended, no number before.
    ProgressBar_->setRange(0, 1);
    ProgressBar_->setValue(0);
    ProgressBar_->setTextVisible(false);
    LblProgress_ = new QLabel(this);
    LblProgress_->setObjectName(QStringLiteral("lblProgress"));
    // The local fit from several starts by default; the wide search is the
    // choice for a record where it fails.
    CheckBox1_ = Check(this, "CheckBox1", "迭代", true);
    Chk1_ = Check(this, "chk1", "粒子群", false);
    Chk2_ = Check(this, "chk2", "广泛搜索", false);
    auto* label10 = new QLabel(ToQString("拟合目标："), this);
    label10->setObjectName(QStringLiteral("Label10"));
    CmbObjective_ = new QComboBox(this);
    CmbObjective_->setObjectName(QStringLiteral("cmbObjective"));
    ChkWholeRecord_ = Check(this, "chkWholeRecord", "整个记录", true);
    LblStart_ = new QLabel(this);
    LblStart_->setObjectName(QStringLiteral("lblStart"));
    LblStart_->setWordWrap(true);
    LblNotes_ = new QLabel(this);
    LblNotes_->setObjectName(QStringLiteral("lblNotes"));
    LblNotes_->setWordWrap(true);
    LblNotes_->setVisible(false);
    LblEngines_ = new QLabel(this);
    LblEngines_->setObjectName(QStringLiteral("lblEngines"));
    LblEngines_->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(CheckBox1_, 0, 0);
    grid->addWidget(Chk1_, 0, 1);
    grid->addWidget(Chk2_, 0, 2);
    grid->addWidget(label9, 1, 0);
    grid->addWidget(EdtJscs_, 1, 1);
    grid->addWidget(label8, 2, 0);
    grid->addWidget(EdtCcz_, 2, 1);
    grid->addWidget(ResidualUnit_, 2, 2);
    grid->addWidget(label10, 3, 0);
    grid->addWidget(CmbObjective_, 3, 1, 1, 2);
    grid->addWidget(ChkWholeRecord_, 4, 1, 1, 2);
    return grid;
}

// From the top: the table, its notes, the fit's choices, the progress, the
// engines' ends and the buttons.
void TAutoMatchFrm::LayOut(QGridLayout* choices, QHBoxLayout* buttons) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Table_);
    layout->addWidget(LblStart_);
    layout->addWidget(LblNotes_);
    layout->addLayout(choices);
    layout->addWidget(ProgressBar_);
    layout->addWidget(LblProgress_);
    layout->addWidget(LblEngines_);
    layout->addLayout(buttons);
}

// The presenter's state, progress, messages and ends as the window shows them,
// and the properties a scenario reads of a fit.
void TAutoMatchFrm::ShowPresenterReports() {
    TAutoMatchPresenter& p = *Presenter_;
    p.StateChanged = [this] { ShowState(); };
    p.ProgressChanged = [this](const TFitProgress& f) {
        // The engine under way by the caption of its check box, in the chosen
        // language (its internal name is no text for the user).
        LblProgress_->setText(QStringLiteral("%1: %2, %3")
                                  .arg(EngineCaption(f.Engine))
                                  .arg(f.Evaluations)
                                  .arg(f.BestMisfit, 0, 'g', 6));
    };
    p.Message = [this](const TAutoMatchMessage& m) {
        // The key's text, the solver's reason on its own line, then the rest.
        std::string text = m.Key.empty() ? std::string() : Text(m.Key.c_str());
        if (!m.Key.empty() && !m.DetailKey.empty()) {
            text.append(1, '\n').append(Text(m.DetailKey.c_str()));
        }
        text.append(m.Text);
        ShowMessageDialog(this, text, Text("message1"), Language_, "MB_OK");
    };
    p.EngineEnded = [this](const TEngineEnd&) {
        // What a scenario reads while the chain runs: how many engines ended.
        setProperty("EnginesEnded", static_cast<int>(Presenter_->EngineEnds().size()));
        ShowEngineEnds();
    };
    p.FitEnded = [this](const TFitResult& result) {
        FitComplete_ = result.EndedNormally();
        ShowProgress();
        // What a scenario reads of the fit: its objective, how many engines
        // ran and whether each started from the answer before it.
        const auto& ends = Presenter_->EngineEnds();
        bool chained = true;
        for (std::size_t e = 1; e < ends.size(); ++e) {
            chained = chained && ends[e].Start == ends[e - 1].Values;
        }
        setProperty("Objective", result.EndedNormally() ? result.Misfit : std::nan(""));
        setProperty("Converged", result.Converged());
        setProperty("EnginesRun", static_cast<int>(ends.size()));
        QVariantList misfits;
        for (const TEngineEnd& end : ends) {
            misfits << end.Misfit;
        }
        setProperty("EngineMisfits", misfits);
        setProperty("EnginesChained", chained ? 1 : 0);
        setProperty("FitStart", FitStartText(result));
        ShowEngineEnds();
        ShowTable();
        ShowResidual();
        if (FitFinished) {
            FitFinished(result);
        }
    };
}

// What the buttons, the objective box and the ticks do.
void TAutoMatchFrm::ConnectControls() {
    connect(BtnFitting_, &QPushButton::clicked, this, [this] {
        if (Presenter_->State() != TAutoMatchState::Idle) {
            Presenter_->Fit({});
            return;
        }
        setProperty("EnginesEnded", 0);
        Presenter_->Fit(CurrentRequest());
    });
    connect(BtnStop_, &QPushButton::clicked, this, [this] { Presenter_->Stop(); });
    connect(CmbObjective_, &QComboBox::currentIndexChanged, this, [this] {
        if (!FillingObjectives_) {
            Presenter_->ChooseObjective(
                static_cast<TObjectiveKind>(CmbObjective_->currentData().toInt()));
            ShowTable();
        }
        ShowState();
        EstimateAgain();
    });
    for (QCheckBox* box : {CheckBox1_, Chk1_, Chk2_, ChkWholeRecord_}) {
        connect(box, &QCheckBox::toggled, this, [this] { EstimateAgain(); });
    }
    connect(BtnOk_, &QPushButton::clicked, this, [this] {
        if (Presenter_->Accept()) {
            ShowTable();
            if (Accepted) {
                Accepted();
            }
        }
    });
    connect(BtnChagPara_, &QPushButton::clicked, this, [this] {
        if (Presenter_->ManualTuning()) {
            ShowTable();
        }
    });
    connect(BtnCancel_, &QPushButton::clicked, this, &QDialog::close);
    connect(Table_, &QTreeWidget::itemChanged, this, &TAutoMatchFrm::CellChanged);
}

// The engine by the caption of its check box, in the chosen language (its
// internal name is no text for the user).
QString TAutoMatchFrm::EngineCaption(TFitEngine engine) const {
    const QCheckBox* box = engine == TFitEngine::ParticleSwarm ? Chk1_
                           : engine == TFitEngine::WideSearch  ? Chk2_
                                                               : CheckBox1_;
    return box->text().remove(QLatin1Char('&')).trimmed();
}

// One line per engine of the chain with its objective at its end (or how it
// ended), then the engine whose answer was kept when more than one ran.
void TAutoMatchFrm::ShowEngineEnds() {
    const auto& ends = Presenter_->EngineEnds();
    QStringList lines;
    if (!ends.empty()) {
        // The objective in force: the one the fit minimised, whatever the box
        // shows since.
        for (const auto& [key, kind] : ObjectiveItems) {
            if (kind == Presenter_->Objective()) {
                lines << ToQString(Text("message5410") + Text(key));
            }
        }
    }
    for (const TEngineEnd& e : ends) {
        QString line = EngineCaption(e.Engine) + QStringLiteral(": ");
        if (e.End == TFitEnd::Failed) {
            line += ToQString(Text("message5403"));
        } else if (e.End == TFitEnd::Stopped) {
            line += ToQString(Text("message5404"));
        } else {
            line += ToQString(Text("message5405")) + QString::number(e.Misfit, 'g', 6);
        }
        lines << line;
    }
    const int kept = Presenter_->KeptEngine();
    if (ends.size() > 1 && Presenter_->State() == TAutoMatchState::Idle && kept >= 0 &&
        static_cast<std::size_t>(kept) < ends.size()) {
        lines << ToQString(Text("message5402")) +
                     EngineCaption(ends[static_cast<std::size_t>(kept)].Engine);
    }
    if (Presenter_->StartKept() && Presenter_->State() == TAutoMatchState::Idle) {
        lines << ToQString(Text(kStartKeptKey));
    }
    if (Presenter_->State() == TAutoMatchState::Idle) {
        lines << ConvergenceLines();
    }
    LblEngines_->setText(lines.join(QLatin1Char('\n')));
}

// Whether the kept answer converged, and which test failed where it did not;
// the starts the local fit refined; the samples the fit left out before the
// rates. In the chosen language.
QStringList TAutoMatchFrm::ConvergenceLines() const {
    QStringList lines;
    const std::optional<TFitResult>& r = Presenter_->LastResult();
    if (!r || r->End == TFitEnd::Stopped || r->End == TFitEnd::Failed) {
        return lines;
    }
    const TConvergenceTests& t = r->Tests;
    if (r->Converged()) {
        lines << ToQString(Text("message5430"));
    } else {
        QStringList why;
        if (!r->EndedNormally()) {
            why << ToQString(Text("message5435"));
        } else {
            if (!t.GradientHolds) {
                why << ToQString(Text("message5432")) + QString::number(t.Gradient, 'g', 3);
            }
            if (!t.StepHolds) {
                why << ToQString(Text("message5433")) + QString::number(t.Step, 'g', 3);
            }
            if (!t.LowestStart) {
                why << ToQString(Text("message5434"));
            }
        }
        lines << ToQString(Text("message5431")) + why.join(QStringLiteral("; "));
    }
    if (r->StartsRefined > 0) {
        lines << ToQString(Text("message5436")) +
                     QStringLiteral("%1 / %2").arg(r->StartsRefined).arg(r->StartsEvaluated);
    }
    if (r->SamplesBeforeRates > 0) {
        lines << ToQString(Text("message5437")) + QString::number(r->SamplesBeforeRates);
    }
    return lines;
}

TAutoMatchFrm::~TAutoMatchFrm() {
    if (BusyStop_ >= 0) {
        RemoveBusyStop(BusyStop_);
    }
}

void TAutoMatchFrm::ShowProgress() {
    // A busy bar while a worker lives; full once a fit has ended normally; no
    // number before a fit or after one that was stopped or failed.
    const bool idle = Presenter_->State() == TAutoMatchState::Idle;
    ProgressBar_->setRange(0, idle ? 1 : 0);
    ProgressBar_->setValue(idle && FitComplete_ ? 1 : 0);
    ProgressBar_->setTextVisible(idle && FitComplete_);
}

std::string TAutoMatchFrm::Text(const char* key) const {
    return GetMessageText(key, Language_);
}

void TAutoMatchFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    Language_ = language;
    const bool english = language == "english";
    // The intervals are the chosen model's statistical ones: the header says
    // so, its tip says what they leave out.
    static const char* const English[] = {"Param set",
                                          "Min",
                                          "Max",
                                          "Initial",
                                          "Match value",
                                          "Enabled",
                                          "95% interval (statistical)"};
    static const char* const Chinese[] = {"参数名称", "最小值", "最大值",         "初始值",
                                          "匹配值",   "启用",   "95%统计置信区间"};
    QStringList headers;
    for (const char* h : english ? English : Chinese) {
        headers << ToQString(h);
    }
    Table_->setHeaderLabels(headers);
    Table_->headerItem()->setToolTip(IntervalColumn, ToQString(Text("message5412")));
    Presenter_->NotDeterminedText = Text("message4170");
    Presenter_->SetLanguage(language);
    ShowTable(); // the boundary kinds' words in the names
    ShowObjectiveItems();
    ShowState();
    ShowResidual();
}

// The objectives in the chosen language, the choice kept.
void TAutoMatchFrm::ShowObjectiveItems() {
    const int chosen = CmbObjective_->count() > 0 ? CmbObjective_->currentData().toInt()
                                                  : static_cast<int>(TObjectiveKind::Pressure);
    FillingObjectives_ = true;
    CmbObjective_->clear();
    for (const auto& [key, kind] : ObjectiveItems) {
        CmbObjective_->addItem(ToQString(Text(key)), static_cast<int>(kind));
    }
    CmbObjective_->setCurrentIndex(std::max(0, CmbObjective_->findData(chosen)));
    FillingObjectives_ = false;
    // The estimates themselves stand in the table; the label says where they
    // come from, in the chosen language.
    if (!StartNoteKey_.empty()) {
        LblStart_->setText(ToQString(Text(StartNoteKey_.c_str())));
    } else if (!Presenter_->StartNotes().empty()) {
        std::string text = Text("message4764");
        const auto& clamped = Presenter_->ClampedNames();
        // Appended piece by piece: GCC 12 sees a false overflow in the
        // temporaries of one sum here.
        for (std::size_t i = 0; i < clamped.size(); ++i) {
            if (i == 0) {
                text += '\n';
                text += Text("message5406");
            } else {
                text += ", ";
            }
            text += clamped[i];
        }
        if (Presenter_->RestingReadingsDrift()) {
            text += '\n';
            text += Text("message7220");
        }
        LblStart_->setText(ToQString(text));
    }
}

void TAutoMatchFrm::SetStartNote(const std::string& key) {
    StartNoteKey_ = key;
    LblStart_->setText(ToQString(Text(StartNoteKey_.c_str())));
}

TFitRequest TAutoMatchFrm::CurrentRequest() const {
    TFitRequest r = Request_ ? Request_() : TFitRequest{};
    r.LevenbergMarquardt = CheckBox1_->isChecked();
    r.ParticleSwarm = Chk1_->isChecked();
    r.WideSearch = Chk2_->isChecked();
    r.IterationText = ToUtf8(EdtJscs_->text());
    r.Objective = static_cast<TObjectiveKind>(CmbObjective_->currentData().toInt());
    r.WholeRecord = ChkWholeRecord_->isChecked();
    if ((r.Objective == TObjectiveKind::Pressure || IsRobustKind(r.Objective)) &&
        !ChkWholeRecord_->isChecked()) {
        KeepAnalysedPeriod(r.Inputs);
    }
    return r;
}

TStartProposal TAutoMatchFrm::EstimateStart() {
    const TFitRequest r = CurrentRequest();
    // The form of the first engine that will run (the specified forms differ).
    const TFitEngine engine = r.LevenbergMarquardt ? TFitEngine::LevenbergMarquardt
                              : r.ParticleSwarm    ? TFitEngine::ParticleSwarm
                                                   : TFitEngine::WideSearch;
    const TStartProposal proposal = Presenter_->EstimateStart(r.Inputs, r.Objective, engine);
    if (proposal.Valid) {
        ShowTable();
        ShowObjectiveItems();
    }
    return proposal;
}

void TAutoMatchFrm::EstimateAgain() {
    if (!Filling_ && !FillingObjectives_ && Presenter_->StartsEstimated() &&
        Presenter_->Editable()) {
        EstimateStart();
    }
}

void TAutoMatchFrm::ProposeStart(const TStartProposal& proposal) {
    Presenter_->ProposeStart(proposal);
    ShowTable();
    ShowObjectiveItems();
}

void TAutoMatchFrm::ShowState() {
    const TAutoMatchState state = Presenter_->State();
    const bool idle = state == TAutoMatchState::Idle;
    BtnFitting_->setText(
        ToQString(Text(state == TAutoMatchState::Running ? "message89" : "message84")));
    BtnFitting_->setEnabled(state != TAutoMatchState::Stopping && !Presenter_->PythonRunning());
    BtnStop_->setEnabled(state == TAutoMatchState::Running || state == TAutoMatchState::Paused);
    for (QWidget* w :
         std::initializer_list<QWidget*>{BtnOk_, BtnChagPara_, BtnCancel_, Table_, CheckBox1_,
                                         Chk1_, Chk2_, EdtJscs_, CmbObjective_}) {
        w->setEnabled(idle);
    }
    // The record's extent is a choice of the pressure history alone.
    const auto objective = static_cast<TObjectiveKind>(CmbObjective_->currentData().toInt());
    ChkWholeRecord_->setEnabled(idle &&
                                (objective == TObjectiveKind::Pressure || IsRobustKind(objective)));
    if (!idle) {
        FitComplete_ = false;
    }
    ShowProgress();
    setProperty("WorkRunning", !idle); // the screenshot run waits for the fit
    // While a fit runs the main window's wait box (shown for a Python fit, which
    // raises the busy count) stops it too.
    if (!idle && BusyStop_ < 0) {
        BusyStop_ = AddBusyStop([this] { Presenter_->Stop(); });
    } else if (idle && BusyStop_ >= 0) {
        RemoveBusyStop(BusyStop_);
        BusyStop_ = -1;
    }
}

void TAutoMatchFrm::SetPressureScale(std::function<double(double)> shown,
                                     std::function<double(double)> stored) {
    Presenter_->SetPressureScale(std::move(shown), std::move(stored));
    ShowTable();
}

void TAutoMatchFrm::ShowTable() {
    Filling_ = true;
    Table_->clear();
    QStringList notes;
    for (const TParamTableRow& row : Presenter_->Table().Rows) {
        auto* item = new QTreeWidgetItem(Table_);
        for (int c = ColName; c <= ColMatch; ++c) {
            item->setText(c, ToQString(row.Cell(c)));
        }
        item->setCheckState(5, row.Enabled ? Qt::Checked : Qt::Unchecked);
        item->setText(IntervalColumn, ToQString(row.Interval));
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        if (row.Locked) {
            // Not determined by the objective: unticked, greyed, and why.
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            const QString note = ToQString(Text(row.LockKey.c_str()));
            for (int c = 0; c <= IntervalColumn; ++c) {
                item->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
                item->setToolTip(c, note);
            }
            notes << note;
        }
    }
    notes.removeDuplicates();
    LblNotes_->setText(notes.join(QLatin1Char('\n')));
    LblNotes_->setVisible(!notes.isEmpty());
    Filling_ = false;
}

void TAutoMatchFrm::ShowStoredResidual(std::optional<double> residual) {
    Presenter_->ShowStoredResidual(residual);
    ShowResidual();
}

double TAutoMatchFrm::ResidualOfMatchedValues() {
    return Presenter_->ResidualOfMatchedValues().value_or(std::numeric_limits<double>::quiet_NaN());
}

void TAutoMatchFrm::ShowResidual() {
    // The pressure history's residual is a sum of squared pressures, shown in
    // the square of the unit system's pressure unit; the log-log and the
    // specified forms sum squared logarithms, which have no unit. The factor
    // stays on the box, for the checks that compare its number.
    const auto residual = Presenter_->Residual();
    const TObjectiveKind kind = Presenter_->Objective();
    const bool pressure = kind == TObjectiveKind::Pressure || IsRobustKind(kind);
    const TParamUnitRecord unit = UnitOf("32.2", ActiveUnitSystem());
    const double factor = pressure && IsUsableUnit(unit) ? unit.UnitFactor * unit.UnitFactor : 1.0;
    EdtCcz_->setProperty("ShownFactor", factor);
    // Six significant digits: a residual's use is to compare fits, and the
    // digits of a double past them are noise of the sum.
    EdtCcz_->setText(residual ? QString::number(*residual * factor, 'g', ResidualDigits)
                              : QString());
    ResidualUnit_->setText(pressure ? ToQString(unit.UnitLabel) + QStringLiteral("²")
                                    : ToQString(Text("message6503")));
}

void TAutoMatchFrm::CellChanged(QTreeWidgetItem* item, int column) {
    if (Filling_) {
        return;
    }
    const int row = Table_->indexOfTopLevelItem(item);
    auto& rows = Presenter_->Table().Rows;
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return;
    }
    if (column == 5) {
        if (rows[static_cast<std::size_t>(row)].Locked) {
            // The objective does not determine it: the tick goes back (on the
            // item itself, which the signal is still changing).
            Filling_ = true;
            item->setCheckState(5, Qt::Unchecked);
            Filling_ = false;
            return;
        }
        rows[static_cast<std::size_t>(row)].Enabled = item->checkState(5) == Qt::Checked;
        return;
    }
    if (column < ColMin || column > ColMatch) {
        ShowTable(); // the name and interval columns are not edited
        return;
    }
    const TCellEdit edit = Presenter_->EditCell(row, column, ToUtf8(item->text(column)).c_str());
    ShowTable();
    ShowResidual();
    if (edit.Accepted && (column == ColMin || column == ColMax)) {
        EstimateAgain(); // the estimates follow the bounds they were swept in
    }
    if (!edit.Accepted && (!edit.MessageKey.empty() || !edit.Detail.empty())) {
        // A refusal without a key is a whole sentence (a physical range's).
        const std::string text =
            edit.MessageKey.empty() ? edit.Detail : Text(edit.MessageKey.c_str()) + edit.Detail;
        ShowMessageDialog(this, text, Text("message1"), Language_, "MB_OK");
    }
}

void TAutoMatchFrm::closeEvent(QCloseEvent* event) {
    // A live worker is stopped and waited for first; a change not accepted asks.
    // The question says what would be lost: a fit that was running, or one not accepted.
    const bool unaccepted = Presenter_->Close();
    if (unaccepted && ShowMessageDialog(this, Text(Presenter_->CloseQuestionKey()),
                                        Text("message1"), Language_, "MB_YESNO") != IdYes) {
        event->ignore();
        return;
    }
    if (unaccepted && Discarded) {
        // The values the user did not accept leave with the window.
        Discarded();
    } else {
        // Start values typed into the table are not lost with the window.
        Presenter_->KeepStartValues();
    }
    event->accept();
}

void TAutoMatchFrm::reject() {
    close();
}

} // namespace tavix
