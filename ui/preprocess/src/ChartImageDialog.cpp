/*
 * Draws a chart as a PNG, BMP, PDF or SVG picture and writes it to disk. OkClick checks the typed
 * size, asks for a file name and hands both to ExportChartPicture, which picks the format from the
 * name, dresses the chart for export, and lets Draw fill a memory buffer. The file is written
 * after drawing has succeeded, so a failed drawing leaves an existing file as it was. The chart on
 * screen is itself changed for the drawing, so its look is put back before it is redrawn.
 */
#include "tavix/ui/preprocess/ChartImageDialog.h"

#include "DialogParts.h"

#include "tavix/core/Folders.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QBuffer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPdfWriter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>

namespace tavix {

namespace {

// The title hidden and the foot shown while it lives.
class TExportLook {
public:
    // Remembers whether the title was visible, so that a title hidden before the export stays
    // hidden after it. The foot goes into a new last row: with two rows, 0 and 1, rowCount() is 2
    // and the foot lands in row 2. An empty subtitle adds no row.
    explicit TExportLook(TBaseChart& chart) : Chart_(chart) {
        if (QCPTextElement* title = chart.TitleElement()) {
            TitleShown_ = title->visible();
            title->setVisible(false);
        }
        if (!chart.SubTitleText().isEmpty() && chart.plotLayout()) {
            const int row = chart.plotLayout()->rowCount();
            Foot_ = new QCPTextElement(&chart, chart.SubTitleText());
            Foot_->setObjectName(QStringLiteral("ChartFoot"));
            chart.plotLayout()->insertRow(row);
            chart.plotLayout()->addElement(row, 0, Foot_);
        }
    }
    // Undoes the constructor in reverse. remove() also deletes the foot, and simplify() drops the
    // row it leaves empty; without that, each export would add another empty row to the layout.
    ~TExportLook() {
        if (Foot_) {
            Chart_.plotLayout()->remove(Foot_);
            Chart_.plotLayout()->simplify();
        }
        if (QCPTextElement* title = Chart_.TitleElement()) {
            title->setVisible(TitleShown_);
        }
    }
    TExportLook(const TExportLook&) = delete;
    TExportLook& operator=(const TExportLook&) = delete;

private:
    TBaseChart& Chart_;
    QCPTextElement* Foot_ = nullptr;
    bool TitleShown_ = true;
};

// Renders the chart at the requested size, whatever size its widget has on screen. False means
// that a painter could not start or finish, or that the image could not be encoded.
bool Draw(TBaseChart& chart, TPictureFormat format, TPictureSize size, QBuffer& out) {
    const int w = size.Width, h = size.Height;
    switch (format) {
    case TPictureFormat::Png:
    case TPictureFormat::Bmp: {
        // A bitmap on a white background (Qt's BMP writer keeps no alpha).
        QImage image(w, h,
                     format == TPictureFormat::Bmp ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        image.fill(Qt::white);
        QCPPainter painter(&image);
        chart.toPainter(&painter, w, h);
        // The painter must let go of the image before the image is encoded.
        painter.end();
        return image.save(&out, format == TPictureFormat::Bmp ? "BMP" : "PNG");
    }
    case TPictureFormat::Pdf: {
        QPdfWriter pdf(&out);
        pdf.setResolution(72); // one pixel a point
        // At 72 dots an inch a 640 by 480 picture gives a page of 640 by 480 points. ExactMatch
        // keeps Qt from replacing this size with a standard paper size close to it.
        pdf.setPageSize(
            QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch));
        // Without margins the paint area is the whole page, so a chart drawn w by h fills it.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QCPPainter painter;
        if (!painter.begin(&pdf)) {
            return false;
        }
        chart.toPainter(&painter, w, h);
        return painter.end();
    }
    case TPictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(QSize(w, h));
        // The view box equals the size, so one drawing unit is one pixel.
        svg.setViewBox(QRect(0, 0, w, h));
        svg.setTitle(chart.TitleText());
        QCPPainter painter;
        if (!painter.begin(&svg)) {
            return false;
        }
        chart.toPainter(&painter, w, h);
        return painter.end();
    }
    }
    return false;
}

} // namespace

