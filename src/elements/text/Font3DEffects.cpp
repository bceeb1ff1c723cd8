/*
 * A modal dialog that edits the shadow, highlight and font colour of a text label through a
 * private sample label. The constructor builds seven controls in a three-column grid above a
 * framed preview and connects each one to a handler that changes only the sample, then re-lays it
 * out and repaints the preview. On a show that the program asks for, FormActivate copies the
 * target's font and effects into the sample and selects the matching rows and colours. OK copies
 * the sample's values back to the target and accepts. The target must be set before the dialog is
 * shown, as ExecuteFont3DEffects does; without one, neither step touches a label.
 */
#include "Font3DEffects.h"

#include "Glabel.h"
#include "controls/ColorCombo.h"
#include "controls/ContextHelp.h"
#include "controls/DialogButtons.h"
#include "controls/HelpRequest.h"
#include "controls/ModalRun.h"
#include "controls/ShellDialogs.h"
#include "platform/Canvas.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace pennaro {

namespace {

// Fixed client size in pixels, applied by setFixedSize at the end of the constructor, so the grid,
// the preview and the button row must all fit inside it.
constexpr int kClientWidth = 467;
constexpr int kClientHeight = 338;
// Size of the framed preview. The sample's bounds are set to it, so the text is laid out across
// the whole frame.
constexpr int kPreviewWidth = 437;
constexpr int kPreviewHeight = 85;

// Paints the sample label at its top-left corner. The sample has no design
// panel to repaint it, so the dialog calls update() after every change.
class SamplePreview : public QWidget {
public:
    // Holds the sample without owning it: the dialog's sample_ owns it and must outlive this
    // widget.
    SamplePreview(TGPLabel* sample, QWidget* parent) : QWidget(parent), sample_(sample) {}

protected:
    // Wraps the widget's QPainter in a TCanvas for one paint, between Begin and End, and draws the
    // sample at the preview's origin.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TCanvas canvas;
        canvas.Begin(&painter);
        sample_->PaintTo(canvas, 0, 0);
        canvas.End();
    }

private:
    TGPLabel* sample_;
};

// Rows "0" to "10" (kMaxListedDepth + 1 items), so a row's index equals the depth it names.
// DepthRow and the depth handlers rely on this.
QStringList DepthItems()
{
    QStringList items;
    for (int depth = 0; depth <= TGFont3DEffects::kMaxListedDepth; ++depth)
        items << QString::number(depth);
    return items;
}

// The list's row for a depth; a depth the list does not offer (a design file
// may hold any number) selects no row.
int DepthRow(int depth)
{
    // Depth 3 gives row 3. Depth 12 or -1 gives -1, which leaves the combo with no current item.
    return depth >= 0 && depth <= TGFont3DEffects::kMaxListedDepth ? depth : -1;
}

// A caption above the control, in the grid's column; row counts caption and
// control pairs.
void Place(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control)
{
    // The caption is a child of the control's parent, and as the control's buddy its shortcut
    // focuses the control. Row 2, column 1, for example, puts the caption in grid row 4 and the
    // control in grid row 5.
    auto* label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    grid->addWidget(label, 2 * row, column);
    grid->addWidget(control, 2 * row + 1, column);
}

// A fixed-choice list that shows all of its items without scrolling and passes the help text to
// AddWhatsThis.
QComboBox* MakeList(QWidget* parent, const QString& name, const QStringList& items, const QString& help)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    list->addItems(items);
    list->setMaxVisibleItems(static_cast<int>(items.size()));
    AddWhatsThis(list, help);
    return list;
}

TColorCombo* MakeColorList(QWidget* parent, const QString& name, const QString& help)
{
    auto* combo = new TColorCombo(parent);
    combo->setObjectName(name);
    AddWhatsThis(combo, help);
    return combo;
}

} // namespace

