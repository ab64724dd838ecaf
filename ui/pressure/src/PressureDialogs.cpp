#include "tavix/ui/pressure/PressureDialogs.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Units.h"
#include "tavix/pressure/PressureText.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/pressure/GradientFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVariant>

#include <cmath>
#include <limits>

namespace tavix {

namespace {

std::string Msg(const char* key) {
    return GetMessageText(key, ActiveLanguage());
}

QDoubleSpinBox* NumberEdit(QWidget* parent, const char* name, int decimals, double value) {
    auto* edit = new TNumberBox(parent);
    edit->setObjectName(name);
    edit->setRange(-1e12, 1e12);
    edit->setDecimals(decimals);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setValue(value);
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(name);
    return b;
}

// A labelled edit with its unit on one row of a grid.
QDoubleSpinBox* Row(QGridLayout* grid, QWidget* parent, int row, const char* name,
                    const char* caption, const char* unit, int decimals, double value) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString("lbl") + name);
    QDoubleSpinBox* edit = NumberEdit(parent, name, decimals, value);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(unit), parent), row, 2);
    return edit;
}

// A box of a Row in a unit: the value kept (no signal: a box fed from another
// is not fed again), its unit label, right of it in its grid row, set.
void SetBoxUnit(TNumberBox& box, const TParamUnitRecord& unit) {
    {
        const QSignalBlocker quiet(&box);
        box.SetUnit(unit);
    }
    auto* grid = qobject_cast<QGridLayout*>(box.parentWidget()->layout());
    const int at = grid ? grid->indexOf(&box) : -1;
    if (at >= 0 && !unit.UnitLabel.empty()) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        QLayoutItem* item = grid->itemAtPosition(row, 2);
        if (auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr) {
            label->setText(QString::fromStdString(unit.UnitLabel));
        }
    }
}

// The unit code of each box of the depth correction: depths, pressures and
// flowing gradients.
const char* DepthBoxCode(const char* name) {
    const std::string_view n = name;
    if (n == "CPGEdit" || n == "GpfEdit") {
        return "30.1";
    }
    return n == "P1Edit" || n == "P2Edit" ? "2.8" : "1.1";
}

// A result of the correction (a text in MPa or MPa/m) as the unit shows it; in
// the internal unit the text itself.
std::string ShownResult(const std::string& text, const TParamUnitRecord& unit) {
    const std::optional<double> v = ReadShownText(TParamUnitRecord{}, text);
    if (!v || (unit.UnitFactor == 1.0 && unit.UnitOffset == 0.0)) {
        return text;
    }
    return ResultText(Show(unit, *v).Value(), 6);
}

std::string Joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        text += GetMessageText(key, ActiveLanguage());
    }
    return text;
}

} // namespace

// ---- mid-depth correction ------------------------------------------------------

