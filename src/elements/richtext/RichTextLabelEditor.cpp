/*
 * Builds the modal rich text editor dialog: a toolbar of font, size, colour, style, alignment,
 * clipboard and zoom controls sits above a scroll area holding a framed panel that contains the
 * TRichTextEdit. Toolbar actions write formats into the edit. In the other direction, the edit's
 * cursorChanged signal drives ShowFormatAtCursor, which loads the format under the cursor into the
 * controls. It does so with showingFormat_ raised, so the controls' change signals do not write
 * that format back. The panel stays hidden until the first show, when Activate records its size
 * and zoom as the base that later zoom steps scale the panel from.
 */
#include "RichTextLabelEditor.h"

#include "controls/ColorCombo.h"
#include "controls/DialogButtons.h"
#include "controls/HelpRequest.h"
#include "platform/Numeric.h"
#include "richtext/RichFormat.h"
#include "richtext/RichTextEdit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pennaro {

namespace {

constexpr int kHelpTopic = 40013;
// The sizes offered in the list; because the combo is editable, other sizes can be typed.
const int kSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The inclusive bounds, in points, for a typed size; anything outside them is rejected in the size
// handler.
constexpr int kSmallestPoints = 6;
constexpr int kLargestPoints = 1638;

QToolButton* AddButton(QToolBar* bar, const QString& name, const QString& text, const QString& hint,
                       const std::function<void()>& action, bool checkable = false)
{
    // The button is parented to the bar, so it is destroyed with the bar.
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    // The bar is the connection's context, so the connection ends when the bar goes away; the
    // action is captured by copy.
    QObject::connect(b, &QToolButton::clicked, bar, [action] { action(); });
    bar->addWidget(b);
    return b;
}

} // namespace

TRichTextLabelEditor::TRichTextLabelEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RichTextLabelEditor"));
    setWindowTitle(QStringLiteral("Rich Text Editor"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(601, 343);

    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("WPToolBar1"));
    layout->addWidget(toolbar_);

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    // Left non-resizable so the panel keeps the size that the zoom steps give it, and the area
    // scrolls instead of shrinking the panel.
    scrollBox_->setWidgetResizable(false);
    // Created without a parent; setWidget later hands it to the scroll area, which takes
    // ownership.
    panel_ = new QFrame;
    panel_->setObjectName(QStringLiteral("WPPanel"));
    panel_->setFrameShape(QFrame::Box);
    panel_->setLineWidth(1);
    // Makes the palette's Window colour paint the panel, which EditRichText sets to the element's
    // background.
    panel_->setAutoFillBackground(true);
    QPalette pal = panel_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel_->setPalette(pal);
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    edit_ = new TRichTextEdit(panel_);
    edit_->setObjectName(QStringLiteral("WPRichText1"));
    panelLayout->addWidget(edit_);
    // Stays hidden until Activate, so its size is measured only after the dialog has been laid
    // out.
    panel_->setVisible(false);
    scrollBox_->setWidget(panel_);
    layout->addWidget(scrollBox_, 1);

    BuildToolbar();

    DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.Help, &QPushButton::clicked, this, [] { RequestHelpTopic(kHelpTopic); });
    layout->addLayout(buttons.Row);

    // Every cursor move refreshes the toolbar from the text under the cursor.
    connect(edit_, &TRichTextEdit::cursorChanged, this, &TRichTextLabelEditor::ShowFormatAtCursor);
}

TRichTextLabelEditor::~TRichTextLabelEditor() = default;

