/*
 * Builds the window in which the user picks a model code, together with its boundary editor, two
 * painted previews and the registration of the window by name. The choice lives in State_, which
 * is read against Rules_ and Lists_Data_; handlers change that state and call Fill, which rebuilds
 * the widgets from it, so the widgets show the choice but do not own it. Load runs at the end of
 * the constructor and brings in the current model's code through ShowCode. Confirm is the way out
 * to the program: it checks the inputs, stores what the model is made with, and makes the model
 * current.
 */
#include "tavix/ui/modelselect/ModelSelectFrm.h"

#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/TextUtils.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/modelselect/MemberSides.h"
#include "tavix/modelselect/SelectionDialogs.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/modelselect/ModelDialogs.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace tavix {

namespace {

// The default argument is evaluated at each call, so a change of the active language takes effect
// without any cached value to refresh.
std::string Message(std::string_view key, const std::string& language = ActiveLanguage()) {
    return GetMessageText(key, language);
}

// The session's language when it has one, else the program's.
std::string LanguageOf(const TWindowContext& context) {
    if (context.Session && !context.Session->CurrentState.CurrentLanguageName.empty()) {
        return context.Session->CurrentState.CurrentLanguageName;
    }
    return ActiveLanguage();
}

// The kind letters are shared with the boundary editor: 'N' closed is a solid line, 'P' constant
// pressure a dotted one, and 'I' infinite has no line at all. A letter other than 'P' and 'I' is
// drawn solid. The painter's pen is left changed, which is why the label helper sets its own.
void DrawSide(QPainter& p, QPointF a, QPointF b, char kind) {
    if (kind == 'I') {
        return;
    }
    QPen pen(Qt::black, 1.5);
    pen.setStyle(kind == 'P' ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen);
    p.drawLine(a, b);
}

} // namespace

// ---- Legend ----------------------------------------------------------------------

TBoundaryLegend::TBoundaryLegend(QWidget* parent) : QWidget(parent) {
    setObjectName("BorderImage");
    setMinimumSize(180, 130);
}

// Stores the three values unchecked and asks for a repaint; paintEvent copes with a short side
// string and with a letter it has no figure for.
void TBoundaryLegend::SetBoundary(char outer, int degrees, std::string sides) {
    Outer_ = outer;
    Degrees_ = degrees;
    Sides_ = std::move(sides);
    update();
}

void TBoundaryLegend::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const double w = width(), h = height();
    const QPointF well(w * 0.5, h * 0.5);
    // A side beyond the end of the string reads as closed, so a figure that needs four sides can
    // be painted from a shorter string without reading past its end.
    const auto side = [this](std::size_t i) { return i < Sides_.size() ? Sides_[i] : 'N'; };
    const auto label = [&p](QPointF at, const QString& text) {
        p.setPen(Qt::black);
        p.drawText(at, text);
    };
    // The frame is a fraction of the widget, so the figure scales with it. At the minimum size of
    // 180 by 130 it runs from 27 to 153 across and from 19.5 to 110.5 down.
    const double l = w * 0.15, r = w * 0.85, t = h * 0.15, b = h * 0.85;
    switch (Outer_) {
    case 'B': // one boundary below the well
        DrawSide(p, {l, b}, {r, b}, side(0));
        label({well.x() + 4, (well.y() + b) / 2}, "d");
        break;
    case 'C': // two parallel boundaries
        DrawSide(p, {l, t}, {r, t}, side(0));
        DrawSide(p, {l, b}, {r, b}, side(1));
        label({well.x() + 4, (well.y() + t) / 2}, "d1");
        label({well.x() + 4, (well.y() + b) / 2}, "d2");
        break;
    case 'D': // a U: top, bottom, left
        DrawSide(p, {l, t}, {r, t}, side(0));
        DrawSide(p, {l, b}, {r, b}, side(1));
        DrawSide(p, {l, t}, {l, b}, side(2));
        label({well.x() + 4, (well.y() + t) / 2}, "d1");
        label({well.x() + 4, (well.y() + b) / 2}, "d2");
        label({(l + well.x()) / 2, well.y() - 4}, "d3");
        break;
    case 'E':
    case 'F':
    case 'G':
    case 'H': { // a wedge opening to the right from the left middle
        // Dividing by 360 instead of 180 gives half the angle in radians, because the wedge opens
        // equally above and below its axis: 60 degrees become 0.52, which is 30 degrees to each
        // side. An angle of zero or less is drawn as 90.
        const double half = (Degrees_ > 0 ? Degrees_ : 90) * M_PI / 360.0;
        const QPointF apex(l, h * 0.5);
        const double reach = r - l;
        // The rise is capped so that a wide wedge stays inside the widget, and the run is then
        // worked back from the capped rise to keep the slope true. At 180 by 130 the reach is 126:
        // for 90 degrees the rise of 126 is cut to 58.5 and the run becomes 58.5 too, while for 30
        // degrees the rise is about 34 and the run keeps the full 126.
        const double rise = std::min(reach * std::tan(half), h * 0.45);
        const double run = std::min(reach, rise / std::tan(half));
        DrawSide(p, apex, {l + run, h * 0.5 - rise}, side(0));
        DrawSide(p, apex, {l + run, h * 0.5 + rise}, side(1));
        label({well.x(), well.y() - 8}, "d1");
        label({well.x(), well.y() + 16}, "d2");
        label({l + 4, h * 0.5 + 4}, QString::number(Degrees_ > 0 ? Degrees_ : 90) + "°");
        break;
    }
    case 'J': // rectangle: bottom, right, top, left
        DrawSide(p, {l, b}, {r, b}, side(0));
        DrawSide(p, {r, t}, {r, b}, side(1));
        DrawSide(p, {l, t}, {r, t}, side(2));
        DrawSide(p, {l, t}, {l, b}, side(3));
        label({well.x() + 4, b - 4}, "d1");
        label({r - 18, well.y()}, "d2");
        label({well.x() + 4, t + 12}, "d3");
        label({l + 4, well.y()}, "d4");
        break;
    case 'K': { // circle
        QPen pen(Qt::black, 1.5);
        pen.setStyle(side(0) == 'P' ? Qt::DotLine : Qt::SolidLine);
        p.setPen(pen);
        const double radius = std::min(w, h) * 0.38;
        p.drawEllipse(well, radius, radius);
        label({well.x() + 4, well.y() - radius / 2}, "re");
        break;
    }
    // Other letters have no figure of their own, so only the well is drawn.
    default:
        break;
    }
    // The brush is set only here, after the boundary. Set earlier, it would fill the circle of 'K'
    // with black instead of leaving an outline.
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(well, 3, 3);
}