// Long by design: the dialog's parameter rows, choices and buttons in the order
// it shows them, each a line or two; the correction is the pressure logic's.
TDepthPressCalcFrm::TDepthPressCalcFrm(TDepthCorrectionInput input, TDocumentSession* session,
                                       QWidget* parent)
    : TLanguageFrm(parent), Input_(std::move(input)), Session_(session) {
    setObjectName("DepthPressCalcFrm");
    setWindowTitle(QStringLiteral("中部压力校正计算"));
    Inform = [this](const std::string& text) {
        ShowMessageDialog(this, text, Msg("message1"), ActiveLanguage(), "MB_OK");
    };
    ConfirmDefaults = [this] {
        return ShowMessageDialog(this, "确认是否设置默认参数？", "提示信息", ActiveLanguage(),
                                 "MB_OKCANCEL") == IdOk;
    };
    RunGradientTool = [](TfmLYTDU& tool) { return tool.exec() == QDialog::Accepted; };
    GradientState_ = Input_.GradientStateJson;

    auto* layout = new QGridLayout(this);
    auto* params = new QGroupBox(QStringLiteral("校正参数"), this);
    params->setObjectName("GroupBox1");
    auto* p = new QGridLayout(params);
    Row(p, params, 0, "DgEdit", "仪器下入深度(Dg):", "m", 10, 0);
    Row(p, params, 1, "DmEdit", "储层中部深度(Dm):", "m", 10, 0);
    Row(p, params, 2, "DdEdit", "储层基准面深度(Dd):", "m", 10, 0);
    QDoubleSpinBox* cpg = Row(p, params, 3, "CPGEdit", "流压梯度(Gpf):", "MPa/m", 8, 0);
    QPushButton* tool = Button(params, "BitBtn1", "计算");
    p->addWidget(tool, 3, 3);
    ToMid_ = new QRadioButton(QStringLiteral("将实测压力校正到油层中部"), params);
    ToMid_->setObjectName("RadioGroup1_0");
    ToDatum_ = new QRadioButton(QStringLiteral("将实测压力校正到基准面深度"), params);
    ToDatum_->setObjectName("RadioGroup1_1");
    ToMid_->setChecked(true);
    p->addWidget(ToMid_, 4, 0, 1, 3);
    p->addWidget(ToDatum_, 5, 0, 1, 3);
    layout->addWidget(params, 0, 0);

    auto* steps = new QGroupBox(QStringLiteral("两台阶流压梯度"), this);
    steps->setObjectName("GroupBox2");
    auto* s = new QGridLayout(steps);
    Row(s, steps, 0, "P1Edit", "第一台阶压力(P1):", "MPa", 10, 0);
    Row(s, steps, 1, "D1Edit", "第一台阶深度(D1):", "m", 10, 0);
    Row(s, steps, 2, "P2Edit", "第二台阶压力(P2):", "MPa", 10, 0);
    Row(s, steps, 3, "D2Edit", "第二台阶深度(D2):", "m", 10, 0);
    Row(s, steps, 4, "GpfEdit", "流压梯度(Gpf):", "MPa/m", 8, kWaterGradient);
    QPushButton* estimate = Button(steps, "Button1", "计算流压梯度");
    s->addWidget(estimate, 5, 1);
    layout->addWidget(steps, 0, 1);

    Grid_ = new QTableWidget(6, 1, this);
    Grid_->setObjectName("ZPGrid");
    Grid_->setHorizontalHeaderLabels({QStringLiteral("数值")});
    QStringList rows;
    for (const char* key :
         {"message161", "message162", "message163", "message164", "message165", "message166"}) {
        rows << QString::fromStdString(Msg(key));
    }
    Grid_->setVerticalHeaderLabels(rows);
    Grid_->horizontalHeader()->setStretchLastSection(true);
    Grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < 6; ++r) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid_->setItem(r, 0, item);
    }
    layout->addWidget(Grid_, 1, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    QPushButton* correct = Button(this, "Button2", "压力校正");
    QPushButton* setDefaults = Button(this, "SetDefaultBtn", "设置默认值 ");
    QPushButton* getDefaults = Button(this, "GetDefaultBtn", "调用默认值");
    QPushButton* ok = Button(this, "OkBtn", "确定");
    QPushButton* cancel = Button(this, "CancelBtn", "取消");
    QPushButton* help = Button(this, "Button3", "帮助");
    for (QPushButton* b : {correct, setDefaults, getDefaults, ok, cancel, help}) {
        buttons->addWidget(b);
    }
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "5.数据预处理.html#mid-depth"); });
    layout->addLayout(buttons, 2, 0, 1, 2);

    // The gradient typed in goes to the estimate's box; the gauge depth is the
    // second step's depth.
    connect(cpg, &QDoubleSpinBox::valueChanged, this,
            [this] { SetBox("GpfEdit", BoxValue("CPGEdit")); });
    connect(Edit("DgEdit"), &QDoubleSpinBox::valueChanged, this,
            [this] { SetBox("D2Edit", BoxValue("DgEdit")); });
    connect(estimate, &QPushButton::clicked, this, &TDepthPressCalcFrm::EstimateGradient);
    connect(correct, &QPushButton::clicked, this, &TDepthPressCalcFrm::Correct);
    connect(ok, &QPushButton::clicked, this, &TDepthPressCalcFrm::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(getDefaults, &QPushButton::clicked, this, [this] {
        TakeState();
        ReadDepthPressureDefaults(TDefaultValues(ActiveLanguage()), State_);
        ShowState();
    });
    connect(setDefaults, &QPushButton::clicked, this, [this] {
        if (!ConfirmDefaults()) {
            return;
        }
        TakeState();
        try {
            TDefaultValues defaults(ActiveLanguage());
            WriteDepthPressureDefaults(defaults, State_);
        } catch (const std::exception& e) {
            Inform(e.what());
        }
    });
    connect(tool, &QPushButton::clicked, this, [this] {
        TfmLYTDU gradient(this);
        TTestDataRecord record;
        record.Count = static_cast<int>(Input_.Times.size());
        record.Time.assign(1, 0.0);
        record.Value.assign(1, 0.0);
        record.Time.insert(record.Time.end(), Input_.Times.begin(), Input_.Times.end());
        record.Value.insert(record.Value.end(), Input_.Pressures.begin(), Input_.Pressures.end());
        gradient.SetPressureData(record);
        // The pressures handed on are in MPa, whatever unit the column was
        // read in; the tool shows them in the unit system's.
        gradient.SetQuantities({Input_.PressureTitle}, {InternalUnitLabel("32.2")});
        gradient.SetStateJson(GradientState_);
        if (RunGradientTool(gradient)) {
            GradientState_ = gradient.StateJson();
            SetBox("CPGEdit", gradient.ShownGradient());
        }
    });

    if (!Input_.StateJson.empty()) {
        std::string reason;
        if (const auto saved = ParseDepthCorrectionState(Input_.StateJson, &reason)) {
            State_ = *saved;
        } else {
            // Shown once the dialog is up; the stored text is kept until OK.
            QMetaObject::invokeMethod(
                this, [this, reason] { Inform(Msg("message4585") + reason); },
                Qt::QueuedConnection);
        }
    }
    ShowState();
}

