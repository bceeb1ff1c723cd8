// The font dialog, driven as the user drives it: the design's face
// preselected as stored, the faces designs name with the face each is drawn
// in, bold and italic for every face, and OK without a change leaving the
// font and the design alone.

#include "elements/text/Glabel.h"
#include "platform/CommonDialogs.h"
#include "platform/FontDialog.h"
#include "platform/FontFaces.h"
#include "platform/Screen.h"
#include "support/DesignFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

using namespace pennaro;
using pennaro::test::DesignFixture;

namespace {

template <class W>
W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QLatin1String(name));
    if (w == nullptr)
        qFatal("no child %s", name);
    return w;
}

// Plays the user's part on the dialog once it is open, then presses OK (or
// Cancel).
void WhenOpen(std::function<void(TFontDialog&)> play, bool ok = true)
{
    QTimer::singleShot(0, [play, ok] {
        auto* dialog = qobject_cast<TFontDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            // Another dialog: answered all the same, so the test goes on
            // and its checks tell what went wrong.
            qWarning("the font dialog is not open");
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                ok ? other->accept() : other->reject();
            return;
        }
        play(*dialog);
        Find<QPushButton>(*dialog, ok ? "OkButton" : "CancelButton")->click();
    });
}

TFont MakeFont(const QString& name, int height, TFontStyles style = 0)
{
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    f.SetColor(0x0000FF);
    return f;
}

QString CurrentFace(TFontDialog& d)
{
    return Find<QListWidget>(d, "FaceList")->currentItem()->data(Qt::UserRole).toString();
}

void SelectFace(TFontDialog& d, const QString& face)
{
    auto* list = Find<QListWidget>(d, "FaceList");
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toString() == face) {
            list->setCurrentRow(row);
            return;
        }
    qFatal("face not listed");
}

} // namespace

class FontDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetPixelsPerInchForTesting(96); }

    void listsTheDesignFacesWithTheirStandIns()
    {
        const TFont font = MakeFont(QStringLiteral("Arial"), -13, 1u << fsBold);
        TFontDialog d(font);
        auto* list = Find<QListWidget>(d, "FaceList");
        for (int i = 0; i < TFontDialog::DesignFaces().size(); ++i) {
            const QString face = TFontDialog::DesignFaces()[i];
            QListWidgetItem* item = list->item(i);
            QCOMPARE(item->data(Qt::UserRole).toString(), face);
            QCOMPARE(item->text(), QStringLiteral("%1 (drawn in %2)").arg(face, ResolveFace(face).families.first()));
        }
        QCOMPARE(list->item(0)->text(), QStringLiteral("Arial (drawn in Liberation Sans)"));
        QCOMPARE(CurrentFace(d), QStringLiteral("Arial"));
        QVERIFY(Find<QCheckBox>(d, "BoldCheck")->isChecked());
        QVERIFY(!Find<QCheckBox>(d, "ItalicCheck")->isChecked());
        QCOMPARE(Find<QSpinBox>(d, "SizeBox")->value(), 10);
        QCOMPARE(Find<QLabel>(d, "DrawnInLabel")->text(), QStringLiteral("Drawn in: Liberation Sans"));
        // Installed faces follow, once each, by the name a design would
        // store, and say so when another face draws them.
        QVERIFY(list->count() > TFontDialog::DesignFaces().size());
        QStringList seen;
        for (int row = int(TFontDialog::DesignFaces().size()); row < list->count(); ++row) {
            const QString face = list->item(row)->data(Qt::UserRole).toString();
            const QString drawn = ResolveFace(face).families.first();
            QVERIFY2(!face.contains(QLatin1Char('[')) && !seen.contains(face, Qt::CaseInsensitive), qPrintable(face));
            seen << face;
            QCOMPARE(list->item(row)->text(),
                     drawn.compare(face, Qt::CaseInsensitive) == 0 ? face
                                                                   : QStringLiteral("%1 (drawn in %2)").arg(face, drawn));
        }
    }

    // Bold and italic for every face, pictogram faces included: the sample
    // shows them.
    void boldAndItalicForEveryFace()
    {
        TFontDialog d(MakeFont(QStringLiteral("Arial"), -13));
        for (const QString& face : TFontDialog::DesignFaces()) {
            SelectFace(d, face);
            Find<QCheckBox>(d, "BoldCheck")->setChecked(true);
            Find<QCheckBox>(d, "ItalicCheck")->setChecked(true);
            QVERIFY(Find<QCheckBox>(d, "BoldCheck")->isEnabled());
            const TFont chosen = d.ChosenFont();
            QCOMPARE(chosen.Name(), face);
            QCOMPARE(chosen.Style(), (1u << fsBold) | (1u << fsItalic));
            const QFont shown = Find<QLabel>(d, "SampleLabel")->font();
            QVERIFY2(shown.bold() && shown.italic(), qPrintable(face));
            QCOMPARE(shown.families().value(0), ResolveFace(face).families.first());
            Find<QCheckBox>(d, "BoldCheck")->setChecked(false);
            Find<QCheckBox>(d, "ItalicCheck")->setChecked(false);
        }
    }

    // OK without touching anything gives the font back as stored: no
    // rename, no new height, and no change to report.
    void okWithoutAChangeChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("style");
        QTest::newRow("Arial") << "Arial" << -13 << 0;
        QTest::newRow("lower case") << "arial" << -13 << int(1u << fsItalic);
        QTest::newRow("not installed") << "Garamond Premier" << -16 << int(1u << fsBold);
        QTest::newRow("pictograms") << "Wingdings 2" << -27 << 0;
        QTest::newRow("cell height") << "Times New Roman" << 17 << int(1u << fsUnderline);
    }
    void okWithoutAChangeChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(int, height);
        QFETCH(int, style);
        TFont font = MakeFont(name, height, TFontStyles(style));
        QString preselected;
        WhenOpen([&](TFontDialog& d) { preselected = CurrentFace(d); });
        QVERIFY(!ExecuteFontDialog(font));
        QCOMPARE(preselected.toLower(), name.toLower());
        QVERIFY(font == MakeFont(name, height, TFontStyles(style)));
    }

    void choicesComeBack()
    {
        TFont font = MakeFont(QStringLiteral("Arial"), -13);
        WhenOpen([](TFontDialog& d) {
            SelectFace(d, QStringLiteral("Times New Roman"));
            Find<QCheckBox>(d, "ItalicCheck")->setChecked(true);
            Find<QSpinBox>(d, "SizeBox")->setValue(14);
        });
        QVERIFY(ExecuteFontDialog(font));
        QCOMPARE(font.Name(), QStringLiteral("Times New Roman"));
        QCOMPARE(font.Size(), 14);
        QCOMPARE(font.Style(), 1u << fsItalic);
        QCOMPARE(font.Color(), TColor(0x0000FF));

        WhenOpen([](TFontDialog& d) { SelectFace(d, QStringLiteral("Symbol")); }, false);
        QVERIFY(!ExecuteFontDialog(font));
        QCOMPARE(font.Name(), QStringLiteral("Times New Roman"));
    }

    // The label's Font command, answered with OK and nothing touched, leaves
    // the design as it was.
    void fontCommandWithoutAChangeLeavesTheDesign()
    {
        DesignFixture f;
        f.Start();
        auto* label = f.Add<TGPLabel>(QRect(10, 20, 60, 20), [](TGPLabel& l) {
            l.SetCaption(QStringLiteral("A caption much wider than its box"));
            l.Font()->SetName(QStringLiteral("Arial"));
        });
        const int changes = f.panel->ChangeCount();
        const QRect bounds = label->BoundsRect();
        WhenOpen([](TFontDialog&) {});
        label->ChooseFont();
        QCOMPARE(label->Font()->Name(), QStringLiteral("Arial"));
        QCOMPARE(label->BoundsRect(), bounds);
        QCOMPARE(f.panel->ChangeCount(), changes);
        f.Finish();
    }
};

QTEST_MAIN(FontDialogTest)
#include "FontDialogTest.moc"