// ---- Model picture ----------------------------------------------------------------------

TModelPicture::TModelPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("ModelPicture");
    setMinimumSize(200, 120);
}

// The picture file takes precedence over the code: with a file name the picture is stretched to
// the widget, without one the sketch is derived from the code, and with neither only the empty
// frame is painted.
void TModelPicture::SetModel(std::string code, std::string file) {
    Code_ = std::move(code);
    File_ = std::move(file);
    update();
}

void TModelPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!File_.empty()) {
        const QPixmap picture(QString::fromStdString(File_));
        p.drawPixmap(rect().adjusted(2, 2, -2, -2), picture);
        return;
    }
    if (Code_.empty()) {
        return;
    }
    // A section through the reservoir: the pay between top and bottom, the well
    // in the middle.
    const TModelSketch sketch = SketchOf(Code_);
    const double w = width(), h = height();
    const double l = w * 0.06, r = w * 0.94, top = h * 0.28, bottom = h * 0.86;
    // A horizontal well goes down at 0.3 of the width, which leaves room for its section of half
    // the width: it ends at 0.8, inside the pay's right edge at 0.94.
    const double x0 = w * (sketch.Horizontal ? 0.3 : 0.5);
    p.fillRect(QRectF(l, top, r - l, bottom - top), QColor(250, 236, 200));
    // Composite zones: the inner zone around the well, the outer ones paler.
    for (int zone = sketch.Zones - 1; zone >= 1; --zone) {
        // The loop goes from the widest zone to the narrowest, so that each inner one is painted
        // over the one around it. With three zones, zone 2 covers two thirds of the pay's width
        // and zone 1 one third; the outermost is the background already filled. The product is
        // taken before the division, which keeps it in floating point; zone / sketch.Zones on its
        // own would be an integer zero.
        const double half = (r - l) * 0.5 * zone / sketch.Zones;
        const QRectF inner(w * 0.5 - half, top, 2 * half, bottom - top);
        // The colour deepens towards the well: with three zones, zone 2 gets (250, 218, 170) and
        // zone 1 (250, 200, 140). The last component stays at zero or above for up to seven zones.
        p.fillRect(inner,
                   QColor(250, 236 - 18 * (sketch.Zones - zone), 200 - 30 * (sketch.Zones - zone)));
        p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        p.drawLine(QPointF(inner.left(), top), QPointF(inner.left(), bottom));
        p.drawLine(QPointF(inner.right(), top), QPointF(inner.right(), bottom));
    }
    // Matrix blocks of the double and triple porosity reservoirs.
    if (sketch.Blocks) {
        p.setPen(QPen(QColor(150, 120, 80), 1, Qt::DotLine));
        // Stopping one pixel short of the bottom keeps rounding in the repeated sum from adding a
        // line on the pay's edge. The steps give two inner lines here and eleven in the loop
        // across.
        for (double y = top + (bottom - top) / 3; y < bottom - 1; y += (bottom - top) / 3) {
            p.drawLine(QPointF(l, y), QPointF(r, y));
        }
        for (double x = l + (r - l) / 12; x < r - 1; x += (r - l) / 12) {
            p.drawLine(QPointF(x, top), QPointF(x, bottom));
        }
    }
    // Layers.
    p.setPen(QPen(Qt::black, 1));
    // Only the lines between layers are drawn, one fewer than there are layers: three layers give
    // lines at one third and two thirds of the height, and a single layer gives none.
    for (int layer = 1; layer < sketch.Layers; ++layer) {
        const double y = top + (bottom - top) * layer / sketch.Layers;
        p.drawLine(QPointF(l, y), QPointF(r, y));
    }
    // Top and bottom of the pay, and the outer boundary's sides.
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(l, top), QPointF(r, top));
    p.drawLine(QPointF(l, bottom), QPointF(r, bottom));
    if (sketch.Outer != 'A') {
        p.drawLine(QPointF(l, top), QPointF(l, bottom));
        p.drawLine(QPointF(r, top), QPointF(r, bottom));
    }
    // The well: through the pay, or into its middle and along it.
    const double mid = (top + bottom) / 2;
    QPen well(QColor(30, 60, 160), 3);
    p.setPen(well);
    if (sketch.Horizontal) {
        const double reach = w * 0.5;
        p.drawLine(QPointF(x0, h * 0.08), QPointF(x0, mid));
        p.drawLine(QPointF(x0, mid), QPointF(x0 + reach, mid));
        // Two or more branches are shown by the same single extra line; the sketch does not count
        // them.
        if (sketch.Branches > 1) {
            p.drawLine(QPointF(x0, mid), QPointF(x0 + reach * 0.8, mid - (bottom - top) * 0.3));
        }
        p.setPen(QPen(Qt::red, 2));
        for (int i = 1; i <= sketch.Fractures; ++i) {
            // Dividing by the count plus one spaces the fractures evenly and keeps them off both
            // ends of the well: three of them stand at a quarter, a half and three quarters of its
            // length.
            const double x = x0 + reach * i / (sketch.Fractures + 1);
            p.drawLine(QPointF(x, top + 4), QPointF(x, bottom - 4));
        }
    } else {
        // The fracture's rectangle below uses this end as well, so with partial penetration it
        // stops with the well at the middle of the pay. It is drawn once, however many fractures
        // there are.
        const double end = sketch.PartialPenetration ? mid : bottom;
        p.drawLine(QPointF(x0, h * 0.08), QPointF(x0, end));
        if (sketch.Fractures > 0) {
            p.setPen(QPen(Qt::red, 2));
            p.drawRect(QRectF(x0 - w * 0.18, top + 4, w * 0.36, end - top - 8));
        }
    }
}

// ---- Boundary editor ------------------------------------------------------------------------