QDoubleSpinBox* TDepthPressCalcFrm::Edit(const char* name) const {
    return findChild<QDoubleSpinBox*>(name);
}

void TDepthPressCalcFrm::SetTarget(int index) {
    (index == 1 ? ToDatum_ : ToMid_)->setChecked(true);
}

void TDepthPressCalcFrm::ApplyUnitSystem(const std::string& unitSystem) {
    TakeState();
    UnitSystem_ = unitSystem;
    for (const char* name : {"DgEdit", "DmEdit", "DdEdit", "CPGEdit", "P1Edit", "D1Edit", "P2Edit",
                             "D2Edit", "GpfEdit"}) {
        SetBoxUnit(static_cast<TNumberBox&>(*Edit(name)), UnitOf(DepthBoxCode(name), unitSystem));
    }
    ShowState();
}

void TDepthPressCalcFrm::SetBox(const char* name, double internal) const {
    static_cast<TNumberBox*>(Edit(name))->SetInternalValue(internal);
}

double TDepthPressCalcFrm::BoxValue(const char* name) const {
    return static_cast<TNumberBox*>(Edit(name))->InternalValue();
}

void TDepthPressCalcFrm::ShowState() {
    SetBox("DgEdit", State_.Dg);
    SetBox("DmEdit", State_.Dm);
    SetBox("DdEdit", State_.Dd);
    SetBox("CPGEdit", State_.CPG);
    SetTarget(State_.PCSelect);
    Grid_->item(0, 0)->setText(QString::fromStdString(
        FormatFloatCompact("%g", Show(UnitOf("30.1", UnitSystem_), State_.CPG).Value())));
    const std::string* texts[] = {&State_.FPwf, &State_.SPwf, &State_.Pwfd, &State_.Pid,
                                  &State_.Py};
    const TParamUnitRecord pressure = UnitOf("2.8", UnitSystem_);
    for (int r = 0; r < 5; ++r) {
        Grid_->item(r + 1, 0)->setText(QString::fromStdString(ShownResult(*texts[r], pressure)));
    }
}

void TDepthPressCalcFrm::TakeState() {
    State_.Dg = BoxValue("DgEdit");
    State_.Dm = BoxValue("DmEdit");
    State_.Dd = BoxValue("DdEdit");
    State_.CPG = BoxValue("CPGEdit");
    State_.PCSelect = ToDatum_->isChecked() ? 1 : 0;
}

