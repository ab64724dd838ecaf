/*
 * Shows the drainage shapes as a grid of small pictures, of which at most one is selected. A panel
 * only reports a click with its shape number; the dialog decides the new selection and tells the
 * panels how to look. Each picture is painted from the outline, aspect, scale and well position of
 * its table entry.
 */
#include "tavix/ui/welldata/ShapePickerFrm.h"

#include "tavix/ui/common/Help.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace tavix {

namespace {

// With the margin of 8 on each side, the drawing area inside a picture is 88 by 48 pixels.
constexpr int PictureWidth = 104;
constexpr int PictureHeight = 64;
constexpr int Margin = 8;

// A regular polygon of n corners around a centre, the first corner on top.
QPolygonF RegularPolygon(QPointF centre, double radius, int corners, double startDegrees) {
    QPolygonF polygon;
    for (int k = 0; k < corners; ++k) {
        // Angles run counter-clockwise from the right, so a start of 90 puts the first corner on
        // top and 0 puts it at the right. The sine is subtracted below because y grows downwards
        // on the screen.
        const double a = (startDegrees + 360.0 * k / corners) * std::numbers::pi / 180.0;
        polygon << QPointF(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
    }
    return polygon;
}

} // namespace

TShapePanel::TShapePanel(const TDrainageShape& shape, QWidget* parent)
    : QFrame(parent), Shape_(shape) {
    setObjectName(QStringLiteral("Panel%1").arg(shape.Number));
    setFixedSize(PictureWidth, PictureHeight);
    setCursor(Qt::PointingHandCursor);
    setLineWidth(2);
    SetSelected(false);
}

void TShapePanel::SetSelected(bool selected) {
    Selected_ = selected;
    setFrameStyle(QFrame::Panel | (selected ? QFrame::Sunken : QFrame::Raised));
    update();
}

void TShapePanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The panel does not select itself. The dialog answers the signal through SetSelected,
        // which keeps the panels in step with each other.
        Q_EMIT Clicked(Shape_.Number);
    }
}

void TShapePanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(Margin, Margin, -Margin, -Margin);
    // The highlight goes down first, so that the outline and the well are painted over it.
    if (Selected_) {
        p.fillRect(area, QColor(220, 232, 250));
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    const QPointF centre = area.center();
    std::optional<QPointF> well;
    switch (Shape_.Outline) {
    case TShapeOutline::Rectangle: {
        // The long side lies horizontal.
        double w = area.width(), h = w / Shape_.Aspect;
        // The box first takes the full width and shrinks only if it is too high. Aspect 2 gives 88
        // by 44, while aspect 1 would give 88 by 88 and is cut to 48 by 48.
        if (h > area.height()) {
            h = area.height();
            w = h * Shape_.Aspect;
        }
        const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
        p.drawRect(box);
        if (Shape_.WellX && Shape_.WellY) {
            // WellY counts upwards from the bottom edge. Shape 14 has a box of 88 by 22, so its
            // well lies 44 from the left and 16.5 above the bottom.
            well = QPointF(box.left() + *Shape_.WellX * w, box.bottom() - *Shape_.WellY * h);
        }
        break;
    }
    case TShapeOutline::Circle: {
        // Scale tells the circles apart by size: 1.0 gives a radius of 24 and 0.65 gives 15.6.
        const double r = std::min(area.width(), area.height()) / 2 * Shape_.Scale;
        p.drawEllipse(centre, r, r);
        break;
    }
    case TShapeOutline::Hexagon: {
        const double r = std::min(area.width(), area.height()) / 2;
        p.drawPolygon(RegularPolygon(centre, r, 6, 0));
        well = centre;
        break;
    }
    case TShapeOutline::Triangle: {
        // Centred on its centroid, which is where the well stands.
        const double r = std::min(area.width() / std::sqrt(3.0), area.height() * 2 / 3);
        // The centroid lies r/4 below the middle of the height. Moving it down by 8 makes the
        // triangle span 24 above and 24 below the centre.
        const QPointF c(centre.x(), centre.y() + r / 4);
        p.drawPolygon(RegularPolygon(c, r, 3, 90));
        well = c;
        break;
    }
    }
    if (well) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawEllipse(*well, 3.0, 3.0);
    }
}

TSelectCaFrm::TSelectCaFrm(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("SelectCaFrm"));
    setWindowTitle(QStringLiteral("选择油藏形状因子CA"));
    auto* top = new QVBoxLayout(this);
    auto* pictures = new QFrame(this);
    // The panels are also named "Panel" plus a number, but theirs start at 2, so this name stays
    // unique.
    pictures->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(pictures);
    grid->setSpacing(4);
    int k = 0;
    for (const TDrainageShape& shape : DrainageShapes()) {
        auto* panel = new TShapePanel(shape, pictures);
        // Five pictures to a row: the eighth shape, k = 7, lands in row 1, column 2.
        grid->addWidget(panel, k / 5, k % 5);
        Panels_[shape.Number] = panel;
        connect(panel, &TShapePanel::Clicked, this, [this](int number) { SelectShape(number); });
        ++k;
    }
    top->addWidget(pictures);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* ok = button("OkBtn", QStringLiteral("确定"));
    QPushButton* cancel = button("CancelBtn", QStringLiteral("取消"));
    QPushButton* help = button("HelpBtn", QStringLiteral("帮助"));
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, "216.htm"); });
}

void TSelectCaFrm::SelectShape(int number) {
    // The panels are all set again, not just the clicked one, so the earlier choice is raised when
    // a new one sinks. After a second click on the same shape Selected_ is 0, which matches no
    // panel.
    Selected_ = ToggleShape(Selected_, number);
    for (const auto& [n, panel] : Panels_) {
        panel->SetSelected(n == Selected_);
    }
}

} // namespace tavix
