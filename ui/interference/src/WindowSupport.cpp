#include "WindowSupport.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/QtText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiSubWindow>

#include <cmath>

namespace tavix {

void SetUpResultGrid(QTableWidget* grid, const std::vector<const char*>& codes,
                     const std::string& language, const std::string& unitSystem) {
    grid->setColumnCount(3);
    grid->setRowCount(static_cast<int>(codes.size()));
    const bool english = language == "english";
    grid->setHorizontalHeaderLabels(
        english ? QStringList{QStringLiteral("No."), QStringLiteral("Parameter"),
                              QStringLiteral("Value")}
                : QStringList{QStringLiteral("序号"), QStringLiteral("参数名"),
                              QStringLiteral("数值")});
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setWordWrap(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setColumnWidth(0, 36);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid->setColumnWidth(2, 90);
    for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
        TParamSymbolRecord symbol;
        TParamUnitRecord unit;
        FindParamSymbol(codes[i], symbol);
        FindParamUnit(codes[i], unitSystem, unit);
        auto* number = new QTableWidgetItem(QString::number(i + 1));
        number->setTextAlignment(Qt::AlignCenter);
        grid->setItem(i, 0, number);
        grid->setItem(i, 1,
                      new QTableWidgetItem(ToQString(ReadParamName(codes[i], language) + "(" +
                                                     symbol.Symbol + ")" + unit.UnitLabel)));
        if (!grid->item(i, 2)) {
            grid->setItem(i, 2, new QTableWidgetItem);
        }
    }
}

void ShowResultValues(QTableWidget* grid, const std::vector<const char*>& codes,
                      const std::vector<double>& values, const std::string& unitSystem) {
    for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
        QString text;
        if (i < static_cast<int>(values.size())) {
            TParamSymbolRecord symbol;
            FindParamSymbol(codes[i], symbol);
            const TParamUnitRecord unit = UnitOf(codes[i], unitSystem);
            text = std::isfinite(values[i])
                       ? ToQString(ShownText(unit, values[i], symbol.Decimals, false))
                       : QStringLiteral("—");
        }
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(i, 2, item);
    }
}

QString WellSubtitle(const TDocumentSession& session) {
    const TDataManager* doc = session.DataManager();
    if (!doc) {
        return {};
    }
    // In the chosen language, as the other analysis plots title their wells.
    const std::string language = ActiveLanguage();
    const std::string colon = language == "english" ? ": " : "：";
    return ToQString(GetMessageText("message137", language) + colon +
                     doc->BaseData.WellBaseInfo.WellName + std::string(23, ' ') +
                     GetMessageText("message138", language) + colon +
                     doc->BaseData.TestInfos.TestDate);
}

TSplitWindow MakeSplitWindow(QWidget* window, const char* panelName, int panelWidth) {
    TSplitWindow w;
    w.Split = new QSplitter(window);
    auto* outer = new QHBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(w.Split);
    w.Panel = new QGroupBox(QStringLiteral("控制面板"), w.Split);
    w.Panel->setObjectName(panelName);
    w.Panel->setMinimumWidth(panelWidth);
    w.Left = new QVBoxLayout(w.Panel);
    return w;
}

void ShowMaximizedInWorkArea(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->showMaximized();
    }
}

const char* RateCodeOf(const TDocumentSession* session) {
    const bool gas = session && session->DataManager() && session->DataManager()->FluidKind() == 2;
    return gas ? "32.6" : "32.3";
}

void ShowInField(QLineEdit* field, const char* code, double internal, int decimals) {
    const TParamUnitRecord unit = UnitOf(code, ActiveUnitSystem());
    field->setText(QString::number(Show(unit, internal).Value(), 'f', decimals));
}

std::optional<double> ReadField(const QLineEdit* field, const char* code) {
    bool ok = false;
    const double shown = field->text().trimmed().toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return Internal(UnitOf(code, ActiveUnitSystem()), TShownValue(shown));
}

} // namespace tavix
