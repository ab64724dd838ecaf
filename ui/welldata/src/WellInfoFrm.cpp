/*
 * Edits a well's basic data and opens the forms for its fluid, stress, adsorption and permeability
 * settings. Form_ is the working copy: Collect reads the widgets into it, a free function such as
 * SelectWellType changes it, and Refresh writes it back. Handlers that refresh collect first, or
 * typed values would be lost. Refreshing_ marks changes made by code, so that the signal handlers
 * do not take them for typing. Dialogs and questions go through replaceable function members,
 * which THost hands on to the confirming logic.
 */
#include "tavix/ui/welldata/WellInfoFrm.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"
#include "tavix/model/WellData.h"
#include "tavix/ui/common/FieldLimit.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/welldata/FluidPropertyFrm.h"
#include "tavix/ui/welldata/NeighbourWellFrms.h"
#include "tavix/ui/welldata/RelPermFrms.h"
#include "tavix/ui/welldata/RockSetupFrms.h"
#include "tavix/ui/welldata/ShapePickerFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace tavix {

namespace {

using W = TWellInfoField;

// The result is a TNumberBox although the type says QDoubleSpinBox; Box relies on that. The range
// admits negative numbers, so the field itself does not keep a radius or an area positive.
QDoubleSpinBox* NumberField(QWidget* parent, const char* name, double maximum = 1e15) {
    auto* edit = new TNumberBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Set before the range, since QDoubleSpinBox rounds the limits to the current decimals.
    edit->setDecimals(6);
    edit->setRange(-1e15, maximum);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setMinimumWidth(140);
    return edit;
}

// The cast is unchecked, so it may be given only fields made by NumberField.
TNumberBox* Box(QDoubleSpinBox* edit) {
    return static_cast<TNumberBox*>(edit);
}

// The object name is how a label is found later, as ApplyUnitSystem does with the unit labels.
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Keeps Enter in a field from pressing this button.
    button->setAutoDefault(false);
    return button;
}

void FillCombo(QComboBox* box, const std::vector<std::string>& items, int selected) {
    // Emptying and refilling moves the current index several times; listeners should not see those
    // passing values.
    const QSignalBlocker block(box);
    box->clear();
    // Each item carries its index, the stored value, whatever the language.
    for (size_t i = 0; i < items.size(); ++i) {
        box->addItem(QString::fromStdString(items[i]), QString::number(i));
    }
    // An index outside the list leaves the box without a selection. With four items, 3 is
    // selected, while 4 and -1 both give -1.
    box->setCurrentIndex(selected >= 0 && selected < box->count() ? selected : -1);
}

} // namespace

// ---- What "确定" asks of the form.

class TBaseDataInfoInputFrm::THost : public IWellInfoHost {
public:
    // The form owns its host through Host_, so this plain pointer stays valid for as long as the
    // host exists.
    explicit THost(TBaseDataInfoInputFrm* form) : Form(form) {}
    bool AskFluidProperties() override { return Form->Ask("message480"); }
    bool AskDropModel() override { return Form->Ask("message95"); }
    // Gives the fluid kind chosen in the property form, or nothing if the user did not accept it.
    std::optional<int> RunFluidProperties(int fluidKind, int method) override {
        return Form->RunProperties(fluidKind, method);
    }
    void Refuse(const TWellInfoRefusal& refusal) override {
        // The message comes first and the focus moves afterwards, so the user returns from it to
        // the field at fault.
        Form->ShowMessage(refusal.Key, refusal.Text);
        // A refusal need not belong to a field; FieldOf then gives null and the focus stays where
        // it is.
        if (QWidget* field = Form->FieldOf(refusal.Focus)) {
            field->setFocus();
            if (auto* edit = qobject_cast<QDoubleSpinBox*>(field)) {
                // With the whole number selected, typing replaces it.
                edit->selectAll();
            }
        }
    }
    void ResetAnalysisState() override {
        // The form can be opened without a main window, and then there are no actions to update.
        if (Form->Main_) {
            Form->Main_->UpdateActions();
        }
    }
    TBaseDataInfoInputFrm* Form;
};

