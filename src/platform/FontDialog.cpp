/*
 * A dialog that picks a face, styles and point size for a TFont. The face list holds the design
 * faces first, each with the family it is drawn in, then the installed families with maker
 * suffixes removed and duplicates dropped; storedRow_ marks the row of the font's own face.
 * ChosenFont merges the controls into a copy of the starting font and changes the name and size
 * only when the user changed them. ShowSample runs on every change and draws a preview from that
 * same result.
 */
#include "FontDialog.h"

#include "FontFaces.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace pennaro {

namespace {

constexpr int kFaceRole = Qt::UserRole;
// Strips a trailing bracketed maker, so "C059 [urw]" becomes "C059".
const QRegularExpression kFoundrySuffix(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
// Upper bound of the size box, in points.
constexpr int kLargestSize = 999;
// The sample shows the face, not the size: very large fonts are shown
// smaller.
constexpr int kLargestSampleHeight = 40;

// The first family that ResolveFace gives for the face, or an empty string if it gives none.
QString DrawnIn(const QString& face)
{
    const TFontFace resolved = ResolveFace(face);
    return resolved.families.isEmpty() ? QString() : resolved.families.first();
}

// Design faces always show the family they are drawn in, and an installed face shows it only when
// it resolves to another family, ignoring case. The bare face is kept in kFaceRole, so picking a
// row never takes the caption. With a null list the item is created unowned, for the caller to
// insert.
QListWidgetItem* AddFace(QListWidget* list, const QString& face, bool designFace)
{
    const QString drawn = DrawnIn(face);
    const bool standIn = designFace || drawn.compare(face, Qt::CaseInsensitive) != 0;
    auto* item = new QListWidgetItem(standIn ? QStringLiteral("%1 (drawn in %2)").arg(face, drawn) : face, list);
    item->setData(kFaceRole, face);
    return item;
}

} // namespace

QStringList TFontDialog::DesignFaces()
{
    return {QStringLiteral("Arial"),      QStringLiteral("Times New Roman"), QStringLiteral("Courier New"),
            QStringLiteral("Wingdings"),  QStringLiteral("Wingdings 2"),     QStringLiteral("Wingdings 3"),
            QStringLiteral("Webdings"),   QStringLiteral("Symbol")};
}

TFontDialog::TFontDialog(const TFont& font, QWidget* parent, bool outlineOnly) : QDialog(parent)
{
    font_.Assign(font);
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Font"));

    faces_ = new QListWidget(this);
    faces_->setObjectName(QStringLiteral("FaceList"));
    faces_->setMinimumWidth(330);
    const QStringList designFaces = DesignFaces();
    // A face the lists do not know (a design from elsewhere) stays on top,
    // as it is stored.
    const QString stored = font_.Name();
    // Matches a list face against the stored name, ignoring case.
    auto known = [&](const QString& face) { return face.compare(stored, Qt::CaseInsensitive) == 0; };
    for (const QString& face : designFaces)
        AddFace(faces_, face, true);
    // The font database tells faces of the same name apart by their maker
    // ("C059 [urw]"); a design names the face alone.
    QStringList installed;
    for (const QString& family : QFontDatabase::families()) {
        // Private families are skipped, and so is every family that cannot scale when outlineOnly
        // is set.
        if (QFontDatabase::isPrivateFamily(family) || (outlineOnly && !QFontDatabase::isScalable(family)))
            continue;
        const QString face = QString(family).remove(kFoundrySuffix).trimmed();
        // A face that is already in the design list or already added, ignoring case, is left out,
        // so several makers of one face give one row.
        if (!face.isEmpty() && !designFaces.contains(face, Qt::CaseInsensitive) &&
            !installed.contains(face, Qt::CaseInsensitive))
            installed << face;
    }
    for (const QString& face : installed)
        AddFace(faces_, face, false);
    storedRow_ = -1;
    // The first row whose face matches the stored name becomes its row.
    for (int row = 0; row < faces_->count() && storedRow_ < 0; ++row)
        if (known(faces_->item(row)->data(kFaceRole).toString()))
            storedRow_ = row;
    // A stored face found in neither list is put on top as a design face, so the list always holds
    // it and storedRow_ is never negative afterwards.
    if (storedRow_ < 0) {
        faces_->insertItem(0, AddFace(nullptr, stored, true));
        storedRow_ = 0;
    }
    faces_->setCurrentRow(storedRow_);

    drawnIn_ = new QLabel(this);
    drawnIn_->setObjectName(QStringLiteral("DrawnInLabel"));

    const TFontStyles style = font_.Style();
    auto check = [this, style](const char* name, const QString& caption, TFontStyle bit) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(style & (1u << bit));
        connect(box, &QCheckBox::toggled, this, [this] { ShowSample(); });
        return box;
    };
    bold_ = check("BoldCheck", QStringLiteral("&Bold"), fsBold);
    italic_ = check("ItalicCheck", QStringLiteral("&Italic"), fsItalic);
    underline_ = check("UnderlineCheck", QStringLiteral("&Underline"), fsUnderline);
    strikeOut_ = check("StrikeOutCheck", QStringLiteral("Stri&keout"), fsStrikeOut);