void TDepthPressCalcFrm::EstimateGradient() {
    const TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    const TParam* fw = doc ? doc->BaseData.BaseParams.FindByCode("4.7") : nullptr;
    const TTwoStepGradient g =
        TwoStepGradient(BoxValue("P1Edit"), BoxValue("D1Edit"), BoxValue("P2Edit"),
                        BoxValue("D2Edit"), fw ? fw->Value : 0);
    switch (g.Result) {
    case TTwoStepGradient::Missing:
        Inform(Msg("message141") + Joined(g.MissingKeys) + Msg("message142"));
        return;
    case TTwoStepGradient::Order:
        SetBox("GpfEdit", kWaterGradient);
        Inform(Msg("message143"));
        return;
    case TTwoStepGradient::EqualDepths:
        SetBox("GpfEdit", kWaterGradient);
        Inform(Msg("message4587"));
        return;
    case TTwoStepGradient::Ok:
        SetBox("GpfEdit", RoundToDecimals(6, g.Gradient));
        return;
    }
}

void TDepthPressCalcFrm::Correct() {
    TakeState();
    const double gradient = BoxValue("GpfEdit");
    const std::vector<std::string> missing = MissingCorrectionKeys(State_, gradient);
    if (!missing.empty()) {
        Inform(Msg("message158") + Joined(missing) + Msg("message159"));
        return;
    }
    std::optional<TDepthCorrection> r = CorrectToDepth(State_, gradient, Input_.Pressures);
    if (!r) {
        Inform(Msg("message157"));
        return;
    }
    StoreCorrectionTexts(*r, State_);
    ShowState();
    Grid_->item(0, 0)->setText(
        QString::fromStdString(ShownResult(ResultText(gradient, 6), UnitOf("30.1", UnitSystem_))));
    if (!r->SkippedRows.empty()) {
        Inform(SkippedRowsText(r->SkippedRows, ActiveLanguage()));
    }
    Corrected_ = std::move(r);
}

void TDepthPressCalcFrm::OkClick() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    TakeState();
    TDepthCorrectionResult result;
    if (Corrected_) {
        // Base parameters only after a correction in this showing.
        if (TDataManager* doc = Session_ ? Session_->DataManager() : nullptr) {
            if (!WriteCorrectionParameters(State_, *doc)) {
                Inform(Msg("message157"));
                return;
            }
            Session_->SetModified(true);
        }
        result.Pressures = Corrected_->Pressures;
    } else {
        result.Pressures = Input_.Pressures;
    }
    result.ResultKind = State_.PCSelect == 0 ? 7 : 8;
    result.StateJson = BuildDepthCorrectionState(State_);
    result.GradientStateJson = GradientState_;
    Result_ = std::move(result);
    accept();
}

// ---- fluid level -------------------------------------------------------------------

namespace {

struct TFluidBox {
    const char* Name;
    const char* Field;
    const char* Caption;
    const char* Unit;
    double TFluidLevelParams::*Member;
    bool Foam;        // in the foam group
    const char* Code; // the parameter code of its unit; nullptr: shown as held
};
// clang-format off
const TFluidBox kFluidBoxes[] = {
    {"edtyczs", "H", "油层中深:", "m", &TFluidLevelParams::H, false, "1.1"},
    {"edtbxrsd", "Hp", "泵下入深度:", "m", &TFluidLevelParams::Hp, false, "1.1"},
    {"edtwdtd", "G", "温度梯度:", "℃/100m", &TFluidLevelParams::G, false, "45.3"},
    {"edtyymd", "RhoO", "原油密度:", "g/cm³", &TFluidLevelParams::RhoO, false, "3.1"},
    {"edtfw", "Fw", "含水率:", "", &TFluidLevelParams::Fw, false, nullptr},
    {"edtsmd", "RhoW", "水密度:", "g/cm³", &TFluidLevelParams::RhoW, false, "3.1"},
    {"edtaa", "Aa", "aa:", "", &TFluidLevelParams::Aa, false, nullptr},
    {"edtbb", "Bb", "bb:", "1/MPa", &TFluidLevelParams::Bb, false, "2.3"},
    {"edtTt", "T", "油层中部温度:", "℃", &TFluidLevelParams::T, true, "2.9"},
    {"edtR", "R", "油气比:", "m³/m³", &TFluidLevelParams::R, true, "4.4"},
    {"edtrod", "RhoF", "原油密度:", "kg/m³", &TFluidLevelParams::RhoF, true, "45.7"},
    {"edtrgd", "RhoG", "气体密度:", "kg/m³", &TFluidLevelParams::RhoG, true, "45.7"},
    {"edtPb", "Pb", "油层饱和压力:", "MPa", &TFluidLevelParams::Pb, true, "4.8"},
    {"edtV0", "V0", "日产气量:", "m³", &TFluidLevelParams::V0, true, "6.10"},
    {"edtA", "A", "套管内径面积:", "m²", &TFluidLevelParams::A, true, "1.2"},
};
// clang-format on

} // namespace

