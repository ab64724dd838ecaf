#include "tavix/ui/report/AuxiliaryInfoForm.h"

#include "tavix/report/ReportData.h"

#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/report/Templates.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavix {

namespace {

const std::vector<const char*>& WellTypes(const std::string& language) {
    static const std::vector<const char*> Chinese = {
        "采油井（自喷）", "采油井（抽油）", "注水井", "采天然气井", "采凝析气井", "吞吐井",
        "汽驱采油",       "采CO2气井",      "注汽井", "注天然气井", "注CO2气井",  "采水井"};
    static const std::vector<const char*> English = {"production well（natural flow）",
                                                     "production well（oil pumping）",
                                                     "downflow well",
                                                     "producing gas well",
                                                     "producing condensate gas",
                                                     "stimulation well",
                                                     "steam-drive oil production",
                                                     "producing CO2 gas well",
                                                     "steamed well",
                                                     "injecting gas well",
                                                     "injecting CO2 gas well",
                                                     "producing water well"};
    return language == "english" ? English : Chinese;
}

// The check box of the item at a position of a panel ("CheckBox1" ...), by which
// the language files name its caption.
QString CheckBoxName(int panel, int position) {
    static const int Well[] = {14, 15, 16, 18};
    const int number = panel == TAdditionalInfo::Cover  ? position + 1
                       : panel == TAdditionalInfo::Well ? Well[position % 4]
                                                        : position + 20;
    return QStringLiteral("CheckBox%1").arg(number);
}

} // namespace

TAuxiliaryInforFrm::TAuxiliaryInforFrm(TDocumentSession& session, int reportKind, QWidget* parent)
    : TLanguageFrm(parent), Session_(session),
      Info_(session.DataManager() ? session.DataManager()->BaseData.WellBaseInfo.WellType : 0) {
    setObjectName("AuxiliaryInforFrm");
    setWindowTitle(QString::fromUtf8("报告附加信息录入"));
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, Text("message16"), Session_.CurrentState.CurrentLanguageName,
                          "MB_OK");
    };
    const std::string& language = Session_.CurrentState.CurrentLanguageName;
    const int fluid =
        session.DataManager() ? session.DataManager()->BaseData.WellBaseInfo.LiquidType : 0;
    const TTemplateSetPaths paths =
        TemplateSetPaths(DefaultReportFolders(), language, ChooseTemplateSet(reportKind, fluid));
    try {
        Additional_.emplace(paths.UserAdditionalInfo, paths.AdditionalInfo, language);
        if (!paths.UserContent.empty()) {
            Content_.emplace(paths.UserContent, paths.Content, language);
        }
        Info_.Load(*Additional_, Content_ ? &*Content_ : nullptr);
    } catch (const ETavixError& e) {
        ShowMessage(e.what());
    }

    Panels_ = new QStackedWidget(this);
    for (int p = 0; p < 3; ++p) {
        auto* page = new QWidget(Panels_);
        auto* grid = new QGridLayout(page);
        int row = 0;
        for (const TAdditionalItem& item : Info_.Panels[static_cast<size_t>(p)].Items) {
            auto* check = new QCheckBox(ToQString(item.Label), page);
            check->setObjectName(CheckBoxName(p, row));
            check->setChecked(item.Flag);
            QComboBox* editor = nullptr;
            if (item.Kind != TAdditionalItem::TKind::FlagOnly) {
                editor = new QComboBox(page);
                // Named beside its tick ("CheckBox7", "ComboBox7"), so that a
                // scripted run can type into it as a user does.
                editor->setObjectName(CheckBoxName(p, row).replace(QStringLiteral("CheckBox"),
                                                                   QStringLiteral("ComboBox")));
                editor->setEditable(item.Kind != TAdditionalItem::TKind::WellType);
                // Enter moves on; the history lists grow only when OK saves them.
                editor->setInsertPolicy(QComboBox::NoInsert);
                editor->addItem(QString());
                if (item.Kind == TAdditionalItem::TKind::WellType) {
                    for (const char* t : WellTypes(language)) {
                        editor->addItem(QString::fromUtf8(t));
                    }
                }
                for (const std::string& h : Info_.History(item.HistoryKey)) {
                    editor->addItem(ToQString(h));
                }
                editor->setCurrentText(ToQString(item.Value));
                grid->addWidget(editor, row, 1);
            }
            grid->addWidget(check, row, 0);
            Controls_.push_back({p, item.Key, check, editor});
            ++row;
        }
        grid->setRowStretch(row, 1);
        Panels_->addWidget(page);
    }

    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* zh) {
        auto* b = new QPushButton(QString::fromUtf8(zh), this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    ConvertBtn = button("ConvertBtn", "报告封皮");
    TestInforBtn = button("TestInforBtn", "测试井相关信息");
    TestBtn = button("TestBtn", "测试情况");
    QPushButton* all = button("SelectAllBtn", "全选");
    QPushButton* none = button("SelectNoBtn", "全不选");
    bar->addStretch(1);
    OKbtn = button("OKbtn", "确定");
    CancelBtn = button("CancelBtn", "取消");
    BtnShow = button("BtnShow", "帮助");
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false); // Enter in a field never presses OK
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panels_, 1);
    layout->addLayout(bar);
    connect(ConvertBtn, &QPushButton::clicked, this, [this] { ShowPanel(TAdditionalInfo::Cover); });
    connect(TestInforBtn, &QPushButton::clicked, this,
            [this] { ShowPanel(TAdditionalInfo::Well); });
    connect(TestBtn, &QPushButton::clicked, this, [this] { ShowPanel(TAdditionalInfo::Test); });
    connect(all, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(OKbtn, &QPushButton::clicked, this, &TAuxiliaryInforFrm::OKbtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnShow, &QPushButton::clicked, this, [this] { ShowHelp(); });
    ShowHelp = [this] { ShowHtmlHelp(this, "16.报告输出.html"); };
    ShowPanel(TAdditionalInfo::Cover);
    resize(560, 460);
}

