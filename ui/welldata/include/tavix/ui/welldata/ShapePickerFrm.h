#pragma once
// "选择油藏形状因子CA": twenty pictures of drainage shapes (ShapeFactors.h), drawn
// from the shape table. A click selects a picture, a second click on it selects
// nothing; "确定" closes with the chosen shape's CA and tDA (the circle's 31.62
// and 0.1 when nothing is chosen) for the opener to take.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/welldata/ShapeFactors.h"

#include <QFrame>

#include <map>

namespace tavix {

// One picture: the outline and the well of a shape, shown selected (sunken)
// or not (raised).
class TShapePanel : public QFrame {
    Q_OBJECT
public:
    TShapePanel(const TDrainageShape& shape, QWidget* parent = nullptr);
    const TDrainageShape& Shape() const { return Shape_; }
    void SetSelected(bool selected);
    bool Selected() const { return Selected_; }

Q_SIGNALS:
    void Clicked(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TDrainageShape Shape_;
    bool Selected_ = false;
};

class TSelectCaFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TSelectCaFrm(QWidget* parent = nullptr);
    // A click on the picture of that number.
    void SelectShape(int number);
    int SelectedShape() const { return Selected_; }
    // The values "确定" gives.
    TDrainageShape Choice() const { return DrainageShapeOf(Selected_); }
    TShapePanel* Panel(int number) const { return Panels_.at(number); }

private:
    std::map<int, TShapePanel*> Panels_;
    int Selected_ = 0;
};

} // namespace tavix
