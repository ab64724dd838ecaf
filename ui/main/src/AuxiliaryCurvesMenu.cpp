// The popup submenu "mmAutoSetup" of the log-log plot: its three tick items
// draw and remove the auxiliary diagnostic curves (early time, PPD, SLPD).

#include "tavix/ui/main/AnalysisPlotsForm.h"

#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/QtText.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <string>

namespace tavix {

// Called while the plot's popup menu is built. The chart is compared by address, so a menu for
// another chart is left unchanged.
void TAnalysisPlotsFrm::AddAuxiliaryMenu(QMenu& menu, TBaseChart& chart) {
    if (&chart != Charts_.LogLogChart())
        return;
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), Language()), "MainFrm");
    const auto caption = [&](const char* name, const char* chinese) {
        return ToQString(texts.Caption(name).value_or(std::string(chinese)));
    };
    QMenu* sub = menu.addMenu(caption("mmAutoSetup", "自动拟合曲线设置"));
    sub->setObjectName(QStringLiteral("mmAutoSetup"));
    sub->menuAction()->setObjectName(QStringLiteral("mmAutoSetupItem"));
    using K = TChartSeriesManager::TAuxKind;
    const struct {
        const char* Name;
        const char* Caption;
        K Kind;
    } items[] = {{"N28", "早期曲线", K::EarlyTime},
                 {"PPD1", "压力导数曲线", K::PPD},
                 {"SLPD1", "导数斜率曲线", K::SLPD}};
    // The chart may be destroyed before an action fires; QPointer then reads as null, where a
    // captured reference would dangle.
    QPointer<TBaseChart> plot(&chart);
    for (const auto& item : items) {
        QAction* action = sub->addAction(caption(item.Name, item.Caption));
        action->setObjectName(QString::fromLatin1(item.Name));
        action->setCheckable(true);
        // The enumerator's value is the index into AuxiliaryTicks, and RedrawAuxiliaryCurves casts
        // the index back. Renumbering TAuxKind therefore affects both, while the order of the
        // items table sets only the menu order.
        const auto slot = static_cast<std::size_t>(item.Kind);
        action->setChecked(AuxiliaryTicks[slot]);
        connect(action, &QAction::triggered, this, [this, plot, slot, kind = item.Kind] {
            // The stored tick is flipped before the chart is checked, so the choice is kept even
            // when there is nothing to draw on. The next menu takes its check mark from it.
            AuxiliaryTicks[slot] = !AuxiliaryTicks[slot];
            if (!plot)
                return;
            const bool withModel = AuxiliaryWithModel && AuxiliaryWithModel();
            Charts_.ShowAuxiliaryCurves(*plot, AuxiliaryTicks[slot], withModel, kind);
        });
    }
}

void TAnalysisPlotsFrm::RedrawAuxiliaryCurves() {
    TBaseChart* loglog = Charts_.LogLogChart();
    if (!loglog)
        return;
    // An unset AuxiliaryWithModel counts as false; calling an empty std::function would throw.
    const bool withModel = AuxiliaryWithModel && AuxiliaryWithModel();
    for (std::size_t slot = 0; slot < AuxiliaryTicks.size(); ++slot) {
        if (!AuxiliaryTicks[slot])
            continue;
        const auto kind = static_cast<TChartSeriesManager::TAuxKind>(slot);
        // Off, then on: the old curve is taken away before it is drawn from the present data.
        // Unticked kinds are skipped above.
        Charts_.ShowAuxiliaryCurves(*loglog, false, withModel, kind);
        Charts_.ShowAuxiliaryCurves(*loglog, true, withModel, kind);
    }
}

} // namespace tavix