TBaseDataInfoInputFrm::TBaseDataInfoInputFrm(TDocumentSession& session, TdmModel* python,
                                             TdmMain* dm, IMainWindow* main, QWidget* parent)
    : TLanguageFrm(parent), Session_(session), Python_(python), Dm_(dm), Main_(main),
      Host_(std::make_unique<THost>(this)) {
    setObjectName(QStringLiteral("BaseDataInfoInputFrm"));
    setWindowTitle(QStringLiteral("基础数据"));
    ShowMessage = [this](const std::string& key, const std::string& text) {
        const std::string language = ActiveLanguage();
        // With a key, the text is appended to the translated message. With an empty key, the text
        // stands alone, as for the exception text in SetDefaults.
        ShowMessageDialog(this, key.empty() ? text : GetMessageText(key, language) + text,
                          GetMessageText("message1", language), language, "MB_OK");
    };
    Ask = [this](const std::string& key) {
        const std::string language = ActiveLanguage();
        // This question is answered with yes or no, the others with OK or Cancel. Closing the box
        // counts as no in both cases.
        if (key == "message480") {
            return ShowMessageDialog(this, GetMessageText(key, language),
                                     GetMessageText("message1", language), language,
                                     "MB_YESNO") == IdYes;
        }
        const std::string caption = key == "message95" ? "message16" : "message1";
        return ShowMessageDialog(this, GetMessageText(key, language),
                                 GetMessageText(caption, language), language,
                                 "MB_OKCANCEL") == IdOk;
    };
    RunProperties = [this](int fluidKind, int method) -> std::optional<int> {
        TWellInformationParamFrm form(&Session_, Python_, Dm_, this, fluidKind, method);
        // Windows_ is read when the property form is opened, not when this function is made,
        // because SetWindows is called only after the constructor has finished.
        form.SetDialogs(WellDataFluidDialogs(Session_, Windows_));
        // Without acceptance the caller gets nothing, which is different from a fluid kind of 0.
        if (form.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return form.FluidKind();
    };
    RunStress = [this](double pF, const std::string& text) -> std::optional<std::string> {
        TfmYLMGSetup dialog(pF, this);
        dialog.SetSettingsJson(text);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.SettingsJson();
    };
    RunAdsorption = [this](const std::string& text) -> std::optional<std::string> {
        TfmXFXXSetup dialog(Python_, Dm_, this);
        dialog.SetSettingsJson(text);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.SettingsJson();
    };
    RunRelPerm = [this](int kind, const std::string& text) -> std::optional<std::string> {
        TfmXSQXSetup dialog(Python_, Dm_, this);
        dialog.SetFluidKind(kind);
        dialog.SetSettingsJson(text);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.SettingsJson();
    };
    RunNeighbourWells = [this](const TaryOn_WellInfo& wells) -> std::optional<TaryOn_WellInfo> {
        std::optional<TaryOn_WellInfo> result;
        TLWellBaseInfoFrm dialog(wells, this);
        // The list comes back through OnConfirm, not through the return value of exec. If the
        // dialog closes without confirming, the result stays empty, which differs from a confirmed
        // list with no wells.
        dialog.OnConfirm = [&result](const TaryOn_WellInfo& w) { result = w; };
        dialog.exec();
        return result;
    };
    RunNeighbourProduction =
        [this](const TaryOn_WellInfo& wells,
               const TaryLJ_ProduceInfo& points) -> std::optional<TaryLJ_ProduceInfo> {
        std::optional<TaryLJ_ProduceInfo> result;
        TLWellProduceInfoFrm dialog(wells, points, this);
        dialog.OnConfirm = [&result](const TaryLJ_ProduceInfo& p) { result = p; };
        dialog.exec();
        return result;
    };
    RunShapePicker = [this]() -> std::optional<std::pair<double, double>> {
        TSelectCaFrm picker(this);
        if (picker.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        // The pair is the shape factor first and tDA second; OpenShapePicker depends on that
        // order.
        return std::pair(picker.Choice().CA, picker.Choice().tDA);
    };
    // Build has to come first, because FillLists and Refresh use the widgets it creates.
    Build();
    const std::string language = ActiveLanguage();
    // The lists are needed before the form is loaded, since loading takes the number of methods.
    Lists_ = ReadWellTypeLists(ActiveProgramFolder(), language);
    // Without an open document Form_ keeps its initial values and the window still opens.
    if (const TDataManager* document = Session_.DataManager()) {
        const TWellDataRecord& well = Session_.AnalysisParams;
        Form_ = LoadWellInfoForm(document->BaseData, well[WellDataIndex::Field20],
                                 static_cast<int>(Lists_.Methods.size()));
    }
    // The boxes need their items before Refresh, which compares each stored index with the item
    // count.
    FillLists(language);
    Refresh();
}

// Defined here because the unique_ptr in Host_ needs the complete THost to delete it, and THost is
// complete only in this source file.
TBaseDataInfoInputFrm::~TBaseDataInfoInputFrm() = default;

// The form's widgets in the order the window shows them, one group box after
// another, then the buttons and what each field does.
void TBaseDataInfoInputFrm::Build() {
    auto* top = new QVBoxLayout(this);
    top->addWidget(BuildInfoGroup());
    top->addWidget(BuildParamsGroup());
    BuildButtonRows(*top);
    // Connected last, when the fields exist and their first values have been set.
    ConnectFields();
}

// The well's name, type, fluid, analysis method and test type.
QGroupBox* TBaseDataInfoInputFrm::BuildInfoGroup() {
    auto* info = new QGroupBox(QStringLiteral("基本信息"), this);
    info->setObjectName(QStringLiteral("GroupBox1"));
    auto* infoGrid = new QGridLayout(info);
    WellNameEdt = new QLineEdit(QStringLiteral("Well Name"), info);
    WellNameEdt->setObjectName(QStringLiteral("WellNameEdt"));
    // A length limit is applied only where the document's table defines one for the name.
    if (const std::optional<int> limit = DocumentTextLimit("WellBaseInfoTable", "WellName")) {
        LimitTextField(WellNameEdt, *limit,
                       ToQString(FieldLimitMessage("WellBaseInfoTable", "WellName", *limit,
                                                   ActiveLanguage())));
    }
    WellTypeCbx = new QComboBox(info);
    WellTypeCbx->setObjectName(QStringLiteral("WellTypeCbx"));
    LiquidTypeCbx = new QComboBox(info);
    LiquidTypeCbx->setObjectName(QStringLiteral("LiquidTypeCbx"));
    MethodCbx = new QComboBox(info);
    MethodCbx->setObjectName(QStringLiteral("MethodCbx"));
    // The test-well type (conventional, slug, interference, pulse) gives the
    // model selection its test letter.
    TestTypeCbx = new QComboBox(info);
    TestTypeCbx->setObjectName(QStringLiteral("TestTypeCbx"));
    const std::pair<const char*, QString> infoLabels[] = {{"Label1", QStringLiteral("井名：")},
                                                          {"Label2", QStringLiteral("井型：")},
                                                          {"Label3", QStringLiteral("流体类型：")},
                                                          {"Label4", QStringLiteral("分析方法：")},
                                                          {"Label5", QStringLiteral("测试类型：")}};
    // Labels and fields are matched by position, so a new entry must go at the same place in both
    // arrays and the loop bound must grow with them.
    QWidget* infoFields[] = {WellNameEdt, WellTypeCbx, LiquidTypeCbx, MethodCbx, TestTypeCbx};
    for (int r = 0; r < 5; ++r) {
        infoGrid->addWidget(NamedLabel(info, infoLabels[r].first, infoLabels[r].second), r, 0);
        infoGrid->addWidget(infoFields[r], r, 1);
    }
    infoGrid->setColumnStretch(1, 1);
    return info;
}

// The well radius, the drainage area and its shape factor, and the rows shown
// for a deviated well or an observation well.
QGroupBox* TBaseDataInfoInputFrm::BuildParamsGroup() {
    auto* params = new QGroupBox(QStringLiteral("基本参数"), this);
    params->setObjectName(QStringLiteral("GroupBox2"));
    auto* grid = new QGridLayout(params);
    RadiusLbl_ = NamedLabel(params, "RadiusLbl", QStringLiteral("井半径(rw)"));
    RadiusEdt = NumberField(params, "RadiusEdt");
    static_cast<TNumberBox*>(RadiusEdt)->SetQuantity(TQuantity::WellRadius);
    RadiusChbox = new QCheckBox(QStringLiteral("默认"), params);
    RadiusChbox->setObjectName(QStringLiteral("RadiusChbox"));
    AreaLbl_ = NamedLabel(params, "AreaLbl", QStringLiteral("井供给面积(A)"));
    AreaEdt = NumberField(params, "AreaEdt");
    static_cast<TNumberBox*>(AreaEdt)->SetQuantity(TQuantity::Area);
    AreaChbox = new QCheckBox(QStringLiteral("默认"), params);
    AreaChbox->setObjectName(QStringLiteral("AreaChbox"));
    FactorLbl_ = NamedLabel(params, "FactorLbl", QStringLiteral("油藏形状因子(CA)"));
    FactorEdt = NumberField(params, "FactorEdt");
    static_cast<TNumberBox*>(FactorEdt)->SetQuantity(TQuantity::Dimensionless);
    // The factor cannot be typed. It comes in through Form_, for instance from the shape picker,
    // and is only displayed here.
    FactorEdt->setEnabled(false);
    QPushButton* shape = NamedButton(params, "ShapeBtn", QStringLiteral("形状"));
    grid->addWidget(RadiusLbl_, 0, 0);
    grid->addWidget(RadiusEdt, 0, 1);
    grid->addWidget(NamedLabel(params, "RadiusUnit", QStringLiteral("m")), 0, 2);
    grid->addWidget(RadiusChbox, 0, 3);
    grid->addWidget(AreaLbl_, 1, 0);
    grid->addWidget(AreaEdt, 1, 1);
    grid->addWidget(NamedLabel(params, "AreaUnit", QStringLiteral("m^2")), 1, 2);
    grid->addWidget(AreaChbox, 1, 3);
    grid->addWidget(FactorLbl_, 2, 0);
    grid->addWidget(FactorEdt, 2, 1);
    grid->addWidget(shape, 2, 3);
    // The Kv/Kh and angle rows, shown for the deviated well.
    const auto row = [&](const char* name, QLabel*& label, const QString& caption,
                         QDoubleSpinBox*& edit, const char* editName, const QString& unit) {
        // Label, field and unit share one widget, so Refresh can show or hide the whole row with a
        // single call.
        auto* w = new QWidget(params);
        w->setObjectName(QString::fromLatin1(name));
        auto* layout = new QHBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        // The names are derived from the field's: "DistanceEdt" gives "DistanceEdtLbl" and
        // "DistanceEdtUnit". ApplyUnitSystem looks for the second, so renaming the field would
        // break its unit label.
        label = NamedLabel(w, (std::string(editName) + "Lbl").c_str(), caption);
        // These rows lie outside the grid's columns, so their labels borrow the width of the
        // radius label to line up better.
        label->setMinimumWidth(RadiusLbl_->sizeHint().width());
        edit = NumberField(w, editName);
        layout->addWidget(label);
        layout->addWidget(edit, 1);
        layout->addWidget(NamedLabel(w, (std::string(editName) + "Unit").c_str(), unit));
        return w;
    };
    // LengthEdt holds the permeability ratio and VerticalEdt, below, holds the angle, whatever
    // their names suggest.
    KvKhRow_ = row("KvKhPnl", KvKhLbl_, QStringLiteral("渗透率比值(Kv/KH)"), LengthEdt, "LengthEdt",
                   QString());
    AngleRow_ = row("AnglePnl", AngleLbl_, QStringLiteral("井斜倾角(θw)"), VerticalEdt,
                    "VerticalEdt", QStringLiteral("度"));
    // The distance to the observation well, shown for the interference and
    // pulse tests: every analysis of them needs it.
    DistanceRow_ = row("DistancePnl", DistanceLbl_, QStringLiteral("观测井距离(r)"), DistanceEdt,
                       "DistanceEdt", QStringLiteral("m"));
    // Each row spans the four grid columns: label, field, unit and default box.
    grid->addWidget(KvKhRow_, 3, 0, 1, 4);
    grid->addWidget(AngleRow_, 4, 0, 1, 4);
    grid->addWidget(DistanceRow_, 5, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    connect(shape, &QPushButton::clicked, this, [this] { OpenShapePicker(); });
    return params;
}

// The buttons of the dependent forms, the hidden multi-well panel and the
// form's own buttons.
void TBaseDataInfoInputFrm::BuildButtonRows(QVBoxLayout& top) {
    auto* dependent = new QHBoxLayout;
    BitBtn1 = NamedButton(this, "BitBtn1", QStringLiteral("储层、流体性质参数"));
    BitBtn2 = NamedButton(this, "BitBtn2", QStringLiteral("应力敏感参数"));
    BitBtn3 = NamedButton(this, "BitBtn3", QStringLiteral("吸附效应参数"));
    BitBtn4 = NamedButton(this, "BitBtn4", QStringLiteral("相渗曲线参数"));
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
        dependent->addWidget(b);
    }
    top.addLayout(dependent);
    // The multi-well panel stays hidden; its box keeps its state.
    auto* multiWell = new QWidget(this);
    multiWell->setObjectName(QStringLiteral("MultiWellPnl"));
    auto* multiWellRow = new QHBoxLayout(multiWell);
    IsMultiWellChk = new QCheckBox(QStringLiteral("是否用到多井模型"), multiWell);
    IsMultiWellChk->setObjectName(QStringLiteral("IsMultiWellChk"));
    QPushButton* neighbours =
        NamedButton(multiWell, "LWellBaseInfoBtn", QStringLiteral("邻井基本信息"));
    QPushButton* production =
        NamedButton(multiWell, "LWellProduceInfoBtn", QStringLiteral("邻井生产情况"));
    multiWellRow->addWidget(IsMultiWellChk);
    multiWellRow->addWidget(neighbours);
    multiWellRow->addWidget(production);
    top.addWidget(multiWell);
    multiWell->hide();
    connect(neighbours, &QPushButton::clicked, this, [this] { OpenNeighbourWells(); });
    connect(production, &QPushButton::clicked, this, [this] { OpenNeighbourProduction(); });

    auto* bar = new QHBoxLayout;
    QPushButton* ok = NamedButton(this, "Button1", QStringLiteral("确定"));
    QPushButton* cancel = NamedButton(this, "Button2", QStringLiteral("取消"));
    QPushButton* help = NamedButton(this, "Button3", QStringLiteral("帮助"));
    QPushButton* setDefault = NamedButton(this, "SetDefaultBtn", QStringLiteral("设置默认值 "));
    QPushButton* getDefault = NamedButton(this, "GetDefaultBtn", QStringLiteral("调用默认值"));
    for (QPushButton* b : {setDefault, getDefault}) {
        bar->addWidget(b);
    }
    // The stretch keeps the two default-value buttons at the left and pushes the others to the
    // right.
    bar->addStretch(1);
    for (QPushButton* b : {ok, cancel, help}) {
        bar->addWidget(b);
    }
    top.addLayout(bar);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { OpenProperties(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { OpenStress(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { OpenAdsorption(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { OpenRelPerm(); });
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, "3.井信息.html"); });
    connect(setDefault, &QPushButton::clicked, this, [this] { SetDefaults(); });
    connect(getDefault, &QPushButton::clicked, this, [this] { GetDefaults(); });
}

void TBaseDataInfoInputFrm::ConnectFields() {
    // QComboBox sends activated only for a choice by the user, so the indexes set by FillLists and
    // Refresh do not come back here.
    connect(WellTypeCbx, &QComboBox::activated, this, [this](int i) { PickWellType(i); });
    connect(LiquidTypeCbx, &QComboBox::activated, this, [this](int i) { PickFluid(i); });
    connect(TestTypeCbx, &QComboBox::activated, this, [this](int i) {
        // The new test type is worked out from the document's data; without a document the choice
        // does not reach Form_.
        if (const TDataManager* document = Session_.DataManager()) {
            Collect();
            SelectTestType(Form_, i, document->BaseData);
            Refresh();
        }
    });
    connect(RadiusChbox, &QCheckBox::toggled, this, [this](bool on) {
        // Only ticking the box fetches the default; clearing it leaves the number alone. The
        // second test stops Refresh, which also ticks the box, from starting this again.
        if (on && !Refreshing_) {
            Collect();
            CheckRadiusDefault(Form_);
            Refresh();
        }
    });
    connect(AreaChbox, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !Refreshing_) {
            Collect();
            CheckAreaDefault(Form_);
            Refresh();
        }
    });
    // Typing a value unchecks its default box.
    connect(RadiusEdt, &QDoubleSpinBox::valueChanged, this, [this] {
        // valueChanged also fires when the program sets the number. Without this test, Refresh
        // would clear the box of a default it had just filled in.
        if (!Refreshing_) {
            RadiusChbox->setChecked(false);
        }
    });
    connect(AreaEdt, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!Refreshing_) {
            AreaChbox->setChecked(false);
        }
    });
    // Enter in the radius, Kv/Kh or angle field goes on to the area.
    for (QDoubleSpinBox* edit : {RadiusEdt, LengthEdt, VerticalEdt}) {
        connect(edit, &QAbstractSpinBox::editingFinished, this, [this, edit] {
            // editingFinished also fires when the field loses the focus. The field still has it
            // only after Enter, so a click elsewhere is not redirected to the area.
            if (edit->hasFocus()) {
                AreaEdt->setFocus();
                AreaEdt->selectAll();
            }
        });
    }
}