TBorderEditorFrm::TBorderEditorFrm(char outer, int degrees, std::string sides, bool linearFlow,
                                   std::vector<std::string> offered, std::string language,
                                   QWidget* parent)
    : TLanguageFrm(parent), Outer_(outer), Degrees_(degrees), Offered_(std::move(offered)),
      Language_(std::move(language)) {
    setObjectName("BorderEditorFrm");
    setWindowTitle(QStringLiteral("边界编辑"));
    auto* layout = new QHBoxLayout(this);
    auto* groups = new QVBoxLayout;
    layout->addLayout(groups);
    const bool english = Language_ == "english";
    // There is one group for each letter of the string passed in. The editor changes the kind of a
    // side but never the number of sides, so Sides returns a string of the same length.
    for (std::size_t i = 0; i < sides.size(); ++i) {
        auto* box = new QGroupBox(QString("d%1").arg(i + 1), this);
        box->setObjectName(QString("Border%1Gbx").arg(i + 1));
        auto* row = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        // Value initialisation matters: the third pointer stays null unless linear flow offers the
        // infinite side, and SetSide and Sides both test for that null.
        std::array<QRadioButton*, 3> radios{};
        const char* captions[] = {english ? "closed" : "封闭",
                                  english ? "constant pressure" : "定压",
                                  english ? "infinite" : "无限大"};
        for (int k = 0; k < (linearFlow ? 3 : 2); ++k) {
            radios[k] = new QRadioButton(QString::fromUtf8(captions[k]), box);
            radios[k]->setObjectName(QString("RadioButton%1").arg(2 * i + k + 1));
            group->addButton(radios[k]);
            row->addWidget(radios[k]);
            // The handler ignores which button changed and reads all the groups afresh, so it does
            // no harm that one click toggles two buttons, the one going on and the one going off.
            connect(radios[k], &QRadioButton::toggled, this, [this] { Refresh(); });
        }
        Radios_.push_back(radios);
        groups->addWidget(box);
    }
    Status_ = new QLabel(this);
    Status_->setObjectName("lblNoModel");
    groups->addWidget(Status_);
    groups->addStretch();
    auto* right = new QVBoxLayout;
    Legend_ = new TBoundaryLegend(this);
    right->addWidget(Legend_);
    auto* buttons = new QDialogButtonBox(this);
    Ok_ = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    Ok_->setObjectName("OkBtn");
    auto* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelBtn");
    auto* help = buttons->addButton(QStringLiteral("帮助"), QDialogButtonBox::HelpRole);
    help->setObjectName("BtnShow");
    connect(help, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, "7.1编辑边界.html"); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    right->addWidget(buttons);
    layout->addLayout(right);
    // Checking a button fires toggled and so runs Refresh, which uses Legend_, Ok_ and Status_;
    // the starting sides can therefore be set only once these exist. The Refresh after the loop
    // covers an empty string, for which no button was checked.
    for (std::size_t i = 0; i < sides.size(); ++i) {
        SetSide(static_cast<int>(i), sides[i]);
    }
    Refresh();
}

// Boundaries are counted from zero, and an index out of range is ignored. 'P' takes the second
// button, 'I' the third and other letters the first. Where the third button was not made, 'I'
// leaves the group as it is.
void TBorderEditorFrm::SetSide(int boundary, char kind) {
    if (boundary < 0 || boundary >= static_cast<int>(Radios_.size())) {
        return;
    }
    const int k = kind == 'P' ? 1 : kind == 'I' ? 2 : 0;
    if (Radios_[boundary][k] != nullptr) {
        Radios_[boundary][k]->setChecked(true);
    }
}

// One letter is written for each group in order, so a first side at constant pressure and a second
// one closed give "PN". A group with nothing checked yet reads as 'N', as happens while the
// constructor is still setting the sides.
std::string TBorderEditorFrm::Sides() const {
    std::string sides;
    for (const auto& radios : Radios_) {
        sides += radios[1]->isChecked() ? 'P' : (radios[2] && radios[2]->isChecked()) ? 'I' : 'N';
    }
    return sides;
}

// Only a combination found whole in Offered_ can be accepted. With "NN" and "PN" offered, "NP"
// turns OK off and shows the message, although each side's kind occurs somewhere in the list; the
// legend still follows the choice.
void TBorderEditorFrm::Refresh() {
    const std::string sides = Sides();
    Legend_->SetBoundary(Outer_, Degrees_, sides);
    const bool offered = std::find(Offered_.begin(), Offered_.end(), sides) != Offered_.end();
    Ok_->setEnabled(offered);
    Status_->setText(offered ? QString() : ToQString(Message("message3740", Language_)));
}

// ---- The selection window
// ------------------------------------------------------------------------

// The window's lists, buttons and panels row by row in the order the window
// shows them, the picture and the buttons beside them; what a choice selects is
// the selection logic's.
TModelSelectFrm::TModelSelectFrm(const TWindowContext& context)
    : TLanguageFrm(context.Parent), Context_(context), Language_(LanguageOf(context)) {
    setObjectName("ModelSelectFrm");
    setWindowTitle(QStringLiteral("模型选择"));
    // The window's messages and dialogs go through these three function members, so replacing one
    // changes how they are shown. EditBorders reads the editor's result() afterwards, so a
    // replacement of RunBorderEditor has to leave that set.
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, Text("message1"), Language_, "MB_OK");
    };
    RunBorderEditor = [](TBorderEditorFrm& editor) { editor.exec(); };
    RunDialog = [](TModelDialogFrm& dialog) { dialog.exec(); };

    auto* layout = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Each helper returns the next free row, and the next one starts there, so the order of these
    // calls is the order on screen. Load has to stay last, because it ends in Fill, which touches
    // the widgets made by all of them.
    int row = AddSelectionLists(grid);
    row = AddBoundaryChoices(grid, row);
    row = AddDialogButtons(grid, row);
    row = AddExtensionAndMediumPanels(grid, row);
    AddCodeLabels(grid, row);
    layout->addLayout(CreatePictureAndButtons());
    Load();
}