TYmzsFrm::TYmzsFrm(TFluidLevelInput input, QWidget* parent)
    : TLanguageFrm(parent), Input_(std::move(input)) {
    setObjectName("YmzsFrm");
    setWindowTitle(QStringLiteral("液面折算压力"));
    Inform = [this](const std::string& text) {
        ShowMessageDialog(this, text, "提示", ActiveLanguage(), "MB_OK");
    };
    auto* layout = new QGridLayout(this);
    auto* methods = new QGroupBox(QStringLiteral("液面折算方法"), this);
    methods->setObjectName("rgMethod");
    auto* m = new QVBoxLayout(methods);
    const std::pair<const char*, const char*> names[4] = {{"rbgjwpm", "开井(不考虑泡沫)"},
                                                          {"rbklwpm", "关井(不考虑泡沫)"},
                                                          {"rbgiypm", "关井(考虑泡沫)"},
                                                          {"rblkjypm", "开井(考虑泡沫)"}};
    for (int i = 0; i < 4; ++i) {
        Methods_[static_cast<size_t>(i)] =
            new QRadioButton(QString::fromUtf8(names[i].second), methods);
        Methods_[static_cast<size_t>(i)]->setObjectName(names[i].first);
        m->addWidget(Methods_[static_cast<size_t>(i)]);
        connect(Methods_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                SetMethod(i + 1);
            }
        });
    }
    // The rows converted: from the first to the last of the reception's range.
    auto* rows = new QLabel(QStringLiteral("%1 1    %2 %3")
                                .arg(QString::fromStdString(Msg("message7861")),
                                     QString::fromStdString(Msg("message7862")))
                                .arg(static_cast<int>(Input_.Depths.size())),
                            methods);
    rows->setObjectName("lblRows");
    m->addWidget(rows);
    layout->addWidget(methods, 0, 0);

    auto* main = new QGroupBox(QStringLiteral("折算参数"), this);
    main->setObjectName("gbParams");
    auto* foam = new QGroupBox(QStringLiteral("泡沫参数"), this);
    foam->setObjectName("gbFoam");
    auto* g1 = new QGridLayout(main);
    auto* g2 = new QGridLayout(foam);
    const TFluidLevelParams defaults;
    int r1 = 0, r2 = 0;
    for (const TFluidBox& box : kFluidBoxes) {
        QGridLayout* g = box.Foam ? g2 : g1;
        int& row = box.Foam ? r2 : r1;
        Row(g, box.Foam ? foam : main, row++, box.Name, box.Caption, box.Unit, 6,
            defaults.*box.Member);
    }
    ChkAa_ = new QCheckBox(QStringLiteral("输入"), main);
    ChkAa_->setObjectName("chkaa");
    ChkBb_ = new QCheckBox(QStringLiteral("输入"), main);
    ChkBb_->setObjectName("chkbb");
    g1->addWidget(ChkAa_, 6, 3);
    g1->addWidget(ChkBb_, 7, 3);
    connect(ChkAa_, &QCheckBox::toggled, Edit("Aa"), &QWidget::setEnabled);
    connect(ChkBb_, &QCheckBox::toggled, Edit("Bb"), &QWidget::setEnabled);
    Edit("Aa")->setEnabled(false);
    Edit("Bb")->setEnabled(false);
    layout->addWidget(main, 0, 1);
    layout->addWidget(foam, 0, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* convert = Button(this, "btn1", "折算");
    QPushButton* cancel = Button(this, "btn2", "取消");
    buttons->addWidget(convert);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 1, 0, 1, 3);
    connect(convert, &QPushButton::clicked, this, &TYmzsFrm::ConvertClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Methods_[0]->setChecked(true);
    ArrangeInputs();
}