void TBaseDataInfoInputFrm::FillLists(const std::string& language) {
    Lists_ = ReadWellTypeLists(ActiveProgramFolder(), language);
    // The count in Form_ has to follow the list just read, as the form's logic sees only the count
    // and not the names.
    Form_.MethodCount = static_cast<int>(Lists_.Methods.size());
    // The selection comes from the stored index, so it survives a change of language.
    FillCombo(WellTypeCbx, Lists_.WellTypes, Form_.WellType);
    FillCombo(LiquidTypeCbx, Lists_.FluidKinds, Form_.FluidKind);
    FillCombo(MethodCbx, Lists_.Methods, Form_.Method);
    FillCombo(TestTypeCbx, Lists_.TestWellTypes, Form_.TestWellType);
}

// Well type and fluid kind are left out on purpose: their handlers put a choice into Form_ at
// once, together with what depends on it.
void TBaseDataInfoInputFrm::Collect() {
    Form_.WellName = ToUtf8(WellNameEdt->text());
    Form_.Method = MethodCbx->currentIndex();
    // An empty selection must not overwrite the stored test type. The method above has no such
    // guard, and -1 stands for no method there.
    if (TestTypeCbx->currentIndex() >= 0) {
        Form_.TestWellType = TestTypeCbx->currentIndex();
    }
    Form_.MultiWell = IsMultiWellChk->isChecked();
    // Radius, area and distance are shown in the user's units but kept in internal ones. The
    // factor, the ratio and the angle are not converted, so their plain values are read.
    Form_.Radius = Box(RadiusEdt)->InternalValue();
    Form_.Area = Box(AreaEdt)->InternalValue();
    Form_.ShapeFactor = FactorEdt->value();
    Form_.KvKh = LengthEdt->value();
    Form_.Angle = VerticalEdt->value();
    Form_.Distance = Box(DistanceEdt)->InternalValue();
    Form_.RadiusDefault = RadiusChbox->isChecked();
    Form_.AreaDefault = AreaChbox->isChecked();
}

