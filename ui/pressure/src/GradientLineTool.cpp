#include "tavix/ui/pressure/GradientLineTool.h"

#include <QMouseEvent>

#include <cmath>

namespace tavix {

namespace {

// How near (pixels) a press must be to an end or to the line to take it.
constexpr double kHit = 6;

double Distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    const double t =
        len2 > 0 ? std::clamp(((p - a).x() * d.x() + (p - a).y() * d.y()) / len2, 0.0, 1.0) : 0;
    return Distance(p, a + t * d);
}

} // namespace

TGradientLineTool::TGradientLineTool(QCustomPlot* plot, QColor colour, QObject* parent)
    : QObject(parent), Plot_(plot) {
    Item_ = new QCPItemLine(plot);
    Item_->setPen(QPen(colour, 2));
    Item_->setSelectedPen(QPen(colour, 3, Qt::DashLine));
    Item_->setSelectable(false);
    Item_->setVisible(false);
    connect(plot, &QCustomPlot::mousePress, this, &TGradientLineTool::Press);
    connect(plot, &QCustomPlot::mouseMove, this, &TGradientLineTool::Move);
    connect(plot, &QCustomPlot::mouseRelease, this, &TGradientLineTool::Release);
}

TGradientLineTool::~TGradientLineTool() = default;

void TGradientLineTool::SetMode(Mode mode) {
    Mode_ = mode;
    Dragging_ = 0;
    Item_->setSelected(mode == Mode::Modify && Line_);
    if (Plot_) {
        Plot_->replot();
    }
}

void TGradientLineTool::SetLine(const std::optional<TGradientLine>& line) {
    Line_ = line;
    Show();
}

QPointF TGradientLineTool::Coords(const QPointF& pixel) const {
    return {Plot_->xAxis->pixelToCoord(pixel.x()), Plot_->yAxis->pixelToCoord(pixel.y())};
}

void TGradientLineTool::Show() {
    Item_->setVisible(Line_.has_value());
    if (Line_) {
        Item_->start->setCoords(Line_->X0, Line_->Y0);
        Item_->end->setCoords(Line_->X1, Line_->Y1);
    }
    if (Plot_) {
        Plot_->replot();
    }
}

void TGradientLineTool::Press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Plot_) {
        return;
    }
    const QPointF at = Coords(event->position());
    if (Mode_ == Mode::Draw) {
        Line_ = TGradientLine{at.x(), at.y(), at.x(), at.y()};
        Dragging_ = 2;
        Show();
        return;
    }
    if (Mode_ != Mode::Modify || !Line_) {
        return;
    }
    const QPointF start = Item_->start->pixelPosition();
    const QPointF end = Item_->end->pixelPosition();
    const QPointF p = event->position();
    Dragging_ = Distance(p, start) <= kHit                 ? 1
                : Distance(p, end) <= kHit                 ? 2
                : DistanceToSegment(p, start, end) <= kHit ? 3
                                                           : 0;
    Pressed_ = at;
    Before_ = *Line_;
}

void TGradientLineTool::Move(QMouseEvent* event) {
    if (!Dragging_ || !Line_ || !Plot_) {
        return;
    }
    const QPointF at = Coords(event->position());
    switch (Dragging_) {
    case 1:
        Line_->X0 = at.x();
        Line_->Y0 = at.y();
        break;
    case 2:
        Line_->X1 = at.x();
        Line_->Y1 = at.y();
        break;
    default: {
        const QPointF d = at - Pressed_;
        *Line_ = {Before_.X0 + d.x(), Before_.Y0 + d.y(), Before_.X1 + d.x(), Before_.Y1 + d.y()};
    }
    }
    Show();
}

void TGradientLineTool::Release(QMouseEvent* event) {
    if (!Dragging_ || event->button() != Qt::LeftButton || !Line_) {
        return;
    }
    Move(event);
    Dragging_ = 0;
    const Mode was = Mode_;
    // The tool keeps one line: drawing stops after one, selecting after a drag.
    SetMode(Mode::Off);
    if (was == Mode::Draw && OnNewLine) {
        OnNewLine(*Line_);
    } else if (was == Mode::Modify && OnDraggedLine) {
        OnDraggedLine(*Line_);
    }
}

TDepthBand::TDepthBand(QCustomPlot* plot, QObject* parent) : QObject(parent), Plot_(plot) {
    Rect_ = new QCPItemRect(plot);
    Rect_->setPen(QPen(Qt::gray, 1, Qt::DotLine));
    Rect_->setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
    Rect_->topLeft->setTypeX(QCPItemPosition::ptAxisRectRatio);
    Rect_->bottomRight->setTypeX(QCPItemPosition::ptAxisRectRatio);
    Rect_->setVisible(false);
    connect(plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) {
        if (!Active_ || !Plot_) {
            return;
        }
        const double depth = Plot_->yAxis->pixelToCoord(event->position().y());
        if (!(event->buttons() & Qt::LeftButton)) {
            Start_ = depth;
        }
        End_ = depth;
        Show();
    });
    connect(plot, &QCustomPlot::mouseRelease, this, [this](QMouseEvent*) {
        if (!Active_) {
            return;
        }
        SetActive(false);
        if (OnReleased) {
            OnReleased(Start_, End_);
        }
    });
}

void TDepthBand::SetActive(bool active) {
    Active_ = active;
    if (active) {
        Start_ = End_ = 0;
    }
    Show();
}

void TDepthBand::Show() {
    Rect_->setVisible(Active_ && Start_ != End_);
    Rect_->topLeft->setCoords(0, Start_);
    Rect_->bottomRight->setCoords(1, End_);
    if (Plot_) {
        Plot_->replot();
    }
}

} // namespace tavix