QDoubleSpinBox* TYmzsFrm::Edit(const char* field) const {
    for (const TFluidBox& box : kFluidBoxes) {
        if (std::string_view(box.Field) == field) {
            return findChild<QDoubleSpinBox*>(box.Name);
        }
    }
    return nullptr;
}

void TYmzsFrm::SetMethod(int method) {
    Method_ = method;
    if (!Methods_[static_cast<size_t>(method - 1)]->isChecked()) {
        Methods_[static_cast<size_t>(method - 1)]->setChecked(true);
    }
    ArrangeInputs();
}

void TYmzsFrm::ArrangeInputs() {
    // The foam group by method: 2 none; 3 the foam inputs and T; 1 T, V0 and A;
    // 4 all seven.
    const auto shown = [this](const char* field) {
        const std::string f = field;
        const bool foamInput = f == "R" || f == "RhoF" || f == "RhoG" || f == "Pb";
        const bool flowInput = f == "V0" || f == "A";
        switch (Method_) {
        case 1:
            return !foamInput;
        case 2:
            return false;
        case 3:
            return !flowInput;
        default:
            return true;
        }
    };
    findChild<QGroupBox*>("gbFoam")->setVisible(Method_ != 2);
    for (const TFluidBox& box : kFluidBoxes) {
        if (!box.Foam) {
            continue;
        }
        const bool on = shown(box.Field);
        Edit(box.Field)->setVisible(on);
        if (QLabel* label = findChild<QLabel*>(QString("lbl") + box.Name)) {
            label->setVisible(on);
        }
    }
}

void TYmzsFrm::ApplyUnitSystem(const std::string& unitSystem) {
    for (const TFluidBox& box : kFluidBoxes) {
        if (box.Code) {
            SetBoxUnit(static_cast<TNumberBox&>(*Edit(box.Field)), UnitOf(box.Code, unitSystem));
        }
    }
}

TFluidLevelParams TYmzsFrm::Params() const {
    TFluidLevelParams p;
    for (const TFluidBox& box : kFluidBoxes) {
        p.*box.Member = static_cast<TNumberBox*>(Edit(box.Field))->InternalValue();
    }
    p.Standard = Input_.Standard;
    return p;
}

void TYmzsFrm::ConvertClick() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    const TFluidLevelParams p = Params();
    if (const auto missing = CheckFluidLevelInputs(Method_, p)) {
        Inform(Msg(missing->MessageKey.c_str()));
        Edit(missing->Field.c_str())->setFocus();
        return;
    }
    const TFluidLevelRun run = ConvertFluidLevel(Method_, p, Input_.CasingPressures, Input_.Depths);
    if (!run.NotConverged.empty()) {
        Inform(NotConvergedText(run.NotConverged, ActiveLanguage()));
    }
    Result_ = run.Pressures;
    Inform(Msg("message4577"));
    accept();
}

// ---- gas profiles ----------------------------------------------------------------

