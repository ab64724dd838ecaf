#pragma once
// The three small dialogs of the test-data windows: the column properties of a
// received column, the data transform of a range of one column, and the order
// of the tables of a pressure merge. Their logic lives in
// tavix/gaugedata/ColumnProperties.h; these classes only show it.

#include "tavix/gaugedata/ColumnProperties.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace tavix {

class TDataColumn;

// "设置列属性": one row per parameter of TestDataParamSelectList.ini and the
// unassigned row; the unit cell is chosen from the parameter's units, which sets
// the factor. OK (or a double click) hands the focused row to Apply and closes
// when Apply takes it.
class TTestDataColumnPropertiesFrm : public TLanguageFrm {
    Q_OBJECT
public:
    using TApply = std::function<bool(const TColumnPropertyRow& row)>;
    // Rows as ReadColumnPropertyRows gives them; the row of the column's code is
    // focused and shows the column's own name, unit and factor.
    TTestDataColumnPropertiesFrm(std::vector<TColumnPropertyRow> rows, const TDataColumn& column,
                                 std::string language, TApply apply, QWidget* parent = nullptr);
    QTreeWidget* List() const { return List_; }
    QPushButton* OkButton() const { return OkBtn_; }
    // The row as the list shows it now.
    TColumnPropertyRow Row(int index) const;
    // Shows unit choice k of the row (its label and factor), as the drop-down does.
    void ChooseUnit(int index, const TUnitChoice& choice);

public Q_SLOTS:
    void OkBtnClick();

private:
    QTreeWidget* List_ = nullptr;
    QPushButton* OkBtn_ = nullptr;
    std::string Language_;
    TApply Apply_;
};

// "数据变换": Y = (a/b)·X^c + d over rows First..Last of the chosen column.
// Transform is called with the column index (1-based data column), the rows and
// the four texts; the dialog closes when it returns true.
class TDataChangeFrm : public TLanguageFrm {
    Q_OBJECT
public:
    using TTransform =
        std::function<bool(int column, int first, int last, const std::string& a,
                           const std::string& b, const std::string& c, const std::string& d)>;
    TDataChangeFrm(const std::vector<std::string>& columnTitles, int rowCount, TTransform transform,
                   QWidget* parent = nullptr);
    QSpinBox* FirstRow() const { return First_; }
    QSpinBox* LastRow() const { return Last_; }
    QLineEdit* Coefficient(int index) const { return Coefficients_[static_cast<size_t>(index)]; }
    QRadioButton* ColumnChoice(int index) const { return Choices_[static_cast<size_t>(index)]; }

public Q_SLOTS:
    void Button1Click();

private:
    void OrderRows();
    QSpinBox* First_ = nullptr;
    QSpinBox* Last_ = nullptr;
    std::vector<QLineEdit*> Coefficients_;
    std::vector<QRadioButton*> Choices_;
    TTransform Transform_;
};

// "压力合并": the tables chosen for a pressure merge, put into order with the
// "↑" and "↓" buttons of each row.
class TPressCombineFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TPressCombineFrm(QWidget* parent = nullptr);
    void AddRow(const std::string& fileName, const std::string& tableName);
    // The table names in list order.
    std::vector<std::string> TableNames() const;
    QTreeWidget* List() const { return List_; }
    // The buttons of a row: "↑" exchanges it with the row above, "↓" with the row
    // below; nothing at either end.
    void MoveUp(int row);
    void MoveDown(int row);

private:
    void Exchange(int a, int b);
    QTreeWidget* List_ = nullptr;
};

} // namespace tavix