void TBaseDataInfoInputFrm::Refresh() {
    // Setting the widgets fires their signals; the flag stays up until the last one is set so that
    // the handlers ignore them.
    Refreshing_ = true;
    WellNameEdt->setText(QString::fromStdString(Form_.WellName));
    // An index past the end of the list shows an empty box, while Form_ keeps its number. With
    // five items, 7 is shown as -1.
    WellTypeCbx->setCurrentIndex(Form_.WellType < WellTypeCbx->count() ? Form_.WellType : -1);
    WellTypeCbx->setEnabled(Form_.WellTypeEnabled);
    LiquidTypeCbx->setCurrentIndex(Form_.FluidKind < LiquidTypeCbx->count() ? Form_.FluidKind : -1);
    MethodCbx->setCurrentIndex(Form_.Method < MethodCbx->count() ? Form_.Method : -1);
    // Without a method there is nothing to choose from, so the box is disabled even if the form
    // would allow it.
    MethodCbx->setEnabled(Form_.MethodEnabled && Form_.Method >= 0);
    TestTypeCbx->setCurrentIndex(Form_.TestWellType < TestTypeCbx->count() ? Form_.TestWellType
                                                                           : -1);
    IsMultiWellChk->setChecked(Form_.MultiWell);
    Box(RadiusEdt)->SetInternalValue(Form_.Radius);
    Box(AreaEdt)->SetInternalValue(Form_.Area);
    // The area and its default box are enabled together, or ticking the box could still change a
    // locked area.
    AreaEdt->setEnabled(Form_.AreaEnabled);
    AreaChbox->setEnabled(Form_.AreaEnabled);
    FactorEdt->setValue(Form_.ShapeFactor);
    LengthEdt->setValue(Form_.KvKh);
    VerticalEdt->setValue(Form_.Angle);
    Box(DistanceEdt)->SetInternalValue(Form_.Distance);
    // Ticking the boxes here does not fetch the defaults again, because Refreshing_ is still set.
    RadiusChbox->setChecked(Form_.RadiusDefault);
    AreaChbox->setChecked(Form_.AreaDefault);
    KvKhRow_->setVisible(Form_.KvKhShown);
    AngleRow_->setVisible(Form_.AngleShown);
    DistanceRow_->setVisible(Form_.DistanceShown);
    // Only the three special forms depend on the state of Form_; the fluid property button is not
    // touched.
    BitBtn2->setEnabled(Form_.Buttons.Stress);
    BitBtn3->setEnabled(Form_.Buttons.Adsorption);
    BitBtn4->setEnabled(Form_.Buttons.RelPerm);
    Refreshing_ = false;
}

