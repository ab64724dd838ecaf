#include "tavix/ui/charts/ToolAxisBands.h"

#include "tavix/core/MessageText.h"
#include "tavix/ui/charts/ChartSeries.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavix {

// ---- Flow-period captions -------------------------------------------------------

namespace {

int SignOf(double v) {
    return v > 1e-12 ? 1 : v < -1e-12 ? -1 : 0;
}

struct TKindText {
    const char* Key;
    const char* Chinese; // the text when the message file lacks the key
};

constexpr std::array<TKindText, 5> KindTexts = {{{"message3601", "生产段"},
                                                 {"message3602", "压力恢复"},
                                                 {"message3603", "注入段"},
                                                 {"message3604", "压力落差"},
                                                 {"message3605", "Flow"}}};

} // namespace

TFlowPeriodKind FlowPeriodKind(double before, double after) {
    const int b = SignOf(before);
    const int a = SignOf(after);
    if (b >= 0 && a > 0) {
        return TFlowPeriodKind::Production;
    }
    if (b > 0 && a == 0) {
        return TFlowPeriodKind::Buildup;
    }
    if (b >= 0 && a < 0) {
        return TFlowPeriodKind::Injection;
    }
    if (b < 0 && a == 0) {
        return TFlowPeriodKind::Falloff;
    }
    return TFlowPeriodKind::Other;
}

std::string FlowPeriodKindCaption(TFlowPeriodKind kind, std::string_view language) {
    const TKindText& t = KindTexts[static_cast<size_t>(kind)];
    std::string text = GetMessageText(t.Key, language);
    return text.empty() ? std::string(t.Chinese) : text;
}

std::string FlowPeriodCaption(double before, double after, std::string_view language) {
    return FlowPeriodKindCaption(FlowPeriodKind(before, after), language);
}

// ---- Logic ------------------------------------------------------------------------

void TAxisBandLogic::BuildBands(const std::vector<double>& x, const std::vector<double>& y,
                                std::string_view language) {
    if (Built_) {
        Bands_.clear();
    }
    Built_ = true;
    const bool horizontal = !Axis || Axis->Horizontal();
    const std::vector<double>& along = horizontal ? x : y;
    const std::vector<double>& across = horizontal ? y : x;
    const size_t n = std::min(along.size(), across.size());
    // Each kind's caption is read once per build.
    std::array<std::string, KindTexts.size()> captions;
    for (size_t i = 0; i + 1 < n; ++i) {
        const auto kind = static_cast<size_t>(FlowPeriodKind(across[i], across[i + 1]));
        if (captions[kind].empty()) {
            captions[kind] = FlowPeriodKindCaption(static_cast<TFlowPeriodKind>(kind), language);
        }
        AddBand(captions[kind] + std::to_string(i + 1), Color, along[i], along[i + 1]);
    }
}

void TAxisBandLogic::AddBand(const std::string& caption, const QColor& colour, double start,
                             double end) {
    TAxisBandInfo band;
    band.Index = BandCount();
    band.StartValue = start;
    band.EndValue = end;
    band.Color = colour;
    band.Caption = caption;
    Bands_.push_back(std::move(band));
}

void TAxisBandLogic::ClearBands() {
    Bands_.clear();
    SelectedBand = NoBand;
}

bool TAxisBandLogic::SetBandCaption(int index, const std::string& caption) {
    std::string& c = Bands_.at(static_cast<size_t>(index)).Caption;
    if (c == caption) {
        return false;
    }
    c = caption;
    return true;
}

bool TAxisBandLogic::SetBandFlowType(int index, int flowType) {
    int& f = Bands_.at(static_cast<size_t>(index)).FlowType;
    if (f == flowType) {
        return false;
    }
    f = flowType;
    return true;
}

