/*
 * Two modal question dialogs, built in code, that commit what the user entered only when OK is
 * pressed. The first asks what to do with fitted values and model data when new data arrives; it
 * rewrites its consequence text on each change of choice and leaves the answer in two members for
 * the caller to read. The second takes an oil saturation, checks it and writes it straight into
 * the document's base parameters. In both, Cancel goes through reject and stores nothing.
 */
#include "tavix/ui/diagnosis/SmallDialogs.h"

#include "tavix/core/MessageText.h"
#include "tavix/diagnosis/Comparison.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace tavix {

TfrmBaseDataChange::TfrmBaseDataChange(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("frmBaseDataChange"));
    setWindowTitle(QStringLiteral("新数据处理"));
    // A question that can be declined: its close button and Escape cancel it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    lblLoss = new QLabel(this);
    lblLoss->setObjectName(QStringLiteral("lblLoss"));
    lblLoss->setWordWrap(true);
    lblLoss->setMinimumWidth(360);
    auto* group = new QGroupBox(QStringLiteral("当前分析"), this);
    group->setObjectName(QStringLiteral("grp1"));
    auto* inner = new QVBoxLayout(group);
    chkKeepSimValue = new QCheckBox(QStringLiteral("保持目前拟合值"), group);
    chkKeepSimValue->setObjectName(QStringLiteral("chkKeepSimValue"));
    chkKeepSimValue->setChecked(true);
    rbNewModel = new QRadioButton(QStringLiteral("保留模型数据"), group);
    rbNewModel->setObjectName(QStringLiteral("rbNewModel"));
    rbNewModel->setChecked(true);
    rbDelModel = new QRadioButton(QStringLiteral("删除模型数据"), group);
    rbDelModel->setObjectName(QStringLiteral("rbDelModel"));
    inner->addWidget(chkKeepSimValue);
    inner->addWidget(rbNewModel);
    inner->addWidget(rbDelModel);
    outer->addWidget(group);
    outer->addWidget(lblLoss);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    outer->addLayout(row);
    // Both option signals and the first fill share this slot, so the label is always recomputed
    // from the current widget states and not patched piecemeal.
    const auto said = [this] { lblLoss->setText(LossText()); };
    connect(chkKeepSimValue, &QCheckBox::toggled, this, said);
    // Connecting one radio button is enough: the two share a parent and are auto-exclusive, so
    // picking either one toggles rbDelModel.
    connect(rbDelModel, &QRadioButton::toggled, this, said);
    // The defaults were checked before the connections existed, so no signal has filled the label
    // yet.
    said();
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Copied before accept(), so the members hold the final choice by the time the caller sees
        // the dialog accepted.
        KeepFittedValues_ = chkKeepSimValue->isChecked();
        DeleteModelData_ = rbDelModel->isChecked();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the text from a fixed first and last message with lines between that depend on the
// choices. Keeping both gives 5902, 5905, 5906; keeping the fitted values but deleting the model
// gives 5902, 5904, 5906; giving up both gives 5902, 5903, 5904, 5906.
QString TfrmBaseDataChange::LossText() const {
    const std::string language = ActiveLanguage();
    const auto text = [&](const char* key) { return ToQString(GetMessageText(key, language)); };
    QString said = text("message5902");
    if (!chkKeepSimValue->isChecked()) {
        said += QLatin1Char('\n') + text("message5903");
    }
    if (rbDelModel->isChecked()) {
        said += QLatin1Char('\n') + text("message5904");
    }
    if (chkKeepSimValue->isChecked() && !rbDelModel->isChecked()) {
        said += QLatin1Char('\n') + text("message5905");
    }
    return said + QLatin1Char('\n') + text("message5906");
}

void TfrmBaseDataChange::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    if (lblLoss) {
        // This text is composed from several messages and the current choices, so it is rebuilt
        // here after the base class has done its part.
        lblLoss->setText(LossText());
    }
}

TSo_Param_Frm::TSo_Param_Frm(TDataManager* document, QWidget* parent)
    : TLanguageFrm(parent), Document_(document) {
    setObjectName(QStringLiteral("So_Param_Frm"));
    setWindowTitle(QStringLiteral("含油饱和度参数输入"));
    // Held as a replaceable callable, so a caller can receive the text without a message box
    // opening. The language is looked up at each call, not when the dialog is built.
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", ActiveLanguage()),
                          ActiveLanguage(), "MB_OK");
    };
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* name = new QLabel(QStringLiteral("含油饱和度(So)"), this);
    name->setObjectName(QStringLiteral("lblOil_StaturLab"));
    cxcrncydtOil_StaturEdt = new QDoubleSpinBox(this);
    cxcrncydtOil_StaturEdt->setObjectName(QStringLiteral("cxcrncydtOil_StaturEdt"));
    // The box rounds to this precision, so 0.1234567 is read back as 0.123457.
    cxcrncydtOil_StaturEdt->setDecimals(6);
    // Any number may be typed; the check on OK says what is wrong with it.
    cxcrncydtOil_StaturEdt->setRange(-1e9, 1e9);
    cxcrncydtOil_StaturEdt->setSingleStep(0.01);
    cxcrncydtOil_StaturEdt->setValue(0);
    auto* unit = new QLabel(QStringLiteral("小数"), this);
    unit->setObjectName(QStringLiteral("lblOil_StaturUnitLab"));
    row->addWidget(name);
    row->addWidget(cxcrncydtOil_StaturEdt, 1);
    row->addWidget(unit);
    outer->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("取消"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    outer->addLayout(buttons);
    connect(btn1, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TSo_Param_Frm::Confirm() {
    const double so = cxcrncydtOil_StaturEdt->value();
    // A refused value leaves the dialog open with the focus back in the box and the document
    // untouched.
    if (!IsValidOilSaturation(so)) {
        ShowMessage(GetMessageText("message287", ActiveLanguage()));
        cxcrncydtOil_StaturEdt->setFocus();
        return;
    }
    // With no document, or no parameter of code 2.5 in it, nothing is stored and the dialog still
    // closes as accepted.
    if (Document_)
        if (TParam* param = Document_->BaseData.BaseParams.FindByCode("2.5")) {
            param->Value = so;
            // Set together with Value so that the current and the matched saturation agree.
            param->MatchValue = so;
        }
    accept();
}

} // namespace tavix