TGasPressureConFrm::TGasPressureConFrm(TDocumentSession* session, QWidget* parent)
    : TLanguageFrm(parent), Session_(session) {
    setObjectName("GasPressureConFrm");
    setWindowTitle(QStringLiteral("气的压力折算"));
    resize(900, 600);
    Inform = [this](const std::string& text) {
        ShowMessageDialog(this, text, Msg("message1"), ActiveLanguage(), "MB_OK");
    };
    auto* layout = new QHBoxLayout(this);
    auto* side = new QVBoxLayout;
    auto* inputs = new QGroupBox(QStringLiteral("储层性质参数"), this);
    inputs->setObjectName("GroupBox1");
    auto* g = new QGridLayout(inputs);
    const TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    const TParam* gamma = doc ? doc->BaseData.BaseParams.FindByCode("6.1") : nullptr;
    Row(g, inputs, 0, "TwfEdt", "地层温度(Twf)", "℃", 4, 0);
    Row(g, inputs, 1, "HzEdt", "中部深度(Hz)", "m", 4, 0);
    Row(g, inputs, 2, "H0Edt", "测点深度(H0)", "m", 4, 0);
    Row(g, inputs, 3, "dEdt", "油管内径(d)", "m", 4, 0);
    Row(g, inputs, 4, "pointEdt", "点数", "", 1, 0);
    Row(g, inputs, 5, "Gas_GravityEdt", "天然气相对密度(γg)", "", 4, gamma ? gamma->Value : 0);
    Dry_ = new QRadioButton(QStringLiteral("干气"), inputs);
    Dry_->setObjectName("rbDry");
    Wet_ = new QRadioButton(QStringLiteral("湿气"), inputs);
    Wet_->setObjectName("rbWet");
    Dry_->setChecked(true);
    g->addWidget(Dry_, 6, 0);
    g->addWidget(Wet_, 6, 1);
    side->addWidget(inputs);
    QPushButton* calculate = Button(this, "CalCompresBtn", "计算");
    side->addWidget(calculate);
    auto* choice = new QLabel(QStringLiteral("选择图："), this);
    choice->setObjectName("lblChoice");
    side->addWidget(choice);
    Choice_ = new QComboBox(this);
    Choice_->setObjectName("cxComboBox1");
    // "密度", "井口压力", "温度" in the order of TProfileQuantity.
    for (const char* key : {"message4527", "message4528", "message4529"}) {
        Choice_->addItem(QString::fromStdString(Msg(key)));
    }
    side->addWidget(Choice_);
    side->addStretch();
    layout->addLayout(side);
    Chart_ = new QCustomPlot(this);
    Chart_->setObjectName("cht1");
    Map_ = new QCPColorMap(Chart_->xAxis, Chart_->yAxis);
    auto* scale = new QCPColorScale(Chart_);
    Chart_->plotLayout()->addElement(0, 1, scale);
    Map_->setColorScale(scale);
    Map_->setGradient(QCPColorGradient::gpJet);
    Chart_->xAxis->setLabel(QStringLiteral("Hz,m"));
    Chart_->yAxis->setLabel(QStringLiteral("t,d"));
    layout->addWidget(Chart_, 1);
    connect(calculate, &QPushButton::clicked, this, &TGasPressureConFrm::CalculateClick);
    connect(Choice_, &QComboBox::activated, this,
            [this](int i) { ShowQuantity(static_cast<TProfileQuantity>(i)); });
}

void TGasPressureConFrm::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!SeriesRead_ && doc && doc->DocumentFile) {
        SeriesRead_ = true;
        try {
            Series_ = ReadGasProfileSeries(*doc->DocumentFile);
        } catch (const std::exception& e) {
            Inform(e.what());
        }
    }
}

QDoubleSpinBox* TGasPressureConFrm::Edit(const char* name) const {
    return findChild<QDoubleSpinBox*>(name);
}

double TGasPressureConFrm::GasGravity() const {
    return Edit("Gas_GravityEdt")->value();
}

void TGasPressureConFrm::SetGasGravity(double gamma) {
    Edit("Gas_GravityEdt")->setValue(gamma);
}

bool TGasPressureConFrm::DryGas() const {
    return Dry_->isChecked();
}

void TGasPressureConFrm::SetDryGas(bool dry) {
    (dry ? Dry_ : Wet_)->setChecked(true);
}

void TGasPressureConFrm::CalculateClick() {
    TGasProfileInputs in;
    in.Twf = Edit("TwfEdt")->value();
    in.Hz = Edit("HzEdt")->value();
    in.H0 = Edit("H0Edt")->value();
    in.D = Edit("dEdt")->value();
    in.Points = Edit("pointEdt")->value();
    in.Gamma = Edit("Gas_GravityEdt")->value();
    in.DryGas = Dry_->isChecked();
    if (const TDataManager* doc = Session_ ? Session_->DataManager() : nullptr) {
        in.YN2 = doc->BaseData.GasComposition[0];
        in.YCO2 = doc->BaseData.GasComposition[1];
        in.YH2S = doc->BaseData.GasComposition[2];
        in.Standard = doc->BaseData.TestInfos.Standard();
    }
    if (const auto refusal = GasProfileRefusal(Series_, in)) {
        Inform(Msg(refusal->c_str()));
        return;
    }
    // Every pressure sample with the temperature and the rates of its own time.
    const TJoinedGasSeries joined = JoinGasProfileSeries(Series_);
    if (joined.Pressure.empty()) {
        Inform(Msg("message6900"));
        return;
    }
    try {
        Record_ = ComputeGasProfiles(joined, in);
    } catch (const std::exception& e) {
        Inform(e.what());
        return;
    }
    // The bottom-hole pressure of each profiled sample, as the window's result.
    QVariantList bottom;
    for (const std::vector<double>& profile : Record_->Pressures) {
        bottom << (profile.empty() ? std::numeric_limits<double>::quiet_NaN() : profile.back());
    }
    setProperty("BottomPressures", bottom);
    if (joined.LeftOut > 0) {
        Inform(Msg("message4588") + std::to_string(joined.Pressure.size()));
    }
    ShowQuantity(TProfileQuantity::Density);
}