QWidget* TBaseDataInfoInputFrm::FieldOf(TWellInfoField field) const {
    switch (field) {
    case W::Name:
        return WellNameEdt;
    case W::Radius:
        return RadiusEdt;
    case W::Area:
        return AreaEdt;
    case W::ShapeFactor:
        return FactorEdt;
    case W::KvKh:
        return LengthEdt;
    case W::Angle:
        return VerticalEdt;
    case W::Distance:
        return DistanceEdt;
    }
    // Reached only for a value outside the listed fields; Refuse tests for this null.
    return nullptr;
}

std::string TBaseDataInfoInputFrm::CaptionOf(TWellInfoField field) const {
    const QLabel* label = nullptr;
    switch (field) {
    case W::Radius:
        label = RadiusLbl_;
        break;
    case W::Area:
        label = AreaLbl_;
        break;
    case W::ShapeFactor:
        label = FactorLbl_;
        break;
    case W::KvKh:
        label = KvKhLbl_;
        break;
    case W::Angle:
        label = AngleLbl_;
        break;
    case W::Distance:
        label = DistanceLbl_;
        break;
    // The name has no caption to give, and returning here also keeps the null label from being
    // read below.
    case W::Name:
        return {};
    }
    // The text is taken from the label on screen, so the caption in a message is in the language
    // the form shows.
    return ToUtf8(label->text());
}