// The six lists of the model's letters with their captions, from row 0; the
// next free row.
int TModelSelectFrm::AddSelectionLists(QGridLayout* grid) {
    // The position in these arrays is the list index used for Items, Flags and Selected, and it
    // differs from the number in the object name: index 2 is ComboBoxEx6 and index 3 is
    // ComboBoxEx3. Both arrays have to keep the same order.
    const char* names[] = {"ComboBoxEx1", "ComboBoxEx2", "ComboBoxEx6",
                           "ComboBoxEx3", "ComboBoxEx4", "ComboBoxEx5"};
    const char* labels[] = {"StaticText1", "StaticText2", "StaticText6",
                            "StaticText3", "StaticText4", "StaticText5"};
    for (int k = 0; k < kSelectionListCount; ++k) {
        Labels_[k] = new QLabel(this);
        Labels_[k]->setObjectName(labels[k]);
        Lists_[k] = new QComboBox(this);
        Lists_[k]->setObjectName(names[k]);
        Lists_[k]->setMinimumWidth(260);
        grid->addWidget(Labels_[k], k, 0);
        grid->addWidget(Lists_[k], k, 1);
        // The activated signal comes only from the user's choice, not from setCurrentIndex, so
        // Fill can rebuild the lists without ending up here again.
        connect(Lists_[k], &QComboBox::activated, this,
                [this, k](int index) { Changed(k, index); });
    }
    return kSelectionListCount;
}

// The wedge's angle, the top and bottom boundaries, the model's variant and the
// boundary editor's button, from `row`; the next free row.
int TModelSelectFrm::AddBoundaryChoices(QGridLayout* grid, int row) {
    auto* angleLabel = AngleLabel_ = new QLabel(QStringLiteral("角度:"), this);
    angleLabel->setObjectName("AngleLbl");
    Angle_ = new QComboBox(this);
    Angle_->setObjectName("ComAngle");
    // The entries stand in the order of kWedgeDegrees, and Fill relies on it when it uses one
    // index for the entry, its flag and its angle.
    for (const int degrees : kWedgeDegrees) {
        Angle_->addItem(QString::number(degrees), degrees);
    }
    grid->addWidget(angleLabel, row, 0);
    grid->addWidget(Angle_, row++, 1);
    connect(Angle_, &QComboBox::activated, this, [this](int index) {
        SelectAngle(Rules_, Lists_Data_, State_, Angle_->itemData(index).toInt());
        Fill();
    });
    auto* topLabel = TopBottomLabel_ = new QLabel(QStringLiteral("顶底边界"), this);
    topLabel->setObjectName("TopBottomLbl");
    TopBottom_ = new QComboBox(this);
    TopBottom_->setObjectName("cmbTopBottom");
    grid->addWidget(topLabel, row, 0);
    grid->addWidget(TopBottom_, row++, 1);
    // The top and bottom boundaries are chosen here, not in a dialog of their
    // own: F1 on the list opens their page.
    SetHelpPage(TopBottom_, "7.2顶底边界.html");
    auto* variantLabel = VariantLabel_ = new QLabel(QStringLiteral("模型"), this);
    variantLabel->setObjectName("VariantLbl");
    Variant_ = new QComboBox(this);
    Variant_->setObjectName("cmbVariant");
    grid->addWidget(variantLabel, row, 0);
    grid->addWidget(Variant_, row++, 1);
    // Both boxes store the same pair with each entry, the top and bottom letters and then the
    // suffix, so one handler serves them. The pair is taken over whole from one existing choice,
    // which is why nothing has to be settled before Fill, unlike in SetSides.
    const auto tail = [this](QComboBox* box) {
        connect(box, &QComboBox::activated, this, [this, box](int index) {
            const QStringList parts = box->itemData(index).toStringList();
            if (parts.size() == 2) {
                State_.TopBottom = ToUtf8(parts[0]);
                State_.Suffix = ToUtf8(parts[1]);
            }
            Fill();
        });
    };
    tail(TopBottom_);
    tail(Variant_);
    EditBorders_ = new QPushButton(QStringLiteral("编辑边界"), this);
    EditBorders_->setObjectName("EditBordersBtn");
    grid->addWidget(EditBorders_, row++, 1);
    connect(EditBorders_, &QPushButton::clicked, this, [this] { EditBorders(); });
    return row;
}

// The row of buttons that open the parameter, layer, branch and fracture
// dialogs (with the layers' rate tick); the next free row.
int TModelSelectFrm::AddDialogButtons(QGridLayout* grid, int row) {
    auto* dialogs = new QHBoxLayout;
    const auto button = [this, dialogs](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        dialogs->addWidget(b);
        return b;
    };
    // The chosen model's parameters, entered from here: the model is made
    // current as OK makes it, then the parameter editor opens over this window.
    ParamsEdit_ = button("ParamsEditBtn", "模型参数设置");
    Layers_ = button("Multi_layerBtn", "多层参数输入");
    LayerRates_ = new QCheckBox(QStringLiteral("考虑流量"), this);
    LayerRates_->setObjectName("rb1");
    dialogs->addWidget(LayerRates_);
    Branches_ = button("btn1", "分支参数");
    Fractures_ = button("btnDjilief", "多级裂缝信息");
    dialogs->addStretch();
    grid->addLayout(dialogs, row++, 0, 1, 2);
    connect(Layers_, &QPushButton::clicked, this, [this] { EditLayers(); });
    connect(ParamsEdit_, &QPushButton::clicked, this, [this] { EditParams(); });
    // The tick is written to the analysis at once and does not wait for OK, so leaving the window
    // with cancel keeps it. When Fill sets the box from the analysis, the same value is merely
    // written back.
    connect(LayerRates_, &QCheckBox::toggled, this, [this](bool checked) {
        if (Context_.Main != nullptr) {
            Context_.Main->Analysis().ConsiderLayerRates = checked;
        }
    });
    connect(Branches_, &QPushButton::clicked, this, [this] { EditBranches(); });
    connect(Fractures_, &QPushButton::clicked, this, [this] { EditFractures(); });
    return row;
}

