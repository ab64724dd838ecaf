#include "tavix/ui/diagnosis/SmallDialogs.h"

#include "tavix/core/MessageText.h"
#include "tavix/diagnosis/Comparison.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/common/MessageBox.h"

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
    // No border icons: OK is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("当前分析"), this);
    group->setObjectName(QStringLiteral("grp1"));
    auto* inner = new QVBoxLayout(group);
    chkKeepSimValue = new QCheckBox(QStringLiteral("保持目前拟合值"), group);
    chkKeepSimValue->setObjectName(QStringLiteral("chkKeepSimValue"));
    rbDelModel = new QRadioButton(QStringLiteral("删除模型数据"), group);
    rbDelModel->setObjectName(QStringLiteral("rbDelModel"));
    rbDelModel->setChecked(true);
    rbNewModel = new QRadioButton(QStringLiteral("重新生成模型"), group);
    rbNewModel->setObjectName(QStringLiteral("rbNewModel"));
    inner->addWidget(chkKeepSimValue);
    inner->addWidget(rbDelModel);
    inner->addWidget(rbNewModel);
    outer->addWidget(group);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btnOK);
    outer->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        KeepFittedValues_ = chkKeepSimValue->isChecked();
        DeleteModelData_ = rbDelModel->isChecked();
        accept();
    });
}

TSo_Param_Frm::TSo_Param_Frm(TDataManager* document, QWidget* parent)
    : TLanguageFrm(parent), Document_(document) {
    setObjectName(QStringLiteral("So_Param_Frm"));
    setWindowTitle(QStringLiteral("含油饱和度参数输入"));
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
    if (!IsValidOilSaturation(so)) {
        ShowMessage(GetMessageText("message287", ActiveLanguage()));
        cxcrncydtOil_StaturEdt->setFocus();
        return;
    }
    if (Document_)
        if (TParam* param = Document_->BaseData.BaseParams.FindByCode("2.5")) {
            param->Value = so;
            param->MatchValue = so;
        }
    accept();
}

} // namespace tavix
