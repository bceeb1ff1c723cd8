// Zooming the card in the main window is a view, not an edit: a design
// zoomed in and out, or saved while zoomed, keeps every element's place and
// size to the byte; what the user moves while zoomed is converted once.

#include "app/Main.h"
#include "controls/ShellDialogs.h"
#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "elements/text/Gcircletext.h"
#include "elements/text/Glabel.h"
#include "elements/text/Gmultiline.h"
#include "elements/text/Gsymbol.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ZoomGeometryTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    QString original;

    std::unique_ptr<TMainScreen> Window()
    {
        auto w = std::make_unique<TMainScreen>();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("window not exposed");
        return w;
    }

    // Paints the card as the screen would, letting every element fit its
    // box to its content at the current zoom.
    static void Paint(TMainScreen& w)
    {
        w.BusinessCardPanel->repaint();
        QCoreApplication::processEvents();
    }

    template <class E>
    static E* Place(TMainScreen& w, QRect r)
    {
        auto* e = new E(w.BusinessCardPanel->ElementOwner());
        e->SetParent(w.BusinessCardPanel);
        e->Loaded();
        w.BusinessCardPanel->AddNewElement(e, r);
        return e;
    }

private slots:
    void initTestCase()
    {
        qputenv("PENNARO_HOME", home.path().toLocal8Bit());
        SetMessageHandler([](const QString&, const QString&, const QString&) { return false; });
        // A design with every kind of element on odd places and sizes, as
        // they are after the screen has fitted them at 100 %.
        auto w = Window();
        int y = 3;
        for (int h : {15, 17, 19, 21}) {
            auto* label = Place<TGBusinessCardLabel>(*w, QRect(7 + h, y, 101 + h, h));
            label->SetCaption(QStringLiteral("Name %1").arg(h));
            y += h + 3;
        }
        auto* turned = Place<TGBusinessCardLabel>(*w, QRect(301, 11, 19, 97));
        turned->SetCaption(QStringLiteral("Turned"));
        turned->SetAngle(90);
        Place<TGSymbolLabel>(*w, QRect(251, 121, 37, 35));
        auto* lines = Place<TGMultiLineLabel>(*w, QRect(13, 131, 117, 41));
        lines->SetItems({QStringLiteral("First line"), QStringLiteral("Second line")});
        Place<TGPCircleText>(*w, QRect(141, 97, 77, 71));
        Place<TBCShapes>(*w, QRect(229, 9, 33, 29));
        Place<TGLineShape>(*w, QRect(233, 51, 3, 61));
        Paint(*w);
        original = home.filePath(QStringLiteral("original.pnr"));
        w->SaveBCFile(original);
        w->SetChangesMade(false);
    }

    void cleanup() { QFile::remove(home.filePath(QStringLiteral("PNR.INI"))); }

    void zoomingInAndOutKeepsTheDesign()
    {
        auto w = Window();
        w->OpenBCFile(original);
        Paint(*w);
        const QString atOne = home.filePath(QStringLiteral("at100.pnr"));
        w->SaveBCFile(atOne);
        QVERIFY(!Bytes(atOne).isEmpty());

        // Up to 150 % step by step, the screen painting each step.
        for (int i = 0; i < 5; ++i) {
            w->ZoomSpinnerUpClick();
            Paint(*w);
        }
        QCOMPARE(w->ZoomCaption()->text(), QStringLiteral("150%"));
        const QString zoomed = home.filePath(QStringLiteral("at150.pnr"));
        w->SaveBCFile(zoomed);
        QCOMPARE(Bytes(zoomed), Bytes(atOne));
        Paint(*w);
        for (int i = 0; i < 5; ++i) {
            w->ZoomSpinnerDownClick();
            Paint(*w);
        }
        QCOMPARE(w->ZoomCaption()->text(), QStringLiteral("100%"));
        const QString back = home.filePath(QStringLiteral("back.pnr"));
        w->SaveBCFile(back);
        QCOMPARE(Bytes(back), Bytes(atOne));
        QCOMPARE(w->BusinessCardPanel->size(), QSize(336, 192));
        QVERIFY(!w->ChangesMade());
        w->SetChangesMade(false);
    }

    void aMoveWhileZoomedIsConvertedOnce()
    {
        auto w = Window();
        w->OpenBCFile(original);
        TGGraphicControl* shape = nullptr;
        for (TGGraphicControl* e : w->BusinessCardPanel->Elements())
            if (dynamic_cast<TBCShapes*>(e) != nullptr)
                shape = e;
        QVERIFY(shape != nullptr);
        QCOMPARE(shape->BoundsRect(), QRect(229, 9, 33, 29));
        for (int i = 0; i < 5; ++i)
            w->ZoomSpinnerUpClick();
        QCOMPARE(shape->BoundsRect(), QRect(344, 14, 50, 44)); // 343.5 and 43.5 to even
        // The user drags it 30 pixels to the right on the zoomed card.
        shape->SetLeft(shape->Left() + 30);
        QVERIFY(w->ChangesMade());
        for (int i = 0; i < 5; ++i)
            w->ZoomSpinnerDownClick();
        QCOMPARE(shape->BoundsRect(), QRect(249, 9, 33, 29)); // 374 / 1.5, the rest as it was
        // Converted once: zooming again keeps the new place.
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 5; ++i)
                w->ZoomSpinnerUpClick();
            for (int i = 0; i < 5; ++i)
                w->ZoomSpinnerDownClick();
        }
        QCOMPARE(shape->BoundsRect(), QRect(249, 9, 33, 29));
        w->SetChangesMade(false);
    }
};

QTEST_MAIN(ZoomGeometryTest)
#include "ZoomGeometryTest.moc"
