#pragma once
// The two results tables over tavix/design/ResultTables.h: the interpretation
// results (TResultViewFrm, "解释结果表"), a modal dialog filled when shown, and
// the analysis results of the calculated flow segments (TResultOtherViewFrm,
// "分析结果表"), a tool window kept over the main window: closing only hides it,
// and its close button releases the main window's toggle button (OnReleased).

#include "tavix/design/ResultTables.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace tavix {

class TDataManager;
class TDocumentSession;

// The labels of the analysis tree's straight lines: "Straight line: <plot's
// title> (<clock>)" on the coordinate system the document's plots show (the
// segments are fitted again on each clock), in the language; none without one.
TAnalysisTreeLabels StraightLineLabels(const TDataManager& document, const std::string& language);

// Fills a three-column tree with rows; header rows (a name only) of the analysis
// tree (a name with ":") get the segment header look.
void FillResultTree(QTreeWidget* tree, const std::vector<TResultRow>& rows);

class TResultViewFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TResultViewFrm(TDocumentSession* session, QWidget* parent = nullptr);
    // Clears and fills the table (nothing without a current model).
    void FillInterpretationTable();
    // The captions of the language files and the table's column headings.
    void ApplyLanguage(const std::string& language) override;

    QGroupBox* GroupBox = nullptr;
    QTreeWidget* lstTree = nullptr;
    QPushButton* btn1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDocumentSession* Session_;
};

class TResultOtherViewFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TResultOtherViewFrm(TDocumentSession* session, QWidget* parent = nullptr);
    // Clears and refills the tree from the current model's segments (the main
    // window runs it by name whenever the series manager draws them).
    Q_INVOKABLE void FillResultTree();
    // The close button: releases the main window's toggle button, then hides.
    std::function<void()> OnReleased;

    QGroupBox* GroupBox = nullptr;
    QTreeWidget* lstTree = nullptr;
    QPushButton* btn1 = nullptr;

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TDocumentSession* Session_;
};

} // namespace tavix