bool ExportChartPicture(TBaseChart& chart, const std::filesystem::path& file, TPictureSize size,
                        std::string* error) {
    const auto format = PictureFormatOf(file);
    if (!format) {
        // Nothing is written under a name whose content would be another format.
        if (error) {
            *error = GetMessageText("message4860", ActiveLanguage());
        }
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        // The block ends the export look before the replot below; otherwise the screen would show
        // the foot and no title.
        TExportLook look(chart);
        drawn = Draw(chart, *format, size, buffer);
    }
    chart.replot();
    buffer.close();
    // A drawing that reported success but produced no bytes counts as failed too, so no empty file
    // is written.
    if (!drawn || bytes.isEmpty()) {
        if (error) {
            *error = "the picture could not be drawn";
        }
        return false;
    }
    // A failed write comes back as false with the exception's text. The caller may pass a null
    // error when it does not want the reason.
    try {
        WriteFileAtomic(file,
                        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        return true;
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
        return false;
    }
}

TInPutImageWHFrm::TInPutImageWHFrm(TBaseChart* chart, QWidget* parent)
    : TLanguageFrm(parent), Chart_(chart) {
    setObjectName(QStringLiteral("InPutImageWHFrm"));
    setWindowTitle(QStringLiteral("导出图像宽度和高度"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("调整导出比例"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* form = new QFormLayout(group);
    // Builds one row of edit, unit and caption. The object names follow from the first argument:
    // "WidthEdit" gives its caption the name "WidthEditLabel".
    const auto addEdit = [&](const char* name, const char* label, const char* unitName,
                             const char* value) {
        auto* edit = new QLineEdit(QString::fromLatin1(value), group);
        edit->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        auto* unit = new QLabel(QStringLiteral("像素"), group);
        unit->setObjectName(QString::fromLatin1(unitName));
        row->addWidget(unit);
        auto* caption = new QLabel(QString::fromUtf8(label), group);
        caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
        form->addRow(caption, row);
        return edit;
    };
    WidthEdit_ = addEdit("WidthEdit", "宽度：", "WidthUnit", "640");
    HeightEdit_ = addEdit("HeightEdit", "高度：", "HeightUnit", "480");
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    Ok_ = AddButton(buttons, this, "OkBtn", "确定");
    QPushButton* cancel = AddButton(buttons, this, "CancelBtn", "取消");
    connect(AddButton(buttons, this, "Button3", "帮助"), &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "5.数据预处理.html#picture-size"); });
    layout->addLayout(buttons);
    connect(Ok_, &QPushButton::clicked, this, &TInPutImageWHFrm::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks the size, then the chart, then the file name, and exports last. Each early return leaves
// the dialog open with its values; accept() is reached after a written file.
void TInPutImageWHFrm::OkClick() {
    const std::string language = ActiveLanguage();
    const auto say = [&](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", language), language, "MB_OK");
    };
    bool wOk = false, hOk = false;
    const double w = WidthEdit_->text().trimmed().toDouble(&wOk);
    const double h = HeightEdit_->text().trimmed().toDouble(&hOk);
    // Both texts must be numbers as a whole: " 640 " passes after trimming, "640px" does not.
    // PictureSizeOf may still refuse the numbers, which ends in the same message.
    const auto size = wOk && hOk ? PictureSizeOf(w, h) : std::nullopt;
    if (!size) {
        say(GetMessageText("message4342", language));
        return;
    }
    // The chart is null when the dialog was opened without a current chart.
    if (!Chart_) {
        return;
    }
    const QString title = Chart_->TitleText();
    const auto file = AskSaveFile(
        this, ToQString(PictureSaveTitle(ToUtf8(title), language)),
        QStringLiteral("PNG (*.png);;BMP (*.bmp);;PDF (*.pdf);;SVG (*.svg)"), QStringLiteral("png"),
        GetDesktopFolder() / PictureFileNameFromTitle(ToUtf8(title)));
    if (!file) {
        return; // the dialog stays for another try
    }
    if (!PictureFormatOf(*file)) {
        // An ".emf" (or any other) name: the formats offered are named, and the
        // dialog stays for another name.
        say(GetMessageText("message4860", language) + "\n" + file->string());
        return;
    }
    std::string reason;
    if (!ExportChartPicture(*Chart_, *file, *size, &reason)) {
        say(GetMessageText("message4343", language) + file->string() + "\n" + reason);
        return;
    }
    accept();
}

} // namespace tavix