// The extension mode's tick, the cave's parameters and the matrix blocks'
// shape, from `row`; the next free row.
int TModelSelectFrm::AddExtensionAndMediumPanels(QGridLayout* grid, int row) {
    Extension_ = new QCheckBox(QStringLiteral("扩展模型"), this);
    Extension_->setObjectName("chk1");
    grid->addWidget(Extension_, row++, 0, 1, 2);
    connect(Extension_, &QCheckBox::toggled, this, [this](bool on) { SetExtensionMode(on); });
    Caves_ = new QGroupBox(this);
    Caves_->setObjectName("CavePnl");
    auto* caves = new QHBoxLayout(Caves_);
    const char* caveNames[] = {"edtCL", "edtCtv", "edtPhiv"};
    const char* caveLabels[] = {"CL", "Ctv", "φv"};
    // Captions, names and boxes are matched to kCaveParamCodes by position, and Load and Confirm
    // read and write the boxes by the same index, so a reordering has to be made in all of them.
    for (std::size_t i = 0; i < kCaveParamCodes.size(); ++i) {
        CaveLabels_[i] = new QLabel(QString::fromUtf8(caveLabels[i]), Caves_);
        CaveBoxes_[i] = new QLineEdit(Caves_);
        CaveBoxes_[i]->setObjectName(caveNames[i]);
        caves->addWidget(CaveLabels_[i]);
        caves->addWidget(CaveBoxes_[i]);
    }
    grid->addWidget(Caves_, row++, 0, 1, 2);
    BlockShape_ = new QGroupBox(QStringLiteral("基岩形态"), this);
    BlockShape_->setObjectName("JyanStateGbx");
    auto* shapes = new QHBoxLayout(BlockShape_);
    Sphere_ = new QRadioButton(QStringLiteral("球状基岩"), BlockShape_);
    Sphere_->setObjectName("JyanStateSphere");
    Slab_ = new QRadioButton(QStringLiteral("板状基岩"), BlockShape_);
    Slab_->setObjectName("JyanStateSlab");
    // The two buttons exclude each other because they share the group box as parent; this is why
    // Load only has to check one and Confirm only has to ask Slab_.
    shapes->addWidget(Sphere_);
    shapes->addWidget(Slab_);
    shapes->addStretch();
    grid->addWidget(BlockShape_, row++, 0, 1, 2);
    return row;
}

// The chosen code and which distance is which side, from `row`.
void TModelSelectFrm::AddCodeLabels(QGridLayout* grid, int row) {
    CodeLabel_ = new QLabel(this);
    CodeLabel_->setObjectName("CodeLbl");
    CodeLabel_->setWordWrap(true);
    grid->addWidget(CodeLabel_, row, 0, 1, 2);
    SidesLabel_ = new QLabel(this);
    SidesLabel_->setObjectName("SidesLbl");
    SidesLabel_->setWordWrap(true);
    grid->addWidget(SidesLabel_, row + 1, 0, 1, 2);
}

// The model's picture, the outer boundary's legend and OK, cancel and help.
QVBoxLayout* TModelSelectFrm::CreatePictureAndButtons() {
    auto* right = new QVBoxLayout;
    auto* pictureBox = new QGroupBox(ToQString(Text("message213")), this);
    pictureBox->setObjectName("GroupBox1");
    auto* pictureLayout = new QVBoxLayout(pictureBox);
    Picture_ = new TModelPicture(pictureBox);
    pictureLayout->addWidget(Picture_);
    right->addWidget(pictureBox);
    auto* legendBox = new QGroupBox(QStringLiteral("外边界"), this);
    legendBox->setObjectName("ImageGbx");
    auto* legendLayout = new QVBoxLayout(legendBox);
    Legend_ = new TBoundaryLegend(legendBox);
    legendLayout->addWidget(Legend_);
    right->addWidget(legendBox);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OkButton");
    auto* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("cancelButton");
    auto* help = buttons->addButton(QStringLiteral("帮助"), QDialogButtonBox::HelpRole);
    help->setObjectName("Button3");
    connect(help, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, "7.模型选择.html"); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The window closes only when Confirm succeeds. After a refused input or a model that
        // could not be made, it stays open with the choice intact.
        if (Confirm()) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    right->addWidget(buttons);
    return right;
}

std::string TModelSelectFrm::Text(std::string_view key) const {
    return Message(key, Language_);
}

void TModelSelectFrm::Load() {
    const std::filesystem::path folder = ActiveProgramFolder();
    try {
        Rules_ = TSelectionRules::FromFile(folder / "Config" / "ModelControl.xml");
    } catch (const ETavixError& error) {
        CodeLabel_->setText(ToQString(error.what()));
    }
    TDataManager* document = Context_.Session ? Context_.Session->DataManager() : nullptr;
    // Without a session or a document the three types stay zero, and the window opens on the
    // letters that index zero gives.
    int testType = 0, wellType = 0, fluidType = 0;
    if (document != nullptr) {
        testType = document->BaseData.TestInfos.TestWellType;
        wellType = document->BaseData.WellBaseInfo.WellType;
        fluidType = document->BaseData.WellBaseInfo.LiquidType;
        for (std::size_t i = 0; i < kCaveParamCodes.size(); ++i) {
            if (const TParam* param =
                    document->BaseData.BaseParams.FindByCode(kCaveParamCodes[i])) {
                CaveBoxes_[i]->setText(ToQString(ShortestNumberText(param->Value)));
            }
        }
    }
    // The block shape the current model was made with; spheres when there is none.
    const bool slabs = Context_.Session && Context_.Session->CurrentState.PrepareToolBool == "2";
    (slabs ? Slab_ : Sphere_)->setChecked(true);
    State_.Head.Test = IndexLetter(testType)[0];
    State_.Head.Fluid = IndexLetter(fluidType)[0];
    StandardWell_ = wellType == 3 ? "A" : IndexLetter(wellType);
    // The extension models are offered for vertical wells of every fluid but the
    // coal-bed kind.
    Extension_->setEnabled(wellType == 0 && fluidType != 6);
    // This is the starting code when the session has no current model. Otherwise the current
    // model's code replaces it, and its second letter is the well type, which then takes
    // precedence over the one derived from the well's data.
    std::string code = "AAAAAAAAAA";
    std::string well = StandardWell_;
    if (Context_.Session && Context_.Session->CurrentModel) {
        code = Context_.Session->CurrentModel->ModelCode;
        if (code.size() > 1) {
            well = std::string(1, code[1]);
        }
    }
    // The well letter "0" marks an extension model. The code goes into the slot of its own mode,
    // so that switching the tick there and back returns to it; StandardWell_ keeps the well's own
    // letter when the model is an extension one.
    const bool extension = well == "0";
    (extension ? ExtensionCode_ : StandardCode_) = code;
    if (!extension) {
        StandardWell_ = well;
    }
    // Setting the tick would otherwise run SetExtensionMode while State_.Head.Well is still unset,
    // and it would store a code looked up from an unfinished state. ShowCode below does the actual
    // filling.
    Filling_ = true;
    Extension_->setChecked(extension);
    Filling_ = false;
    ShowCode(code, well);
}

