#pragma once
// The condensate-gas wellhead-to-bottom-hole conversion ("凝析气井口折算井底"): a
// thin view over TCondensateForm (tavix/borehole/CondensateForm.h) for the data
// set of one table. "计算" converts and adds the new data set; "确定" keeps the
// inputs as defaults and in the document; the defaults buttons read and write
// [NxqZsPressure].

#include "tavix/borehole/CondensateForm.h"
#include "tavix/ui/common/LanguageForm.h"

#include <array>
#include <functional>
#include <string>

class QDoubleSpinBox;
class QPushButton;

namespace tavix {

class TDocumentSession;

class TTestNXQzsFrm : public TLanguageFrm {
    Q_OBJECT
    // The opener (the test-data manager) names the data set to convert and says
    // whether it holds loaded sets, through these properties.
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(bool SetsLoaded READ LoadedSets WRITE SetLoadedSets)
public:
    TTestNXQzsFrm(TDocumentSession* session, std::string tableName, QWidget* parent = nullptr);

    QDoubleSpinBox* Edit(int index) const { return Edits_[static_cast<std::size_t>(index)]; }
    QPushButton* CalculateButton() const { return Calculate_; }
    // "计算": the check, the periods, the conversion and the new data set.
    void CalculateClick();
    void OkClick();

    QString TableName() const { return QString::fromStdString(TableName_); }
    void SetTableName(const QString& name) { TableName_ = name.toStdString(); }
    bool LoadedSets() const { return SetsLoaded(); }
    void SetLoadedSets(bool loaded) {
        SetsLoaded = [loaded] { return loaded; };
    }
    // Whether the data manager holds loaded sets (message160 refuses then).
    std::function<bool()> SetsLoaded = [] { return false; };
    // Shows a message; tests replace it.
    std::function<void(const std::string& text)> Inform;
    // Asks before the defaults are written; tests replace it.
    std::function<bool()> ConfirmDefaults;
    const TCondensateRun& LastRun() const { return LastRun_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TakeValues();
    void ShowValues();
    TDocumentSession* Session_;
    std::string TableName_;
    TCondensateForm Form_;
    TCondensateRun LastRun_;
    std::array<QDoubleSpinBox*, 11> Edits_{};
    QPushButton* Calculate_ = nullptr;
};

} // namespace tavix