void TGasPressureConFrm::ShowQuantity(TProfileQuantity quantity) {
    Choice_->setCurrentIndex(static_cast<int>(quantity));
    if (!Record_) {
        return;
    }
    const auto grid = ProfileGrid(*Record_, quantity);
    if (!grid) {
        return;
    }
    const int nx = static_cast<int>(grid->Depths.size());
    const int ny = static_cast<int>(grid->Values.size());
    Map_->data()->setSize(nx, ny);
    Map_->data()->setRange(QCPRange(grid->Depths.front(), grid->Depths.back()),
                           QCPRange(1, std::max(1, ny)));
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            Map_->data()->setCell(i, j,
                                  grid->Values[static_cast<size_t>(j)][static_cast<size_t>(i)]);
        }
    }
    Map_->setDataRange(QCPRange(grid->VMin, grid->VMax));
    const char* titles[3] = {"Roug", "P,MPa", "T,C"};
    Map_->colorScale()->axis()->setLabel(titles[static_cast<int>(quantity)]);
    Chart_->xAxis->setRange(grid->XMin, grid->XMax);
    Chart_->yAxis->setRange(grid->TMin - 0.5, grid->TMax + 0.5);
    Chart_->replot();
}

// ---- the reception window's tools ------------------------------------------------

namespace {

class TPressureTools : public IReceptionPressureTools {
public:
    TPressureTools(QWidget* window, TDocumentSession* session,
                   std::unique_ptr<IReceptionPressureTools> others)
        : Window_(window), Session_(session), Others_(std::move(others)) {}

    std::optional<TDepthCorrectionResult>
    CorrectToMidDepth(const TDepthCorrectionInput& input) override {
        TDepthPressCalcFrm dialog(input, Session_, Window_);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.Result();
    }
    std::optional<std::string> EditWellbore(const std::string& text) override {
        if (Others_) {
            return Others_->EditWellbore(text);
        }
        SayUnavailable();
        return std::nullopt;
    }
    std::optional<TWellheadConversionResult>
    ConvertWellhead(const TWellheadConversionInput& input) override {
        if (Others_) {
            return Others_->ConvertWellhead(input);
        }
        SayUnavailable();
        return std::nullopt;
    }
    std::optional<TFluidLevelResult> ConvertFluidLevel(const TFluidLevelInput& input) override {
        TYmzsFrm dialog(input, Window_);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.Result();
    }
    std::optional<std::string> CalculateGradient(const TGradientInput& input) override {
        TfmLYTDU dialog(Window_);
        if (input.HasPressure) {
            dialog.SetPressureData(input.Pressure);
            if (input.HasTemperature) {
                dialog.SetTemperatureData(input.Temperature);
            }
        } else if (input.HasTemperature) {
            dialog.SetPressureData(input.Temperature);
        }
        dialog.SetQuantities(input.DataTitles, input.DataUnits);
        dialog.SetStateJson(input.StateJson);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.StateJson();
    }

private:
    void SayUnavailable() {
        ShowMessageDialog(Window_, Msg("message3114"), Msg("message1"), ActiveLanguage(), "MB_OK");
    }
    QWidget* Window_;
    TDocumentSession* Session_;
    std::unique_ptr<IReceptionPressureTools> Others_;
};

} // namespace

std::unique_ptr<IReceptionPressureTools>
MakePressureTools(QWidget* window, TDocumentSession* session,
                  std::unique_ptr<IReceptionPressureTools> others) {
    return std::make_unique<TPressureTools>(window, session, std::move(others));
}

void RegisterPressureWindows(TWindowRegistry& windows) {
    windows.Register("TGasPressureConFrm", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        return std::make_unique<TGasPressureConFrm>(c.Session, c.Parent);
    });
}

} // namespace tavix