// The order is fixed: the well letter helps to choose the list file, the lists have to be loaded
// before a code can be matched to their entries, and Fill shows the outcome. The code and the well
// letter are passed separately, because a mode's stored code need not decide the well type.
void TModelSelectFrm::ShowCode(const std::string& code, const std::string& well) {
    State_.Head.Well = well;
    const std::string file = TypeNameFileOf(State_.Head.Well, State_.Head.Fluid);
    Lists_Data_ = LoadTypeLists(ActiveProgramFolder() / "Config" / "language" / Language_ / file);
    for (int k = 0; k < kSelectionListCount; ++k) {
        Labels_[k]->setText(ToQString(Lists_Data_.Captions[k]));
    }
    SelectFromCode(Rules_, Lists_Data_, State_, code);
    Fill();
}

void TModelSelectFrm::SetExtensionMode(bool extension) {
    // Besides the calls made while filling, this stops a change to the mode already shown, which
    // would otherwise reload the lists for nothing.
    if (Filling_ || extension == (State_.Head.Well == "0")) {
        return;
    }
    // Each mode keeps its own choice while the other is shown.
    const std::string code = Code();
    // The code belongs to the mode being left, so ticking the box stores it as the standard one.
    // When the state matches no code, the last stored choice of that mode is kept.
    if (!code.empty()) {
        (extension ? StandardCode_ : ExtensionCode_) = code;
    }
    ShowCode(extension ? ExtensionCode_ : StandardCode_, extension ? "0" : StandardWell_);
}

void TModelSelectFrm::Fill() {
    // Rebuilding the widgets must not count as a choice: Changed and SetExtensionMode return while
    // this is set. It is cleared on the last line, so an early return added in between would leave
    // the lists dead.
    Filling_ = true;
    for (int k = 0; k < kSelectionListCount; ++k) {
        QComboBox* box = Lists_[k];
        box->clear();
        const auto& items = Lists_Data_.Items[k];
        // This cast and the one to QListView rely on the model and view a QComboBox has by
        // default. A box given others would yield null pointers here.
        auto* model = qobject_cast<QStandardItemModel*>(box->model());
        for (std::size_t i = 0; i < items.size(); ++i) {
            box->addItem(ToQString(items[i].Name), ToQString(items[i].Letter));
            // An entry without a flag counts as not offered. It is disabled as well as hidden,
            // because hiding the row only affects the drop-down, while the arrow keys and the
            // wheel skip an entry only when it is disabled.
            const bool offered = i < State_.Flags[k].size() && State_.Flags[k][i];
            // An item not offered is hidden from the drop-down.
            model->item(static_cast<int>(i))->setEnabled(offered);
            qobject_cast<QListView*>(box->view())->setRowHidden(static_cast<int>(i), !offered);
        }
        box->setCurrentIndex(State_.Selected[k]);
        // With a single entry offered there is nothing to choose, so the list shows it but is
        // greyed.
        box->setEnabled(OfferedCount(State_.Flags[k]) > 1);
        box->setToolTip(box->currentText());
    }
    const bool wedge = SelectedLetter(Lists_Data_, State_, kOuterList) == "E";
    Angle_->setVisible(wedge);
    AngleLabel_->setVisible(wedge);
    if (wedge) {
        const auto flags = ComputeAngleFlags(Rules_, Lists_Data_, State_);
        auto* model = qobject_cast<QStandardItemModel*>(Angle_->model());
        for (int i = 0; i < Angle_->count(); ++i) {
            model->item(i)->setEnabled(flags[i]);
            qobject_cast<QListView*>(Angle_->view())->setRowHidden(i, !flags[i]);
            if (kWedgeDegrees[i] == State_.Degrees) {
                Angle_->setCurrentIndex(i);
            }
        }
    }
    // The choices the table has beyond the lists: top and bottom, and the variants.
    const std::vector<TTailChoice> choices = TailChoices(Lists_Data_, State_);
    TopBottom_->clear();
    Variant_->clear();
    std::vector<std::string> sides;
    for (const TTailChoice& choice : choices) {
        if (choice.Sides == State_.Sides) {
            const QStringList data = {ToQString(choice.TopBottom), ToQString(choice.Suffix)};
            std::string name(choice.Code);
            if (const TModelTableEntry* entry = FindModelTableEntry(choice.Code)) {
                name = std::string(entry->Name) + " (" + std::string(choice.Code) + ")";
            }
            QComboBox* box = choice.Suffix.empty() ? TopBottom_ : Variant_;
            // The plain choice, with neither top and bottom letters nor a suffix, opens the
            // variant list if that is still empty. If the plain one is followed by one with a
            // suffix, the variant list has two entries and is shown; if it is followed by one with
            // top and bottom letters, that goes to the other box and the variant list, left with
            // one entry, is hidden.
            if (choice.Suffix.empty() && choice.TopBottom.empty() && !Variant_->count()) {
                box = Variant_;
            }
            box->addItem(ToQString(name), data);
            if (choice.TopBottom == State_.TopBottom && choice.Suffix == State_.Suffix) {
                box->setCurrentIndex(box->count() - 1);
            }
        }
        if (std::find(sides.begin(), sides.end(), choice.Sides) == sides.end()) {
            sides.push_back(choice.Sides);
        }
    }
    TopBottom_->setVisible(TopBottom_->count() > 0);
    // The question is whether the box would show inside this window. During the constructor the
    // window itself is not on screen, so isVisible would be false and the caption would be hidden
    // with its box in view.
    TopBottomLabel_->setVisible(TopBottom_->isVisibleTo(this));
    Variant_->setVisible(Variant_->count() > 1);
    VariantLabel_->setVisible(Variant_->isVisibleTo(this));
    // The editor is also worth opening for a single combination, as long as it has sides to show;
    // a lone empty string means a boundary without sides.
    EditBorders_->setEnabled(sides.size() > 1 || (!sides.empty() && !sides[0].empty()));
    Legend_->SetBoundary(SelectedLetter(Lists_Data_, State_, kOuterList)[0], State_.Degrees,
                         State_.Sides);
    const std::string code = Code();
    // The model by its name; its code only where a name is missing, as a hint.
    CodeLabel_->setText(ToQString(code.empty() ? std::string() : ReadModelName(code, Language_)));
    CodeLabel_->setToolTip(ToQString(code));
    const std::string sidesText = DistinguishingSidesText(code, Language_);
    SidesLabel_->setText(sidesText.empty()
                             ? QString()
                             : ToQString(ReadModelName(code, Language_) + "\n" + sidesText));
    SidesLabel_->setVisible(!sidesText.empty());
    // The seventh letter 'R' marks a layered model. The length test comes first here and below
    // because the code is empty when the state matches no model, and then these panels are hidden.
    const bool layers = code.size() >= 7 && code[6] == 'R';
    Layers_->setVisible(layers);
    LayerRates_->setVisible(layers);
    // A layered model's parameters follow its layers: entered after them.
    ParamsEdit_->setEnabled(!layers);
    if (layers && Context_.Main != nullptr) {
        LayerRates_->setChecked(Context_.Main->Analysis().ConsiderLayerRates);
    }
    Caves_->setVisible(code.size() >= 7 && code[1] == '0' && code[6] == 'V');
    BlockShape_->setVisible(HasBlockShapeChoice(code));
    // The dialogs of what the chosen member reads of the document, and only
    // those: a dual-branch member's branch lengths under whichever well type it
    // is offered, a fractured member's count and spacings.
    const TDataManager* document = Context_.Session ? Context_.Session->DataManager() : nullptr;
    const TMemberInputs inputs = MemberInputsOf(code);
    Branches_->setVisible(document != nullptr && inputs.BranchLengths);
    Fractures_->setVisible(document != nullptr && inputs.Fractures());
    const int period = Context_.Session ? Context_.Session->CurrentState.CurrentPeriodId : 0;
    const std::filesystem::path picture = PictureFile(ActiveProgramFolder(), code, period);
    Picture_->SetModel(code, picture.string());
    Filling_ = false;
}