void TBaseDataInfoInputFrm::PickWellType(int index) {
    const TDataManager* document = Session_.DataManager();
    if (!document) {
        return;
    }
    // Typed values are collected before the type changes, because SelectWellType works on Form_
    // and Refresh then overwrites the widgets.
    Collect();
    SelectWellType(Form_, index, document->BaseData);
    Refresh();
}

void TBaseDataInfoInputFrm::PickFluid(int index) {
    Collect();
    // The qualification is needed: inside the class, the plain name means this method and not the
    // free function.
    tavix::PickFluid(Form_, index);
    Refresh();
}

void TBaseDataInfoInputFrm::OpenProperties() {
    Collect();
    // The steps run against Form_ and ask their questions through the host, so Refresh follows
    // whatever the outcome was.
    RunFluidPropertiesFromForm(Form_, Session_, *Host_);
    Refresh();
}

void TBaseDataInfoInputFrm::OpenStress() {
    const TDataManager* document = Session_.DataManager();
    // The stress form needs this parameter from the document. A missing document, a missing
    // parameter and a value of 0 are treated alike.
    const TParam* pF = document ? document->BaseData.BaseParams.FindByCode("2.8") : nullptr;
    if (!pF || pF->Value == 0) {
        ShowMessage("message3700", {});
        // The focus goes to the button of the fluid property form.
        BitBtn1->setFocus();
        return;
    }
    // The settings text has no widget in this form, so neither Collect nor Refresh is needed. A
    // cancelled dialog leaves the old text in place.
    if (auto text = RunStress(pF->Value, Form_.StressJson)) {
        Form_.StressJson = std::move(*text);
    }
}

