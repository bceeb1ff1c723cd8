/*
 * Builds the circle text dialog around a preview element that it owns, placed on a PreviewSurface
 * inside a scroll area. Each control writes straight into the preview through its signal, so the
 * preview redraws as the user edits. showEvent loads the controls from the preview every time the
 * dialog opens, after the caller has copied an element in. Font size and zoom have no control of
 * their own: buttons step the preview's font size and scale, and labels show the results. OK
 * accepts only when the caption is not empty, and the preview keeps every edit whichever button
 * closes the dialog.
 */
#include "CircleTextProperties.h"

#include "Gcircletext.h"
#include "controls/ColorButton.h"
#include "controls/ContextHelp.h"
#include "controls/DialogButtons.h"
#include "controls/HelpRequest.h"
#include "controls/ShellDialogs.h"
#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace pennaro {

namespace {

// The arrow buttons step the font size by kRapidStep only while it is below kMaxRapidPoints or
// above kMinRapidPoints; the limit is tested before the step, so 148 goes up to 153 and 12 goes
// down to 7.
constexpr int kMaxRapidPoints = 150;
constexpr int kMinRapidPoints = 10;
constexpr int kRapidStep = 5;

// The surface the preview element sits on: it follows the element's size
// and repaints whenever the element asks for it.
class PreviewSurface : public QWidget, public TControlContainer {
public:
    explicit PreviewSurface(QWidget* parent) : QWidget(parent) {}

    int ClientWidth() const override { return width(); }
    int ClientHeight() const override { return height(); }
    // A repaint request also refits the surface, because the element's size may have changed with
    // it; the whole surface is repainted, not only the given rectangle.
    void InvalidateRect(const QRect&) override
    {
        FitToElements();
        update();
    }

protected:
    // A newly inserted element sizes the surface at once, before its first repaint request.
    void ControlInserted(TControl*) override { FitToElements(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Each visible graphic element is painted at its own position through a fresh canvas on
        // the shared painter; other controls are skipped.
        for (TControl* c : Controls()) {
            auto* element = dynamic_cast<TGGraphicControl*>(c);
            if (element == nullptr || !element->Visible())
                continue;
            TCanvas canvas;
            canvas.Begin(&painter);
            element->PaintTo(canvas, element->Left(), element->Top());
            canvas.End();
        }
    }

private:
    void FitToElements()
    {
        // The surface is at least 1 by 1 and reaches the right and bottom edges of the farthest
        // element; it is resized only when that size differs, so repeated requests do not resize
        // it again.
        QSize size(1, 1);
        for (const TControl* c : Controls())
            size = size.expandedTo(QSize(c->Left() + c->Width(), c->Top() + c->Height()));
        if (size != QWidget::size())
            resize(size);
    }
};

QSlider* MakeQuarterSlider(QWidget* parent, const QString& name)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    // Positions 1 to 4 are the four quarters; the handlers store position - 1 and the labels show
    // position times 90.
    slider->setRange(1, 4);
    slider->setPageStep(1);
    slider->setSingleStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    return slider;
}

QString DegreesText(int position)
{
    // Position 3 reads "270 degrees".
    return QStringLiteral("%1 degrees").arg(position * 90);
}

} // namespace