// This is the single path for a new entry in a list: SelectItem works the choice into the state,
// with the rules at hand, and Fill then redraws all lists, since one choice can change what the
// others offer.
void TModelSelectFrm::Changed(int list, int index) {
    if (Filling_) {
        return;
    }
    SelectItem(Rules_, Lists_Data_, State_, list, index);
    Fill();
}

void TModelSelectFrm::ChooseLetter(int list, const std::string& letter) {
    Changed(list, IndexOfLetter(Lists_Data_.Items[list], letter));
}

// SettleTail has to run before Fill. The top and bottom letters and the suffix were chosen for the
// old sides, and Fill lists only the choices with the new sides and marks the one that matches all
// three.
void TModelSelectFrm::SetSides(const std::string& sides) {
    State_.Sides = sides;
    SettleTail(Lists_Data_, State_);
    Fill();
}

// The code is looked up from the state at each call and not stored, so it cannot lag behind a
// change. An empty result means that no model fits the choice, and callers have to test for it
// before they index its letters.
std::string TModelSelectFrm::Code() const {
    return LookUpCode(Lists_Data_, State_);
}

void TModelSelectFrm::EditBorders() {
    std::vector<std::string> offered;
    // The different side strings are collected once each, in the order of the choices. The editor
    // accepts only one of these, so what comes back to SetSides belongs to an existing model.
    for (const TTailChoice& choice : TailChoices(Lists_Data_, State_)) {
        if (std::find(offered.begin(), offered.end(), choice.Sides) == offered.end()) {
            offered.push_back(choice.Sides);
        }
    }
    const std::string code = Code();
    const bool linear = code.size() >= 7 && IsLinearComposite(State_.Head.Well, code[5], code[6]);
    TBorderEditorFrm editor(SelectedLetter(Lists_Data_, State_, kOuterList)[0], State_.Degrees,
                            State_.Sides, linear, offered, Language_, this);
    RunBorderEditor(editor);
    if (editor.result() == QDialog::Accepted) {
        SetSides(editor.Sides());
    }
}

// The dialog is given this window's message function before it runs, so its messages appear in the
// same way as the window's own.
void TModelSelectFrm::Run(TModelDialogFrm& dialog) {
    dialog.ShowMessage = ShowMessage;
    RunDialog(dialog);
}

void TModelSelectFrm::EditParams() {
    // Confirm does here all that OK does, including its checks and messages, and the parameter
    // editor opens only if it succeeds. The model is current from then on, and cancelling this
    // window afterwards does not undo that.
    if (Confirm() && Context_.Main != nullptr)
        Context_.Main->RunModalWindow("TParamsEditorFrm");
}

void TModelSelectFrm::EditLayers() {
    // Fill turns this button off for a layered model, and asking for the layers turns it on,
    // whatever the dialog returns. The next Fill for a layered code turns it off again.
    ParamsEdit_->setEnabled(true);
    if (Context_.Session == nullptr) {
        return;
    }
    TFcCharactorInfoFrm dialog(*Context_.Session, Context_.Main, Language_, this);
    Run(dialog);
}

void TModelSelectFrm::EditBranches() {
    TDataManager* document = Context_.Session ? Context_.Session->DataManager() : nullptr;
    if (document == nullptr) {
        return;
    }
    TShuangfenzhiParamFrm dialog(document->BaseData, kDualBranchCount, Language_, this);
    Run(dialog);
}

void TModelSelectFrm::EditFractures() {
    TDataManager* document = Context_.Session ? Context_.Session->DataManager() : nullptr;
    const std::string code = Code();
    // The length test has to come before the letters are read. Letters are counted from one in the
    // comments, so the sixth letter is code[5].
    if (document == nullptr || code.size() < 6 || code[1] != 'B') {
        return;
    }
    // Unequal spacing and half-lengths for letter 6 "E", "F" and "G".
    if (code[5] == 'E' || code[5] == 'F' || code[5] == 'G') {
        TFractureIUESLFrm dialog(document->BaseData, code[5], Language_, this);
        Run(dialog);
    } else {
        TFractureIESLFrm dialog(document->BaseData, code, Language_, this);
        Run(dialog);
    }
}