void TBaseDataInfoInputFrm::OpenAdsorption() {
    if (auto text = RunAdsorption(Form_.AdsorptionJson)) {
        Form_.AdsorptionJson = std::move(*text);
    }
}

void TBaseDataInfoInputFrm::OpenRelPerm() {
    // The fluid kind is the one in Form_, so a fluid picked a moment ago counts even before "确定".
    if (auto text = RunRelPerm(Form_.FluidKind, Form_.RelPermJson)) {
        Form_.RelPermJson = std::move(*text);
    }
}

void TBaseDataInfoInputFrm::OpenShapePicker() {
    Collect();
    if (const auto choice = RunShapePicker()) {
        Form_.ShapeFactor = choice->first;
        // The second number has no field of its own. It must be stored with the factor, or the two
        // would belong to different shapes.
        Form_.ShapeValue = choice->second;
        Refresh();
    }
}

void TBaseDataInfoInputFrm::OpenNeighbourWells() {
    if (auto wells = RunNeighbourWells(Form_.NeighbourWells)) {
        Form_.NeighbourWells = std::move(*wells);
    }
}

void TBaseDataInfoInputFrm::OpenNeighbourProduction() {
    // The wells are those in Form_, including ones just entered in the other dialog and not yet
    // stored in the document.
    if (auto points = RunNeighbourProduction(Form_.NeighbourWells, Form_.NeighbourProduction)) {
        Form_.NeighbourProduction = std::move(*points);
    }
}