    size_ = new QSpinBox(this);
    size_->setObjectName(QStringLiteral("SizeBox"));
    size_->setRange(1, kLargestSize);
    size_->setValue(font_.Size());
    // The starting value is kept to tell whether the user changed the size. Size() rounds, and the
    // box holds only 1 to 999, so a height of 20 gives -15, which is clamped to 1; writing that
    // back would turn the height into -1.
    size_->setProperty("storedValue", size_->value());
    auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), this);
    sizeLabel->setBuddy(size_);

    sample_ = new QLabel(this);
    sample_->setObjectName(QStringLiteral("SampleLabel"));
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setTextFormat(Qt::PlainText);
    sample_->setFrameShape(QFrame::StyledPanel);
    // Room for the largest sample height plus a margin.
    sample_->setFixedHeight(kLargestSampleHeight + 24);
    sample_->setMinimumWidth(220);

    auto* faceLabel = new QLabel(QStringLiteral("&Font:"), this);
    faceLabel->setBuddy(faces_);
    auto* styles = new QVBoxLayout;
    styles->addWidget(bold_);
    styles->addWidget(italic_);
    styles->addWidget(underline_);
    styles->addWidget(strikeOut_);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(size_);
    styles->addLayout(sizeRow);
    styles->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(faces_, 1, 0);
    grid->addLayout(styles, 1, 1);
    grid->addWidget(drawnIn_, 2, 0, 1, 2);
    grid->addWidget(sample_, 3, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Connected after the list and boxes are filled; ShowSample is then called once by hand for
    // the starting state.
    connect(faces_, &QListWidget::currentRowChanged, this, [this] { ShowSample(); });
    connect(size_, &QSpinBox::valueChanged, this, [this] { ShowSample(); });
    ShowSample();
    faces_->setFocus();
}

TFont TFontDialog::ChosenFont() const
{
    TFont chosen;
    chosen.Assign(font_);
    // The stored name stays as it is (case and all) unless another face
    // was picked.
    if (faces_->currentRow() >= 0 && faces_->currentRow() != storedRow_)
        chosen.SetName(faces_->currentItem()->data(kFaceRole).toString());
    TFontStyles style = font_.Style();
    auto set = [&style](TFontStyle bit, bool on) {
        style = on ? (style | (1u << bit)) : (style & ~(1u << bit));
    };
    set(fsBold, bold_->isChecked());
    set(fsItalic, italic_->isChecked());
    set(fsUnderline, underline_->isChecked());
    set(fsStrikeOut, strikeOut_->isChecked());
    chosen.SetStyle(style);
    // The size is rewritten only when the box moved from its starting value, so an unchanged
    // dialog returns the stored height exactly.
    if (size_->value() != size_->property("storedValue").toInt())
        chosen.SetSize(size_->value());
    return chosen;
}

void TFontDialog::ShowSample()
{
    // The preview is built from ChosenFont, so it shows what OK would return.
    const TFont chosen = ChosenFont();
    const TFontFace face = ResolveFace(chosen.Name());
    drawnIn_->setText(QStringLiteral("Drawn in: ") + face.families.value(0));
    // The height is clamped to 40 pixels either way, so -64 draws at -40, and a zero height draws
    // at -13.
    const int height = std::clamp(chosen.Height(), -kLargestSampleHeight, kLargestSampleHeight);
    sample_->setFont(DrawingFont(chosen, height == 0 ? -13 : height));
    sample_->setText(TextForFace(face, QStringLiteral("AaBbYyZz")));
}

} // namespace pennaro