TPixelRect TAxisBandLogic::GetBandRect(int index) const {
    if (!Axis) {
        return {};
    }
    const TAxisBandInfo& band = GetBandInfo(index);
    TPixelRect r = Axis->PlotRect();
    const int start = static_cast<int>(std::lround(Axis->StartPixel()));
    const int end = static_cast<int>(std::lround(Axis->EndPixel()));
    const auto pixel = [&](double v) {
        return static_cast<int>(std::lround(Axis->ValueToPixel(v)));
    };
    if (Axis->Horizontal()) {
        r.Left = std::max(start, pixel(band.StartValue));
        r.Right = std::min(end, pixel(band.EndValue)) + (PenVisible ? 1 : 0);
        if (BandPlacement == PlaceBottom) {
            r.Top = r.Bottom - BandHeight;
        } else if (BandPlacement == PlaceTop) {
            r.Bottom = r.Top + BandHeight;
        }
    } else {
        r.Top = std::max(start, pixel(band.EndValue));
        r.Bottom = std::min(end, pixel(band.StartValue)) + 1;
        r.Left += 1;
        if (!PenVisible) {
            r.Bottom += 1;
            r.Right += 1;
        }
        if (BandPlacement == PlaceLeft) {
            r.Right = r.Left + BandHeight;
        } else if (BandPlacement == PlaceRight) {
            r.Left = r.Right - BandHeight;
        }
    }
    return r;
}

int TAxisBandLogic::BandAtPos(double x, double y) const {
    if (!Axis) {
        return -1;
    }
    for (int i = 0; i < BandCount(); ++i) {
        const TPixelRect r = GetBandRect(i);
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) {
            return i;
        }
    }
    return -1;
}

TPixelPoint TAxisBandLogic::CaptionOrigin(const TPixelRect& painted, int w, int h, int n) {
    // Integer division in C++ truncates toward zero, as the rule asks.
    return {static_cast<double>((painted.Left + painted.Right - w) / 2 + 4),
            static_cast<double>((painted.Top + painted.Bottom - h * n) / 2 + 2)};
}

std::vector<std::string> TAxisBandLogic::CaptionLines(const std::string& caption) {
    std::vector<std::string> lines;
    const std::string text = caption.empty() ? std::string(" ") : caption;
    size_t from = 0;
    for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    lines.push_back(text.substr(from));
    return lines;
}

void TAxisBandLogic::MouseDown(Qt::MouseButton button, double x, double y) {
    if (button != Qt::LeftButton) {
        return;
    }
    const int band = BandAtPos(x, y);
    if (band >= 0) {
        SelectedBand = band;
    }
}

// ---- The tool on a plot -----------------------------------------------------------

TAxisBandTool::TAxisBandTool(TBaseChart& chart) : TChartAxisTool(chart, BehindSeriesLayer) {
    SetAxis(chart.xAxis);
    SetActive(true);
}

void TAxisBandTool::PlaceOnLayer() {
    // Before the axes (under the grid), before the series, or after everything.
    const char* layer = DrawBehindAxes_ ? BandsLayer : DrawBehind_ ? BehindSeriesLayer : FrontLayer;
    setLayer(QString::fromLatin1(ToolLayer(Chart_, layer)));
    Repaint();
}

void TAxisBandTool::SetBandHeight(int height) {
    if (Logic_.BandHeight != height) {
        Logic_.BandHeight = height;
        Repaint();
    }
}

void TAxisBandTool::SetBandPlacement(int placement) {
    if (Logic_.BandPlacement != placement) {
        Logic_.BandPlacement = placement;
        Repaint();
    }
}

void TAxisBandTool::SetColor(const QColor& colour) {
    if (Logic_.Color != colour) {
        Logic_.Color = colour;
        Repaint();
    }
}

void TAxisBandTool::SetSelectColor(const QColor& colour) {
    if (SelectColor_ != colour) {
        SelectColor_ = colour;
        Repaint();
    }
}

void TAxisBandTool::SetPen(const QPen& pen) {
    Pen_ = pen;
    Logic_.PenVisible = pen.style() != Qt::NoPen;
    Repaint();
}

