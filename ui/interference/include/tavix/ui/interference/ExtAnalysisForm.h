#pragma once
// The interference extremum window TfmExtAnalysis ("干扰试井极值分析") over
// TExtremumPresenter: the histories on one chart, two clicks on the pressure
// samples (the start and the extremum) marking a coloured band that may then be
// dragged, and the eight results listed.

#include "tavix/interference/ExtremumWindow.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QTableWidget;
class QMouseEvent;

namespace tavix {

class TDocumentSession;
class THistoryChart;
class TTavixColorBand;

class TfmExtAnalysis : public TSingleDocumentFrm {
    Q_OBJECT
public:
    TfmExtAnalysis(TDocumentSession* session, QWidget* parent = nullptr);
    ~TfmExtAnalysis() override;

    TExtremumPresenter* Presenter() const { return Presenter_.get(); }
    // A left click on pressure sample i (from 1), as a click on the chart gives it.
    void ClickSample(int sample);

    QLineEdit* WellSpacingEdt = nullptr;
    QLineEdit* StartPEdt = nullptr;
    QLineEdit* EndPEdt = nullptr;
    QTableWidget* ExtGrid = nullptr;
    THistoryChart* Chart1 = nullptr;

    std::function<void(const std::string&)> ShowMessage;

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Computed(bool done);
    void ShowState();
    void TakeSpacing();

    TDocumentSession* Session_;
    std::string Language_ = "chinese";
    std::unique_ptr<TExtremumPresenter> Presenter_;
    std::unique_ptr<TTavixColorBand> Band_;
    bool Shown_ = false;
};

} // namespace tavix