bool TModelSelectFrm::Confirm() {
    // The cave parameters go into the base data before the model is made, which
    // reads them; they are put back when no model comes of it.
    std::array<double, 3> caves{};
    // These stand outside the try block so that its handler can still reach them. A baseParams
    // that is not null is also the sign that the cave values were stored and have to be put back.
    bool withCaves = false;
    TParamItems* baseParams = nullptr;
    std::array<double, 3> oldCaves{};
    // The pointer is captured by reference because it is still null here. The function may be
    // called only after baseParams has been set; codes not found in the items are skipped.
    const auto putCaves = [&baseParams](const std::array<double, 3>& values) {
        for (std::size_t i = 0; i < kCaveParamCodes.size(); ++i) {
            if (TParam* param = baseParams->FindByCode(kCaveParamCodes[i])) {
                param->Value = values[i];
            }
        }
    };
    try {
        const std::string code = Code();
        if (code.empty()) {
            ShowMessage(Text("message3740"));
            return false;
        }
        TDataManager* document = Context_.Session ? Context_.Session->DataManager() : nullptr;
        if (document != nullptr) {
            const TBaseDataManager& base = document->BaseData;
            if (code[1] == 'A' && code[6] == 'R' && base.LayerInfoOil.empty()) {
                ShowMessage(Text("message3741"));
                return false;
            }
            if (code[1] == '0' && code[6] == 'V') {
                for (std::size_t i = 0; i < kCaveParamCodes.size(); ++i) {
                    // The first box that does not hold a number stops the check, names its caption
                    // in the message and takes the focus. The values stay in the local array until
                    // the remaining checks have passed, so a refusal leaves the document
                    // unchanged.
                    const auto value = ParseCellNumber(ToUtf8(CaveBoxes_[i]->text()));
                    if (!value) {
                        ShowMessage(
                            ToUtf8(ToQString(Text("message3754")).arg(CaveLabels_[i]->text())));
                        CaveBoxes_[i]->setFocus();
                        return false;
                    }
                    caves[i] = *value;
                }
                withCaves = true;
            }
            // Only what the member reads is asked for: a single fracture's
            // member no count, a member of one fracture no spacing.
            const TMemberInputs inputs = MemberInputsOf(code);
            // The input is refused only when both lengths are zero; lengths of 0 and 120 pass.
            if (inputs.BranchLengths && base.BaseParams[kBranchParamPositions[0]].Value == 0 &&
                base.BaseParams[kBranchParamPositions[1]].Value == 0) {
                ShowMessage(Text("message3742"));
                return false;
            }
            const TParam* countParam = base.BaseParams.FindByCode("41.8");
            // The count is stored as a floating-point value, so it is rounded to the nearest whole
            // number: 2.6 counts as three, while 0.4 and a missing parameter count as none.
            const long count = countParam != nullptr ? std::lround(countParam->Value) : 0;
            if (inputs.FractureCount && count == 0) {
                ShowMessage(Text("message3743"));
                return false;
            }
            // A member that reads both count and spacings needs no spacing when the count is one,
            // since a single fracture has no neighbour. With a count of three, an empty list or a
            // first spacing of zero is refused.
            if (inputs.FractureSpacings && !(inputs.FractureCount && count == 1) &&
                (base.FractureSpacings.empty() || base.FractureSpacings[0] == 0)) {
                ShowMessage(Text("message3744"));
                return false;
            }
        }
        // A code whose family is not built yet: say so and keep the current model.
        const TModelTableEntry* entry = TModelFactory::EntryForCode(code);
        if (entry == nullptr || ModelCreator(*entry) == nullptr) {
            ShowMessage(Text("message3745") + code);
            return false;
        }
        if (withCaves) {
            // The session needs no test here: withCaves is set only after a document was found
            // through it. The old values are read before the new ones are written, or there would
            // be nothing to put back.
            baseParams = &Context_.Session->DataManager()->BaseData.BaseParams;
            for (std::size_t i = 0; i < kCaveParamCodes.size(); ++i) {
                const TParam* param = baseParams->FindByCode(kCaveParamCodes[i]);
                oldCaves[i] = param ? param->Value : 0;
            }
            putCaves(caves);
        }
        // The block shape is the setting the model is made with; it stays as it
        // was when no model comes of it.
        std::optional<std::string> oldShape;
        if (Context_.Session != nullptr && HasBlockShapeChoice(code)) {
            oldShape = Context_.Session->CurrentState.PrepareToolBool;
            Context_.Session->CurrentState.PrepareToolBool = Slab_->isChecked() ? "2" : "1";
        }
        // A missing main window and a failed creation end the same way: cave values and block
        // shape go back to what they were and the window stays open. The stored inputs have to be
        // in place before this call, because the model reads them while it is made.
        if (Context_.Main == nullptr || !Context_.Main->SetCurrentModelByCode(code)) {
            if (baseParams != nullptr) {
                putCaves(oldCaves);
            }
            if (oldShape) {
                Context_.Session->CurrentState.PrepareToolBool = *oldShape;
            }
            return false;
        }
        if (Context_.Session != nullptr) {
            Context_.Session->CurrentState.BorderID = BorderIdOfSides(State_.Sides);
            if (TModel* model = Context_.Session->CurrentModel.get()) {
                bool changed = false;
                for (int i = 0; i < model->Params.Count(); ++i) {
                    if (model->Params[i].Selected) {
                        // The call stands to the left of the operator on purpose. With changed
                        // first, the short circuit would skip the numbering of the remaining
                        // parameters after the first one that changed.
                        changed = NumberDuplicateParams(model->Params, i) || changed;
                    }
                }
                // The session is marked as modified here only when the numbering changed
                // something, not for each confirmed choice.
                if (changed) {
                    Context_.Session->SetModified(true);
                }
            }
        }
        return true;
    } catch (const std::exception& error) {
        // An error inside OK is reported, what it stored is put back and the
        // later steps are skipped.
        if (baseParams != nullptr) {
            putCaves(oldCaves);
        }
        ShowMessage(Text("message3746") + error.what());
        return false;
    }
}

void RegisterModelSelectWindows(TWindowRegistry& windows) {
    // The name is the key under which the window is registered, and the function makes a new
    // window for each request, so a reopened window starts again from the session's current model
    // and not from an abandoned choice.
    windows.Register("TModelSelectFrm",
                     [](const TWindowContext& c) { return std::make_unique<TModelSelectFrm>(c); });
    RegisterModelDialogWindows(windows);
}

} // namespace tavix