void TBaseDataInfoInputFrm::GetDefaults() {
    // Collected first so that fields without a default keep what the user typed.
    Collect();
    const TDefaultValues defaults(ActiveLanguage());
    ReadWellInfoDefaults(Form_, defaults);
    Refresh();
}

void TBaseDataInfoInputFrm::SetDefaults() {
    // The question comes before anything is written, and a refusal leaves the stored defaults as
    // they were.
    if (!Ask("message3701")) {
        return;
    }
    Collect();
    try {
        TDefaultValues defaults(ActiveLanguage());
        defaults.WriteFloats(DefaultValueSection, WellInfoDefaultsToWrite(Form_));
    } catch (const std::exception& e) {
        // A failed write is reported and the form stays open with its values; the exception text
        // is shown without a translated message.
        ShowMessage({}, e.what());
    }
}

void TBaseDataInfoInputFrm::Confirm() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    // Brings the last typed values into Form_, since ordinary typing is not copied there as it
    // happens.
    Collect();
    const TWellInfoOutcome outcome =
        ConfirmWellInfo(Form_, Session_, *Host_, [this](W f) { return CaptionOf(f); });
    // Confirming can change Form_ even when it ends without a commit, so the fields are updated
    // before the outcome is tested.
    Refresh();
    // Any other outcome keeps the form open, so the user can correct the entry and try again.
    if (outcome == TWellInfoOutcome::Committed) {
        accept();
    }
}

void TBaseDataInfoInputFrm::ApplyUnitSystem(const std::string& unitSystem) {
    // The radius, area and distance in the unit system's units; the form's
    // values stay in the internal ones.
    const bool refreshing = Refreshing_;
    // A new unit changes the displayed number and may fire valueChanged, which would clear the
    // default boxes. The former state is put back at the end, so a call made during a refresh does
    // not end it early.
    Refreshing_ = true;
    // Each entry joins a field, the parameter code that selects its unit and the name of its unit
    // label. The distance label carries the name built from its field in BuildParamsGroup.
    for (auto [edit, code, label] :
         {std::tuple(RadiusEdt, "1.1", "RadiusUnit"), std::tuple(AreaEdt, "1.2", "AreaUnit"),
          std::tuple(DistanceEdt, "1.22", "DistanceEdtUnit")}) {
        const TParamUnitRecord unit = UnitOf(code, unitSystem);
        Box(edit)->SetUnit(unit);
        // A label that is not found is skipped, while the field itself has already taken the new
        // unit.
        if (auto* shown = findChild<QLabel*>(QString::fromLatin1(label))) {
            shown->setText(QString::fromStdString(unit.UnitLabel));
        }
    }
    Refreshing_ = refreshing;
}

void TBaseDataInfoInputFrm::ApplyLanguage(const std::string& language) {
    // The base class goes first, because the unit labels it may set have to be replaced
    // afterwards.
    TLanguageFrm::ApplyLanguage(language);
    // The unit labels of the language file are those of the internal units.
    ApplyUnitSystem(ActiveUnitSystem());
    // The combo boxes are refilled in the new language before Refresh selects the stored indexes
    // in them.
    FillLists(language);
    Refresh();
}

} // namespace tavix
