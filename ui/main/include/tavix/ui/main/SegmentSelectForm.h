#pragma once
// The flow-segment dialog ("流动段选择", TSegmentSelectFrm) of the straight-line
// analysis bar: one choice per flow segment of the current model, the current
// one chosen; choosing one makes it the current segment at once and shows its
// plot beside the straight-line window (IMainWindow::ShowPlotByName). The
// choice is locked while the current segment is set but empty. "确定" marks the
// document changed; "取消" closes (the chosen segment stays current); "帮助"
// opens the help page of the dialog.

#include "tavix/ui/common/LanguageForm.h"

#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tavix {

class IMainWindow;
class TDocumentSession;
class TModel;

// What the dialog offers: the segments' names in the model's order, the
// current one (-1 without segments) and whether the choice may change.
struct TSegmentChoice {
    std::vector<std::string> Names;
    int Current = -1;
    bool Enabled = true;
};
TSegmentChoice SegmentChoiceOf(const TModel* model, bool currentSegmentEmpty);

class TSegmentSelectFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // currentSegmentEmpty: the current segment has its ends set but equal.
    TSegmentSelectFrm(TDocumentSession* session, IMainWindow* main, bool currentSegmentEmpty,
                      QWidget* parent = nullptr);

    // Makes segment i the current one and shows its plot.
    void SegmentSelectRadClick(int index);

    QGroupBox* SegmentSelectRad = nullptr;
    std::vector<QRadioButton*> Items;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* Button3 = nullptr;

private:
    TDocumentSession* Session_;
    IMainWindow* Main_;
    QButtonGroup* Group_ = nullptr;
};

} // namespace tavix