void TAxisBandTool::SetDrawBehind(bool behind) {
    if (DrawBehind_ != behind) {
        DrawBehind_ = behind;
        PlaceOnLayer();
    }
}

void TAxisBandTool::SetDrawBehindAxes(bool behind) {
    if (DrawBehindAxes_ != behind) {
        DrawBehindAxes_ = behind;
        PlaceOnLayer();
    }
}

void TAxisBandTool::SetTransparency(int percent) {
    if (Transparency_ != percent) {
        Transparency_ = std::clamp(percent, 0, 100);
        Repaint();
    }
}

void TAxisBandTool::BuildBands(const TBaseSeries& series, std::string_view language) {
    Series_ = &series;
    Logic_.BuildBands(series.XValues(), series.YValues(), language);
}

void TAxisBandTool::SetBandCaption(int index, const std::string& caption) {
    if (Logic_.SetBandCaption(index, caption)) {
        Repaint();
    }
}

void TAxisBandTool::SetBandFlowType(int index, int flowType) {
    if (Logic_.SetBandFlowType(index, flowType)) {
        Repaint();
    }
}

double TAxisBandTool::selectTest(const QPointF& pos, bool, QVariant*) const {
    return Active && Logic_.BandAtPos(pos.x(), pos.y()) >= 0 ? 0 : -1;
}

bool TAxisBandTool::MousePress(TBaseChart&, QMouseEvent* event) {
    const double x = event->position().x();
    const double y = event->position().y();
    Logic_.MouseDown(event->button(), x, y);
    if (OnClick) {
        OnClick(*this, event->button(), event->modifiers(), x, y);
    }
    // The click is the owner's; the plot still handles the press itself.
    return false;
}

void TAxisBandTool::draw(QCPPainter* painter) {
    if (!Active || !Logic_.Axis) {
        return;
    }
    const QFontMetrics metrics(CaptionFont);
    for (int i = 0; i < Logic_.BandCount(); ++i) {
        const TPixelRect r = Logic_.GetBandRect(i);
        if (r.Right >= r.Left && r.Bottom >= r.Top) {
            QColor fill = i == Logic_.SelectedBand ? SelectColor_ : Logic_.Color;
            if (Transparency_ != 0) {
                fill.setAlphaF(1.0 - Transparency_ / 100.0);
            }
            QBrush brush = Brush;
            brush.setColor(fill);
            painter->setBrush(brush);
            painter->setPen(Pen_);
            const TPixelRect p = TAxisBandLogic::PaintedRect(r);
            painter->drawRect(QRect(p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top));
            // Captions only on opaque bands.
            if (Transparency_ == 0) {
                const std::vector<std::string> lines =
                    TAxisBandLogic::CaptionLines(Logic_.GetBandInfo(i).Caption);
                // A caption wider than its band is cut to the band with "…" and
                // never drawn beyond it (outside the plot for a band at an edge).
                const int room = std::max(0, p.Right - p.Left - 4);
                std::vector<QString> shown;
                int w = 0;
                for (const std::string& line : lines) {
                    shown.push_back(
                        metrics.elidedText(QString::fromStdString(line), Qt::ElideRight, room));
                    w = std::max(w, metrics.horizontalAdvance(shown.back()));
                }
                const int h = metrics.height();
                const TPixelPoint at =
                    TAxisBandLogic::CaptionOrigin(p, w, h, static_cast<int>(lines.size()));
                painter->save();
                painter->setClipRect(QRect(p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top),
                                     Qt::IntersectClip);
                painter->setFont(CaptionFont);
                painter->setPen(Qt::black);
                for (size_t k = 0; k < shown.size(); ++k) {
                    painter->drawText(QRectF(at.X, at.Y + static_cast<double>(k) * h, w + 2, h),
                                      Qt::AlignLeft | Qt::AlignTop, shown[k]);
                }
                painter->restore();
            }
        }
        if (OnAfterDrawBand) {
            OnAfterDrawBand(*this, i);
        }
    }
}

} // namespace tavix