// The preview has no owner component; the dialog's unique pointer owns it, and SetParent places it
// on the preview surface.
TCircleTextProperties::TCircleTextProperties(QWidget* parent)
    : QDialog(parent), preview_(std::make_unique<TGPCircleText>(nullptr))
{
    setObjectName(QStringLiteral("CircleTextProperties"));
    setWindowTitle(QStringLiteral("CircleText Properties"));

    auto* textLabel = new QLabel(QStringLiteral("Text"), this);
    CaptionText = new QLineEdit(this);
    CaptionText->setObjectName(QStringLiteral("CaptionText"));
    // The edit's own limit would cut a longer caption from a design short
    // as soon as the dialog shows it, and OK would keep the cut.
    CaptionText->setMaxLength(std::numeric_limits<int>::max());
    textLabel->setBuddy(CaptionText);
    AddWhatsThis(CaptionText, QStringLiteral("The text laid along the circle; the preview follows as you type."));

    Panel1 = new QScrollArea(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(298, 334);
    // With the widget not resizable, the surface keeps the element's size and the area scrolls
    // when the element is larger than 298 by 334; the white viewport continues the surface's white
    // background when the element is smaller.
    Panel1->setWidgetResizable(false);
    QPalette white = Panel1->viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->viewport()->setPalette(white);
    Panel1->viewport()->setAutoFillBackground(true);
    auto* surface = new PreviewSurface(Panel1);
    surface->setObjectName(QStringLiteral("PreviewSurface"));
    Panel1->setWidget(surface);
    preview_->SetParent(surface);
    AddWhatsThis(Panel1, QStringLiteral("How the element looks with the settings of this dialog."));

    auto* degreesTitle = new QLabel(QStringLiteral("Degrees"), this);
    DegreesBar = MakeQuarterSlider(this, QStringLiteral("DegreesBar"));
    DegreesLabel = new QLabel(this);
    DegreesLabel->setObjectName(QStringLiteral("DegreesLabel"));
    degreesTitle->setBuddy(DegreesBar);
    AddWhatsThis(DegreesBar, QStringLiteral("How much of the circle the text covers: a quarter, half, three "
                                            "quarters or all of it."));

    auto* startTitle = new QLabel(QStringLiteral("Starting Angle"), this);
    StartingAngleBar = MakeQuarterSlider(this, QStringLiteral("StartingAngleBar"));
    StartingAngleLabel = new QLabel(this);
    StartingAngleLabel->setObjectName(QStringLiteral("StartingAngleLabel"));
    startTitle->setBuddy(StartingAngleBar);
    AddWhatsThis(StartingAngleBar, QStringLiteral("Where the text begins: 90 degrees at the top of the circle, "
                                                  "180 at the left, 270 at the bottom, 360 at the right."));

    cbDrawLettersAngled = new QCheckBox(QStringLiteral("Angled Characters"), this);
    cbDrawLettersAngled->setObjectName(QStringLiteral("cbDrawLettersAngled"));
    AddWhatsThis(cbDrawLettersAngled,
                 QStringLiteral("Turns each character along the circle; otherwise every character stands upright."));
    cbMirrored = new QCheckBox(QStringLiteral("Mirrored"), this);
    cbMirrored->setObjectName(QStringLiteral("cbMirrored"));
    AddWhatsThis(cbMirrored, QStringLiteral("Turns the text upside down and reverses it, so that it reads along "
                                            "the inside of the circle. Needs angled characters."));

    auto* colorTitle = new QLabel(QStringLiteral("Font Color"), this);
    FontColorButton = new TColorButton(this);
    FontColorButton->setObjectName(QStringLiteral("FontColorButton"));
    colorTitle->setBuddy(FontColorButton);
    AddWhatsThis(FontColorButton, QStringLiteral("The colour of the text."));

    Fontbutton = new QPushButton(QStringLiteral("Select Font"), this);
    Fontbutton->setObjectName(QStringLiteral("Fontbutton"));
    AddWhatsThis(Fontbutton, QStringLiteral("Chooses the typeface, size and style of the text."));

    auto* sizeTitle = new QLabel(QStringLiteral("Font Size"), this);
    auto* rapid = new QWidget(this);
    rapid->setObjectName(QStringLiteral("RapidChangeFontSize"));
    auto* rapidLayout = new QVBoxLayout(rapid);
    rapidLayout->setContentsMargins(0, 0, 0, 0);
    rapidLayout->setSpacing(0);
    FontSizeUp = new QToolButton(rapid);
    FontSizeUp->setObjectName(QStringLiteral("RapidChangeFontSizeUp"));
    FontSizeUp->setArrowType(Qt::UpArrow);
    FontSizeDown = new QToolButton(rapid);
    FontSizeDown->setObjectName(QStringLiteral("RapidChangeFontSizeDown"));
    FontSizeDown->setArrowType(Qt::DownArrow);
    rapidLayout->addWidget(FontSizeUp);
    rapidLayout->addWidget(FontSizeDown);
    AddWhatsThis(rapid, QStringLiteral("Makes the text 5 points larger or smaller (from 10 up to 150 points)."));
    FontSizeLabel = new QLabel(this);
    FontSizeLabel->setObjectName(QStringLiteral("FontSizeLabel"));
    // Room for the largest size the font dialog offers.
    FontSizeLabel->setMinimumWidth(FontSizeLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000")));

    auto* zoomTitle = new QLabel(QStringLiteral("Preview Zoom"), this);
    ZoomOut = new QPushButton(QStringLiteral("-"), this);
    ZoomOut->setObjectName(QStringLiteral("ZoomOutButton"));
    ZoomOut->setFixedWidth(28);
    // Without auto-default, a focused zoom or font button never becomes the default button that
    // Enter presses.
    ZoomOut->setAutoDefault(false);
    ZoomIn = new QPushButton(QStringLiteral("+"), this);
    ZoomIn->setObjectName(QStringLiteral("ZoomInButton"));
    ZoomIn->setFixedWidth(28);
    ZoomIn->setAutoDefault(false);
    ZoomLabel = new QLabel(QStringLiteral("100%"), this);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    ZoomLabel->setAlignment(Qt::AlignCenter);
    ZoomLabel->setMinimumWidth(40);
    AddWhatsThis(ZoomIn, QStringLiteral("Enlarges the preview, up to 100%."));
    AddWhatsThis(ZoomOut, QStringLiteral("Shrinks the preview, down to 50%."));
    Fontbutton->setAutoDefault(false);

    // Layout: text on top, preview on the left, settings on the right.
    auto* settings = new QGridLayout;
    int row = 0;
    settings->addWidget(degreesTitle, row++, 0, 1, 2);
    settings->addWidget(DegreesBar, row, 0);
    settings->addWidget(DegreesLabel, row++, 1);
    settings->addWidget(startTitle, row++, 0, 1, 2);
    settings->addWidget(StartingAngleBar, row, 0);
    settings->addWidget(StartingAngleLabel, row++, 1);
    settings->addWidget(cbDrawLettersAngled, row++, 0, 1, 2);
    settings->addWidget(cbMirrored, row++, 0, 1, 2);
    settings->addWidget(colorTitle, row, 0);
    settings->addWidget(FontColorButton, row++, 1, Qt::AlignLeft);
    settings->addWidget(Fontbutton, row++, 0, 1, 2, Qt::AlignLeft);
    settings->addWidget(sizeTitle, row, 0);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(rapid);
    sizeRow->addWidget(FontSizeLabel);
    sizeRow->addStretch();
    settings->addLayout(sizeRow, row++, 1);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(ZoomOut);
    zoomRow->addWidget(ZoomLabel);
    zoomRow->addWidget(ZoomIn);
    zoomRow->addStretch();
    settings->addWidget(zoomTitle, row, 0);
    settings->addLayout(zoomRow, row++, 1);
    // The stretch below the last row keeps the settings packed at the top.
    settings->setRowStretch(row, 1);

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(textLabel);
    textRow->addWidget(CaptionText, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Panel1, 0, Qt::AlignTop);
    middle->addLayout(settings, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addLayout(middle, 1);
    DialogButtons buttons = MakeDialogButtons(this);
    layout->addLayout(buttons.Row);

    // The preview follows every keystroke, so it also shows an empty caption, which OK then
    // refuses.
    connect(CaptionText, &QLineEdit::textChanged, this, [this](const QString& text) { preview_->SetCaption(text); });
    connect(DegreesBar, &QSlider::valueChanged, this, [this](int position) {
        // Slider positions 1 to 4 become TDegrees 0 to 3; the label reads the slider, not the
        // preview.
        preview_->SetDegrees(static_cast<TDegrees>(position - 1));
        ShowDegrees();
    });
    connect(StartingAngleBar, &QSlider::valueChanged, this, [this](int position) {
        preview_->SetStartingVector(static_cast<TDegrees>(position - 1));
        ShowStartingAngle();
    });
    connect(cbDrawLettersAngled, &QCheckBox::toggled, this, [this](bool on) { preview_->SetDrawLettersAngled(on); });
    connect(cbMirrored, &QCheckBox::toggled, this, [this](bool on) { preview_->SetMirror(on); });
    connect(FontColorButton, &TColorButton::colorChanged, this,
            [this](TColor color) { preview_->Font()->SetColor(color); });
    connect(Fontbutton, &QPushButton::clicked, this, [this] { ChooseFont(); });
    connect(FontSizeUp, &QToolButton::clicked, this, [this] {
        if (preview_->Font()->Size() < kMaxRapidPoints)
            ChangeFontSize(kRapidStep);
    });
    connect(FontSizeDown, &QToolButton::clicked, this, [this] {
        if (preview_->Font()->Size() > kMinRapidPoints)
            ChangeFontSize(-kRapidStep);
    });
    connect(ZoomIn, &QPushButton::clicked, this, [this] {
        // Zoom moves in tenths between 0.5 and 1.0: from 0.7, In gives 0.8 and Out gives 0.6; at
        // 1.0 In does nothing, and at 0.5 Out does nothing.
        const float zoom = preview_->Scale();
        if (zoom < 1.0f)
            ZoomTo(static_cast<float>(zoom + 0.1));
    });
    connect(ZoomOut, &QPushButton::clicked, this, [this] {
        const float zoom = preview_->Scale();
        if (zoom > 0.5f)
            ZoomTo(static_cast<float>(zoom - 0.1));
    });
    connect(buttons.Ok, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help asks for the topic kHelpContext.
    connect(buttons.Help, &QPushButton::clicked, this, [] { RequestHelpTopic(kHelpContext); });

    setFixedSize(582, 423);
    CenterForm(this);
}

// Defined here, where the preview's type is complete, as the unique pointer needs. Members are
// destroyed before the QWidget base deletes its child widgets, so the preview goes while its
// surface still exists.
TCircleTextProperties::~TCircleTextProperties() = default;

void TCircleTextProperties::showEvent(QShowEvent* event)
{
    // The controls are filled on every show, so a dialog that is shown again displays the values
    // the preview holds at that time.
    QDialog::showEvent(event);
    FillFromPreview();
}

void TCircleTextProperties::FillFromPreview()
{
    // Each control writes its value back to the preview as it is set; the
    // values are the preview's own, so nothing changes.
    const TDegrees degrees = preview_->Degrees();
    // Every value is read before the first control is set, so each control gets what the preview
    // held on entry, even if a write-back changes another value.
    const TDegrees start = preview_->StartingVector();
    const bool angled = preview_->DrawLettersAngled();
    const bool mirrored = preview_->Mirror();
    const TColor color = preview_->Font()->Color();
    const QString caption = preview_->Caption();
    DegreesBar->setValue(static_cast<int>(degrees) + 1);
    StartingAngleBar->setValue(static_cast<int>(start) + 1);
    cbDrawLettersAngled->setChecked(angled);
    cbMirrored->setChecked(mirrored);
    FontColorButton->SetColor(color);
    CaptionText->setText(caption);
    // A slider already at its value emits no valueChanged, so the labels are set here instead of
    // being left to the handlers.
    ShowDegrees();
    ShowStartingAngle();
    ShowZoom();
    ShowFontSize();
}

void TCircleTextProperties::ShowFontSize()
{
    // Shows the preview font's size, whichever way it changed: through the arrows or through the
    // font dialog.
    FontSizeLabel->setText(QString::number(preview_->Font()->Size()));
}

void TCircleTextProperties::ShowDegrees()
{
    DegreesLabel->setText(DegreesText(DegreesBar->value()));
}

void TCircleTextProperties::ShowStartingAngle()
{
    StartingAngleLabel->setText(DegreesText(StartingAngleBar->value()));
}

void TCircleTextProperties::ShowZoom()
{
    // A scale of 0.7 shows as "70%".
    ZoomLabel->setText(QStringLiteral("%1%").arg(Round(static_cast<long double>(preview_->Scale()) * 100)));
}

void TCircleTextProperties::ZoomTo(float zoom)
{
    // The size is recorded once, before the first change of scale, and kept for every later return
    // to 1.0.
    if (!fullSize_.isValid())
        fullSize_ = QSize(preview_->Width(), preview_->Height());
    preview_->SetScale(zoom);
    // Only a return to exactly 1.0 restores the recorded size; any other scale leaves the bounds
    // as SetScale left them.
    if (zoom == 1.0f)
        preview_->SetBounds(preview_->Left(), preview_->Top(), fullSize_.width(), fullSize_.height());
    ShowZoom();
}

void TCircleTextProperties::ResetPreviewZoom()
{
    // If the zoom was never used, no size was recorded and the bounds stay as they are; only the
    // scale is set.
    if (fullSize_.isValid())
        ZoomTo(1.0f);
    else
        preview_->SetScale(1.0f);
}

void TCircleTextProperties::ChangeFontSize(int points)
{
    // No bounds are tested here; the arrow handlers test them before calling.
    preview_->Font()->SetSize(preview_->Font()->Size() + points);
    ShowFontSize();
}

void TCircleTextProperties::ChooseFont()
{
    // The font dialog edits a copy, so cancelling it leaves the preview's font as it was; on OK,
    // the colour button and the size label follow the chosen font.
    TFont chosen;
    chosen.Assign(*preview_->Font());
    if (ExecuteFontDialog(chosen)) {
        preview_->Font()->Assign(chosen);
        FontColorButton->SetColor(chosen.Color());
        ShowFontSize();
    }
}

void TCircleTextProperties::OkClicked()
{
    // An empty caption keeps the dialog open with the focus on the text; nothing else is checked.
    if (CaptionText->text().isEmpty()) {
        ShowInformation(QStringLiteral("Please enter some text"));
        CaptionText->setFocus();
        return;
    }
    accept();
}

} // namespace pennaro
