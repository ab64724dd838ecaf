#pragma once
// The neighbour-well dialogs over NeighbourWells.h: "邻井基本信息"
// (TLWellBaseInfoFrm) lists at most five wells with position, rate and producing
// time; "已知邻井" (TYzljUnitfrm1) draws the rows of that list, not the stored
// ones, around the tested well; "邻井生产情况" (TLWellProduceInfoFrm) holds the
// pressure and rate points of each well. Both list dialogs edit copies of the
// arrays they are given; "确定" hands the new array to OnConfirm (the opener
// stores it) and closes, "取消" closes without it. StoreNeighbourWells and
// StoreNeighbourProduction put an array into the open document, marking it
// changed when the array differs.

#include "tavix/ui/welldata/NeighbourWells.h"
#include "tavix/ui/welldata/WellDataDialog.h"

class QCPGraph;
class QCustomPlot;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavix {

class TDocumentSession;

void StoreNeighbourWells(TDocumentSession& session, const TaryOn_WellInfo& wells);
void StoreNeighbourProduction(TDocumentSession& session, const TaryLJ_ProduceInfo& points);

class TLWellBaseInfoFrm : public TWellDataDialog {
    Q_OBJECT
public:
    explicit TLWellBaseInfoFrm(TaryOn_WellInfo wells, QWidget* parent = nullptr);

    // The rows as shown, in list order.
    const TaryOn_WellInfo& Wells() const { return Wells_; }
    QTableWidget* List() const { return List_; }
    QPushButton* DeleteButton() const { return DeleteBtn_; }

    void AddWell();
    // Deletes the focused row after "message209".
    void DeleteWell();
    void Confirm();
    std::function<void(const TaryOn_WellInfo& wells)> OnConfirm;
    // "查看": the map of the rows shown, modal (replaceable for tests).
    std::function<void(const TaryOn_WellInfo& wells)> ShowMap;
    void ApplyLanguage(const std::string& language) override;

private:
    void Fill(int current);
    TaryOn_WellInfo Wells_;
    bool Filling_ = false;
    QTableWidget* List_ = nullptr;
    QPushButton* DeleteBtn_ = nullptr;
};

class TYzljUnitfrm1 : public TWellDataDialog {
    Q_OBJECT
public:
    explicit TYzljUnitfrm1(const TaryOn_WellInfo& wells, QWidget* parent = nullptr);

    QCustomPlot* Chart() const { return Chart_; }
    QCPGraph* Producers() const { return Producers_; }
    QCPGraph* Injectors() const { return Injectors_; }
    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TaryOn_WellInfo Wells_;
    std::optional<std::size_t> BadRow_;
    bool NoticeShown_ = false;
    QCustomPlot* Chart_ = nullptr;
    QCPGraph* Producers_ = nullptr;
    QCPGraph* Injectors_ = nullptr;
};

class TLWellProduceInfoFrm : public TWellDataDialog {
    Q_OBJECT
public:
    // The points of the wells listed; those of other well names are dropped.
    TLWellProduceInfoFrm(const TaryOn_WellInfo& wells, const TaryLJ_ProduceInfo& points,
                         QWidget* parent = nullptr);

    const TProductionTree& Tree() const { return Tree_; }
    QTreeWidget* List() const { return List_; }
    // The focused row: a well (point empty) or a point of it; nothing without one.
    struct TFocus {
        std::size_t Well = 0;
        std::optional<std::size_t> Point;
    };
    std::optional<TFocus> Focused() const;
    void Focus(std::size_t well, std::optional<std::size_t> point = std::nullopt);

    // With a focused well: an empty point under it.
    void AddPoint();
    // With a focused point: deletes it after "message399".
    void DeletePoint();
    void Confirm();
    std::function<void(const TaryLJ_ProduceInfo& points)> OnConfirm;
    void ApplyLanguage(const std::string& language) override;

private:
    void Fill(std::optional<TFocus> focus);
    TProductionTree Tree_;
    bool Filling_ = false;
    QTreeWidget* List_ = nullptr;
};

} // namespace tavix