TGFont3DEffects::TGFont3DEffects(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Font3DEffects"));
    setWindowTitle(QStringLiteral("Text 3D Effects"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // The handler below casts the row straight to TShadowDirection, and FormActivate selects the
    // row from the target's direction, so these rows must follow the enum's ordinals, with None as
    // row 0.
    ShadowDirection = MakeList(
        this, QStringLiteral("ShadowDirection"),
        {QStringLiteral("None"), QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Lower Right"),
         QStringLiteral("Lower Left"), QStringLiteral("Down")},
        QStringLiteral("The side on which the shadow copy of the text shows. None: no shadow."));
    ShadowColorCombo = MakeColorList(this, QStringLiteral("ShadowColorCombo"),
                                     QStringLiteral("The colour of the shadow copy of the text."));
    ShadowDepth = MakeList(this, QStringLiteral("ShadowDepth"), DepthItems(),
                           QStringLiteral("How many pixels the shadow copy lies away from the text. 0: no shadow."));
    // Same rule as the shadow list: rows follow THighlightDirection's ordinals.
    HighlightDirection = MakeList(
        this, QStringLiteral("HighlightDirection"),
        {QStringLiteral("None"), QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Upper Right"),
         QStringLiteral("Upper Left"), QStringLiteral("Up")},
        QStringLiteral("The side on which the highlight copy of the text shows. None: no highlight."));
    HighLightColorCombo = MakeColorList(this, QStringLiteral("HighLightColorCombo"),
                                        QStringLiteral("The colour of the highlight copy of the text."));
    HighLightDepth =
        MakeList(this, QStringLiteral("HighLightDepth"), DepthItems(),
                 QStringLiteral("How many pixels the highlight copy lies away from the text. 0: no highlight."));
    FontColorCombo = MakeColorList(this, QStringLiteral("FontColorCombo"), QStringLiteral("The colour of the text."));

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel4->setLineWidth(1);
    Panel4->setFixedSize(kPreviewWidth, kPreviewHeight);

    // The sample has no owner component. It starts with fixed defaults, which FormActivate
    // replaces with the target's font and effects once a target is set.
    sample_ = std::make_unique<TGPLabel>(nullptr);
    sample_->SetCaption(QStringLiteral("Text"));
    sample_->Font()->SetName(QStringLiteral("Arial"));
    sample_->Font()->SetHeight(-13);
    sample_->Font()->SetColor(clBlack);
    sample_->SetTransparent(true);
    sample_->SetBackColor(clWhite);
    sample_->SetBounds(0, 0, Panel4->width(), Panel4->height());

    preview_ = new SamplePreview(sample_.get(), Panel4);
    preview_->setObjectName(QStringLiteral("SamplePreview"));
    // The inner rectangle excludes the frame's one-pixel line, so painting never covers the frame.
    preview_->setGeometry(Panel4->contentsRect());
    preview_->setWhatsThis(QStringLiteral("Shows how the text looks with the effects chosen."));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 12, 15, 12);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(13);
    // Three equal columns: shadow, highlight and font colour.
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    Place(grid, 0, 0, QStringLiteral("Shadow Direction"), ShadowDirection);
    Place(grid, 1, 0, QStringLiteral("Shadow Color"), ShadowColorCombo);
    Place(grid, 2, 0, QStringLiteral("Shadow Depth"), ShadowDepth);
    Place(grid, 0, 1, QStringLiteral("Highlight Direction"), HighlightDirection);
    Place(grid, 1, 1, QStringLiteral("Highlight Color"), HighLightColorCombo);
    Place(grid, 2, 1, QStringLiteral("Highlight Depth"), HighLightDepth);
    Place(grid, 0, 2, QStringLiteral("Font Color"), FontColorCombo);
    layout->addLayout(grid);
    layout->addSpacing(10);
    layout->addWidget(Panel4);
    layout->addStretch(1);

    // OK runs OkButtonClick, which writes back before accepting. Cancel rejects without touching
    // the target.
    const DialogButtons buttons = MakeDialogButtons(this);
    buttons.Ok->setWhatsThis(QStringLiteral("Gives the text the effects shown in the sample."));
    layout->addLayout(buttons.Row);
    connect(buttons.Ok, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.Help, &QPushButton::clicked, this, [] { RequestHelpTopic(kHelpContext); });

    // Every change goes to the sample only; the label gets them on OK. A list
    // left without a selection (a depth it does not offer) changes nothing.
    connect(ShadowDirection, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row < 0)
            return;
        sample_->SetDirectionShadow(static_cast<TShadowDirection>(row));
        SampleChanged();
    });
    connect(ShadowDepth, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row < 0)
            return;
        // The row is the depth itself, because DepthItems lists 0 to kMaxListedDepth in order.
        sample_->SetDepthShadow(row);
        SampleChanged();
    });
    connect(HighlightDirection, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row < 0)
            return;
        sample_->SetDirectionHighlight(static_cast<THighlightDirection>(row));
        SampleChanged();
    });
    connect(HighLightDepth, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row < 0)
            return;
        sample_->SetDepthHighlight(row);
        SampleChanged();
    });
    // Colour combos have no empty selection, so their values go to the sample unconditionally.
    connect(ShadowColorCombo, &TColorCombo::colorChanged, this, [this](TColor color) {
        sample_->SetcolorShadow(color);
        SampleChanged();
    });
    connect(HighLightColorCombo, &TColorCombo::colorChanged, this, [this](TColor color) {
        sample_->SetcolorHighlight(color);
        SampleChanged();
    });
    connect(FontColorCombo, &TColorCombo::colorChanged, this, [this](TColor color) {
        sample_->Font()->SetColor(color);
        SampleChanged();
    });

    setFixedSize(kClientWidth, kClientHeight);
    CenterForm(this);
}