void TRichTextLabelEditor::BuildToolbar()
{
    fontName_ = new QFontComboBox(toolbar_);
    fontName_->setObjectName(QStringLiteral("FontNameCombo"));
    fontName_->setToolTip(QStringLiteral("Font"));
    toolbar_->addWidget(fontName_);
    connect(fontName_, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        // Ignores the font change that ShowFormatAtCursor itself causes.
        if (!showingFormat_)
            edit_->SetFontName(f.family());
    });

    fontSize_ = new QComboBox(toolbar_);
    fontSize_->setObjectName(QStringLiteral("FontSizeCombo"));
    fontSize_->setToolTip(QStringLiteral("Font Size"));
    fontSize_->setEditable(true);
    for (int s : kSizes)
        fontSize_->addItem(QString::number(s));
    toolbar_->addWidget(fontSize_);
    // textActivated fires only on a user choice or on Enter, not on setEditText, so this handler
    // needs no guard.
    connect(fontSize_, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const double points = text.toDouble(&ok);
        // Sizes start at 6 points.
        if (!ok || points < kSmallestPoints || points > kLargestPoints) {
            ShowFormatAtCursor();
            return;
        }
        edit_->SetFontHalfPoints(Round(points * 2));
    });

    fontColor_ = new TColorCombo(toolbar_);
    fontColor_->setObjectName(QStringLiteral("FontColorCombo"));
    fontColor_->setToolTip(QStringLiteral("Font Color"));
    toolbar_->addWidget(fontColor_);
    connect(fontColor_, &TColorCombo::colorChanged, this, [this](TColor c) {
        // Ignores the colour set by ShowFormatAtCursor.
        if (!showingFormat_)
            edit_->SetTextColor(ToQColor(c));
    });

    toolbar_->addSeparator();
    AddButton(toolbar_, QStringLiteral("NormalButton"), QStringLiteral("N"), QStringLiteral("Normal"),
              [this] { edit_->SetNormal(); });
    // For checkable buttons, clicked arrives after the toggle, so isChecked already holds the new
    // state.
    bold_ = AddButton(toolbar_, QStringLiteral("BoldButton"), QStringLiteral("B"), QStringLiteral("Bold"),
                      [this] { edit_->SetBold(bold_->isChecked()); }, true);
    italic_ = AddButton(toolbar_, QStringLiteral("ItalicButton"), QStringLiteral("I"), QStringLiteral("Italic"),
                        [this] { edit_->SetItalic(italic_->isChecked()); }, true);
    underline_ = AddButton(toolbar_, QStringLiteral("UnderlineButton"), QStringLiteral("U"),
                           QStringLiteral("Underline"), [this] { edit_->SetUnderline(underline_->isChecked()); },
                           true);
    toolbar_->addSeparator();
    AddButton(toolbar_, QStringLiteral("LeftButton"), QStringLiteral("Left"), QStringLiteral("Align Left"),
              [this] { edit_->SetAlignment(Qt::AlignLeft); });
    AddButton(toolbar_, QStringLiteral("CenterButton"), QStringLiteral("Center"), QStringLiteral("Center"),
              [this] { edit_->SetAlignment(Qt::AlignHCenter); });
    AddButton(toolbar_, QStringLiteral("RightButton"), QStringLiteral("Right"), QStringLiteral("Align Right"),
              [this] { edit_->SetAlignment(Qt::AlignRight); });
    AddButton(toolbar_, QStringLiteral("JustifyButton"), QStringLiteral("Justify"), QStringLiteral("Justify"),
              [this] { edit_->SetAlignment(Qt::AlignJustify); });
    toolbar_->addSeparator();
    AddButton(toolbar_, QStringLiteral("CutButton"), QStringLiteral("Cut"), QStringLiteral("Cut"),
              [this] { edit_->Cut(); });
    AddButton(toolbar_, QStringLiteral("CopyButton"), QStringLiteral("Copy"), QStringLiteral("Copy"),
              [this] { edit_->Copy(); });
    AddButton(toolbar_, QStringLiteral("PasteButton"), QStringLiteral("Paste"), QStringLiteral("Paste"),
              [this] { edit_->Paste(); });
    toolbar_->addSeparator();
    AddButton(toolbar_, QStringLiteral("ZoomPlusButton"), QStringLiteral("+"), QStringLiteral("Zoom In"),
              [this] { ZoomIn(); });
    AddButton(toolbar_, QStringLiteral("ZoomMinusButton"), QStringLiteral("-"), QStringLiteral("Zoom Out"),
              [this] { ZoomOut(); });
}

void TRichTextLabelEditor::ShowFormatAtCursor()
{
    const QTextCharFormat f = edit_->CurrentCharFormat();
    // Raised before any control is set, so none of their handlers write back into the edit.
    showingFormat_ = true;
    const QString face = RichFontName(f);
    // An empty font name leaves the combo on the font it showed before.
    if (!face.isEmpty())
        fontName_->setCurrentFont(QFont(face));
    const int hp = RichHalfPoints(f);
    if (hp > 0)
        fontSize_->setEditText(hp % 2 == 0 ? QString::number(hp / 2) : QString::number(hp / 2.0, 'f', 1));
    // Text with no explicit foreground colour shows as black.
    fontColor_->SetColor(f.hasProperty(QTextFormat::ForegroundBrush) ? FromQColor(f.foreground().color()) : clBlack);
    // Demi-bold and heavier weights count as bold.
    bold_->setChecked(f.fontWeight() >= QFont::DemiBold);
    italic_->setChecked(f.fontItalic());
    underline_->setChecked(f.fontUnderline());
    showingFormat_ = false;
}

void TRichTextLabelEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Lets the dialog finish appearing before activation.
    QCoreApplication::processEvents();
    // Runs only on the first show, so showing the dialog again does not reset the zoom base.
    if (!activated_)
        Activate();
}

void TRichTextLabelEditor::Activate()
{
    activated_ = true;
    panel_->setVisible(true);
    // Lets the now-visible panel receive its laid-out size before it is prepared and measured.
    QCoreApplication::processEvents();
    edit_->PrepareForEditing();
    ShowFormatAtCursor();
    baseWidth_ = panel_->width();
    baseHeight_ = panel_->height();
    // Clamped to at least 1 so that ResizePanelToZoom never divides by zero.
    baseZoom_ = std::max(1, edit_->Zoom());
}

void TRichTextLabelEditor::ResizePanelToZoom()
{
    const int zoom = edit_->Zoom();
    // Scales the base size by zoom over base zoom; for example, a base of 200 by 40 at zoom 100
    // becomes 300 by 60 at zoom 150.
    panel_->resize(Round(static_cast<double>(zoom) * baseWidth_ / baseZoom_),
                   Round(static_cast<double>(zoom) * baseHeight_ / baseZoom_));
}

void TRichTextLabelEditor::ZoomIn()
{
    // At or above kMaxZoom, nothing changes.
    if (edit_->Zoom() >= kMaxZoom)
        return;
    edit_->SetZoom(edit_->Zoom() + kZoomStep);
    ResizePanelToZoom();
}

void TRichTextLabelEditor::ZoomOut()
{
    // At or below kMinZoom, nothing changes.
    if (edit_->Zoom() <= kMinZoom)
        return;
    edit_->SetZoom(edit_->Zoom() - kZoomStep);
    ResizePanelToZoom();
}

} // namespace pennaro
