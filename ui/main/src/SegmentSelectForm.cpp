#include "tavix/ui/main/SegmentSelectForm.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/QtText.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavix {

TSegmentChoice SegmentChoiceOf(const TModel* model, bool currentSegmentEmpty) {
    TSegmentChoice choice;
    if (!model)
        return choice;
    const TFlowSegmentItems& segments = model->FlowSegments;
    for (int i = 0; i < segments.Count(); ++i)
        choice.Names.push_back(segments.GetItem(i).SegmentName);
    if (segments.CurrentIndex >= 0 && segments.CurrentIndex < segments.Count())
        choice.Current = segments.CurrentIndex;
    choice.Enabled = !currentSegmentEmpty;
    return choice;
}

TSegmentSelectFrm::TSegmentSelectFrm(TDocumentSession* session, IMainWindow* main,
                                     bool currentSegmentEmpty, QWidget* parent)
    : TLanguageFrm(parent), Session_(session), Main_(main) {
    setObjectName(QStringLiteral("SegmentSelectFrm"));
    setWindowTitle(QStringLiteral("流动段选择"));
    TModel* model = Session_ ? Session_->CurrentModel.get() : nullptr;
    // The segments' names in the active language.
    if (model)
        model->FlowSegments.SetLanguage(ActiveLanguage());
    const TSegmentChoice choice = SegmentChoiceOf(model, currentSegmentEmpty);

    auto* layout = new QVBoxLayout(this);
    SegmentSelectRad = new QGroupBox(QStringLiteral("流动段选择"), this);
    SegmentSelectRad->setObjectName(QStringLiteral("SegmentSelectRad"));
    auto* items = new QVBoxLayout(SegmentSelectRad);
    Group_ = new QButtonGroup(this);
    for (size_t i = 0; i < choice.Names.size(); ++i) {
        auto* item = new QRadioButton(ToQString(choice.Names[i]), SegmentSelectRad);
        item->setObjectName(QStringLiteral("SegmentItem%1").arg(i + 1));
        item->setChecked(static_cast<int>(i) == choice.Current);
        Group_->addButton(item, static_cast<int>(i));
        items->addWidget(item);
        Items.push_back(item);
    }
    SegmentSelectRad->setEnabled(choice.Enabled);
    layout->addWidget(SegmentSelectRad);
    connect(Group_, &QButtonGroup::idClicked, this, &TSegmentSelectFrm::SegmentSelectRadClick);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    ok = button("ok", "确定");
    cancel = button("cancel", "取消");
    Button3 = button("Button3", "帮助");
    ok->setDefault(true);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Session_ && Session_->IsOpen())
            Session_->SetModified(true);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, "42.htm"); });
}

void TSegmentSelectFrm::SegmentSelectRadClick(int index) {
    TModel* model = Session_ ? Session_->CurrentModel.get() : nullptr;
    if (!model || index < 0 || index >= model->FlowSegments.Count())
        return;
    model->FlowSegments.CurrentIndex = index;
    if (Main_)
        Main_->ShowPlotByName(model->FlowSegments.GetItem(index).ChartName);
}

} // namespace tavix