TGFont3DEffects::~TGFont3DEffects()
{
    // The preview paints the sample: it goes first.
    delete preview_;
}

void TGFont3DEffects::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window system's own show events (a restore from the task bar)
    // must not throw away what the user has chosen so far.
    if (!event->spontaneous())
        FormActivate();
}

// The sample is filled first and the controls second. Selecting a row fires its handler, which
// writes the same value back into the sample. A depth that the list does not offer maps to row -1,
// the handler returns early, and the sample keeps the target's depth.
void TGFont3DEffects::FormActivate()
{
    if (targetLabel_ == nullptr)
        return;
    const TGBaseLabel& target = *targetLabel_;
    // ApplyFont marks the sample's layout dirty, so the Layout call below always re-fits it.
    sample_->ApplyFont(*target.Font());
    sample_->SetDepthHighlight(target.DepthHighlight());
    sample_->SetDepthShadow(target.DepthShadow());
    sample_->SetDirectionHighlight(target.DirectionHighlight());
    sample_->SetDirectionShadow(target.DirectionShadow());
    sample_->SetcolorHighlight(target.colorHighlight());
    sample_->SetcolorShadow(target.colorShadow());
    // The full preview area; the label's fitting then sets the height the
    // font needs.
    sample_->SetBounds(0, 0, Panel4->width(), Panel4->height());
    sample_->Layout();

    HighLightColorCombo->SetColor(target.colorHighlight());
    ShadowColorCombo->SetColor(target.colorShadow());
    FontColorCombo->SetColor(target.Font()->Color());
    ShadowDirection->setCurrentIndex(target.DirectionShadow());
    ShadowDepth->setCurrentIndex(DepthRow(target.DepthShadow()));
    HighlightDirection->setCurrentIndex(target.DirectionHighlight());
    HighLightDepth->setCurrentIndex(DepthRow(target.DepthHighlight()));
    preview_->update();
}

// The font is assigned directly rather than through a setter, so SetLayoutDirty is needed for the
// next paint to re-measure. Telling the design that it changed is left to the caller, as
// ShowFont3DEffects does after OK.
void TGFont3DEffects::OkButtonClick()
{
    if (targetLabel_ != nullptr) {
        // The sample holds the target's values wherever a list was left
        // without a selection, so those come back unchanged.
        TGBaseLabel& target = *targetLabel_;
        target.Font()->Assign(*sample_->Font());
        target.SetLayoutDirty();
        target.SetDepthHighlight(sample_->DepthHighlight());
        target.SetDepthShadow(sample_->DepthShadow());
        target.SetDirectionHighlight(sample_->DirectionHighlight());
        target.SetDirectionShadow(sample_->DirectionShadow());
        target.SetcolorHighlight(sample_->colorHighlight());
        target.SetcolorShadow(sample_->colorShadow());
        target.Invalidate();
    }
    accept();
}

// Layout only re-measures when a setter marked the layout dirty. The depth and direction setters
// do; the shadow and highlight colour setters only repaint. The preview is repainted either way.
void TGFont3DEffects::SampleChanged()
{
    sample_->Layout();
    preview_->update();
}

// The dialog lives on the stack for one modal run, so the label must outlive the call. Accepted
// means OK has already written the effects back.
bool ExecuteFont3DEffects(TGBaseLabel& label)
{
    TGFont3DEffects dialog;
    dialog.SetTargetLabel(&label);
    return ExecModal(dialog) == QDialog::Accepted;
}

} // namespace pennaro