TAuxiliaryInforFrm::~TAuxiliaryInforFrm() = default;

void TAuxiliaryInforFrm::keyPressEvent(QKeyEvent* event) {
    // Enter moves to the next field in tab order and is consumed: it neither
    // closes the window nor saves.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    TLanguageFrm::keyPressEvent(event);
}

std::string TAuxiliaryInforFrm::Text(std::string_view key) const {
    return GetMessageText(key, Session_.CurrentState.CurrentLanguageName);
}

void TAuxiliaryInforFrm::ShowPanel(int panel) {
    // Switching panels keeps what was typed: every panel was read at the start,
    // and OK writes them all.
    Panels_->setCurrentIndex(panel);
    ConvertBtn->setEnabled(panel != TAdditionalInfo::Cover);
    TestInforBtn->setEnabled(panel != TAdditionalInfo::Well);
    TestBtn->setEnabled(panel != TAdditionalInfo::Test);
}

void TAuxiliaryInforFrm::SelectAll(bool checked) {
    for (const TControl& c : Controls_) {
        c.Check->setChecked(checked);
    }
}

QCheckBox* TAuxiliaryInforFrm::CheckOf(int panel, std::string_view key) const {
    for (const TControl& c : Controls_) {
        if (c.Panel == panel && c.Key == key) {
            return c.Check;
        }
    }
    return nullptr;
}

QComboBox* TAuxiliaryInforFrm::EditorOf(int panel, std::string_view key) const {
    for (const TControl& c : Controls_) {
        if (c.Panel == panel && c.Key == key) {
            return c.Editor;
        }
    }
    return nullptr;
}

void TAuxiliaryInforFrm::TakeControls() {
    for (const TControl& c : Controls_) {
        TAdditionalItem* item = Info_.Find(c.Panel, c.Key);
        item->Flag = c.Check->isChecked();
        if (c.Editor) {
            item->Value = ToUtf8(c.Editor->currentText());
        }
    }
}

void TAuxiliaryInforFrm::OKbtnClick() {
    if (!Additional_) {
        return;
    }
    TakeControls();
    try {
        // Kept for the open document: its report's cover and test items show
        // what was typed here (a value kept for no document reaches no report).
        const std::string document = Session_.DataManager() && !Session_.FileName().empty()
                                         ? ReportDocumentKey(Session_.FileName().string())
                                         : std::string();
        Info_.Save(*Additional_, Content_ ? &*Content_ : nullptr, document);
    } catch (const ETavixError& e) {
        ShowMessage(Text("message4316") + e.what());
        return;
    }
    accept();
}

} // namespace tavix
