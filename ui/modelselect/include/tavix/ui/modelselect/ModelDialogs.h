#pragma once
// The parameter dialogs of the model selection window: the layer table with its
// entry form ("分层性质参数", "添加层信息"), the fracture dialogs ("裂缝信息", equal
// and unequal spacing), the branch lengths ("分支参数") and the thermal-recovery
// parameters ("热采模型参数"). Each checks all its input before it stores
// anything in the document's base data (tavix/modelselect/SelectionDialogs.h);
// a refusal names the box, or the row and column of the grid, and keeps the
// dialog open.

#include "tavix/document/TavixFile.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tavix {

class TBaseDataManager;
class TDocumentSession;
class IMainWindow;
enum class TLayerField;

// The base of the dialogs here: the language of their messages, and the
// messages shown through ShowMessage (tests record them).
class TModelDialogFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TModelDialogFrm(std::string language, QWidget* parent);
    std::function<void(const std::string&)> ShowMessage;

protected:
    std::string Text(std::string_view key) const;
    // The text of a message holding %1 and %2, with the row and column (from 1).
    std::string CellText(std::string_view key, int row, int column) const;
    bool English() const { return Language_ == "english"; }
    // The fracture count of a count box: a whole number above 0, else nothing
    // after the message that says so.
    std::optional<int> FractureCount(const QLineEdit* box);
    std::string Language_;
};

// "添加层信息": one layer. Tag 0 adds, 1 changes the record given.
class TAddLayerFrm : public TModelDialogFrm {
    Q_OBJECT
public:
    TAddLayerFrm(int tag, TLayerInfo_OilRecord record, bool considerRates, bool gasRates,
                 std::string language, QWidget* parent = nullptr);
    // The box of a field, and the record as OK left it.
    QLineEdit* Box(TLayerField field) const;
    QPushButton* OkButton() const { return Ok_; }
    const TLayerInfo_OilRecord& Record() const { return Record_; }
    bool Confirm();

private:
    TLayerInfo_OilRecord Record_;
    bool ConsiderRates_;
    std::map<TLayerField, QLineEdit*> Boxes_;
    QPushButton* Ok_ = nullptr;
};

// "分层性质参数": the document's layer table.
class TFcCharactorInfoFrm : public TModelDialogFrm {
    Q_OBJECT
public:
    // main may be null (no rate split, no commands to update).
    TFcCharactorInfoFrm(TDocumentSession& session, IMainWindow* main, std::string language,
                        QWidget* parent = nullptr);
    QTableWidget* Grid() const { return Grid_; }
    QPushButton* AddButton() const { return Add_; }
    QPushButton* ChangeButton() const { return Change_; }
    QPushButton* DeleteButton() const { return Delete_; }
    QPushButton* SplitButton() const { return Split_; }
    const std::vector<TLayerInfo_OilRecord>& Rows() const { return Rows_; }

    // The entry form is run through this (tests fill it instead of the user).
    std::function<void(TAddLayerFrm&)> RunEntryForm;
    // The question before a layer is deleted; true to delete.
    std::function<bool(const std::string&)> AskDelete;

    void AddLayer();
    void ChangeLayer();
    void DeleteLayer();
    // "流量劈分": the rate of the analysis split over the layers by k h.
    bool SplitRates();
    // "确定": the rows into the document; false when the dialog stays open.
    bool Store();
    // "取消": false when the dialog stays open (no layer at all).
    bool Cancel();

private:
    void Fill();
    bool ConsiderRates() const;
    TDocumentSession& Session_;
    IMainWindow* Main_;
    std::vector<TLayerInfo_OilRecord> Rows_;
    QTableWidget* Grid_ = nullptr;
    QPushButton *Add_ = nullptr, *Change_ = nullptr, *Delete_ = nullptr, *Split_ = nullptr;
};

// "裂缝信息" of fractures with equal spacing: the count and one spacing (or one
// per gap). A member that reads no spacing (the code's member, see
// MemberInputsOf) is asked for none: its count is stored with the grid empty.
class TFractureIESLFrm : public TModelDialogFrm {
    Q_OBJECT
public:
    TFractureIESLFrm(TBaseDataManager& base, std::string code, std::string language,
                     QWidget* parent = nullptr);
    QLineEdit* CountBox() const { return Count_; }
    QTableWidget* Grid() const { return Grid_; }
    // "间隔": a fresh grid for the count; "确认": the count and spacings stored.
    void BuildGrid();
    bool Store();

private:
    TBaseDataManager& Base_;
    std::string Code_;
    QLineEdit* Count_ = nullptr;
    QTableWidget* Grid_ = nullptr;
};

// "裂缝信息" of fractures with unequal spacing and half-lengths (letter 6 "E",
// "F" or "G"; conductivities too for "E").
class TFractureIUESLFrm : public TModelDialogFrm {
    Q_OBJECT
public:
    TFractureIUESLFrm(TBaseDataManager& base, char letter6, std::string language,
                      QWidget* parent = nullptr);
    QLineEdit* CountBox() const { return Count_; }
    QTableWidget* SpacingGrid() const { return Spacings_; }
    QTableWidget* HalfLengthGrid() const { return HalfLengths_; }
    // "确认": both grids for the count; "确定": everything stored.
    void BuildGrids();
    bool Store();

private:
    TBaseDataManager& Base_;
    char Letter6_;
    QLineEdit* Count_ = nullptr;
    QGroupBox* Group_ = nullptr;
    QTableWidget* Spacings_ = nullptr;
    QTableWidget* HalfLengths_ = nullptr;
};

// "分支参数": the lengths of two or three branches (branchCount), each within the
// bounds of its base parameter.
class TShuangfenzhiParamFrm : public TModelDialogFrm {
    Q_OBJECT
public:
    TShuangfenzhiParamFrm(TBaseDataManager& base, int branchCount, std::string language,
                          QWidget* parent = nullptr);
    QLineEdit* Box(int branch) const { return Boxes_[branch]; }
    bool Store();

private:
    TBaseDataManager& Base_;
    int Count_;
    std::vector<QLabel*> Labels_;
    std::vector<QLineEdit*> Boxes_;
};

// "热采模型参数": the ten parameters of the thermal-recovery models.
class TRcmxParamFrm : public TModelDialogFrm {
    Q_OBJECT
public:
    TRcmxParamFrm(TBaseDataManager& base, std::string language, QWidget* parent = nullptr);
    QLineEdit* Box(int row) const { return Boxes_[row]; }
    bool Store();

private:
    TBaseDataManager& Base_;
    std::vector<QLabel*> Labels_;
    std::vector<QLineEdit*> Boxes_;
};

// Registers the layer dialog and the thermal-recovery dialog, which other
// windows (well information, report, parameter editor) open by class name;
// RegisterModelSelectWindows calls it.
void RegisterModelDialogWindows(TWindowRegistry& windows);

} // namespace tavix
