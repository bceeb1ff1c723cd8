// The styled shape: its stored form, setters and their rules, the outline
// and shadow geometry, the fills on screen at every zoom, and printing.

#include "design/OffscreenPanel.h"
#include "elements/styled/SuperShape.h"
#include "files/ClassRegistry.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "platform/Screen.h"
#include "printengine/PainterPrintSurface.h"
#include "support/DesignFixture.h"
#include "support/PaintProbe.h"
#include "support/RecordingPrintSurface.h"
#include "support/StreamBytes.h"

#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace pennaro;
using namespace pennaro::test;
using SS = TSuperShape;

namespace {

// Tag 7 followed by the name as S writes it.
QByteArray Ident(const char* name) { return B({7}) + S(name); }

// An integer in the smallest tag that holds it.
QByteArray Int(int v)
{
    // For example, Int(-1) is tag 2 and one byte, Int(200) is tag 3 and the bytes 0xC8 0x00 (low
    // byte first), and Int(40000) is tag 4 and four bytes from Int32.
    if (v >= -128 && v <= 127)
        return B({2, v});
    if (v >= -32768 && v <= 32767)
        return B({3, v & 0xFF, (v >> 8) & 0xFF});
    return B({4}) + Int32(v);
}

// The stored form of a texture: a 2 x 2 24-bit bitmap file behind its length.
QByteArray TexturePayload(QRgb a, QRgb b, QRgb c, QRgb d)
{
    // A standard bitmap file header and a 40-byte info header. The file size of 70 is the 54
    // header bytes plus 16 pixel bytes, pixel data starts at 54, the image is 2 x 2, and there is
    // 1 plane, 24 bits per pixel and no compression.
    QByteArray f = B({'B', 'M'}) + Int32(70) + Int32(0) + Int32(54) + Int32(40) + Int32(2) + Int32(2) +
                   B({1, 0, 24, 0}) + Int32(0) + Int32(16) + Int32(0) + Int32(0) + Int32(0) + Int32(0);
    auto px = [](QRgb p) { return B({qBlue(p), qGreen(p), qRed(p)}); };
    // Each row is 6 bytes of blue, green and red, padded with two zeros to 8. The rows run bottom
    // to top, so a and b end up as the top row of the image.
    f += px(c) + px(d) + B({0, 0}) + px(a) + px(b) + B({0, 0}); // bottom row first
    // The stored texture is the file behind its own 32-bit length, and the record adds another
    // length in front of that.
    return Int32(qint32(f.size())) + f;
}

// The defaults are the look of a newly created shape, which the first test checks by writing one.
// Enumerated fields hold positions in the name tables used by ShapeRecord, and colours hold plain
// integers.
struct Look {
    int back = 0x0000FF, dir = 0, fore = 0, to = 0xFF0000, inVector = 50, outline = 0, outlineStyle = 0,
        outlineWidth = 1, pattern = 1, round = 25, shadow = 0, depth = 5, orient = 0, shape = 4, angle = 90,
        surface = 3, vectors = 10;
    QByteArray texture;
    QString lastPath;
};

// Only the three values the tests use get names; any other colour is written as tag 4 and a 32-bit
// integer.
QByteArray Color(int v)
{
    if (v == 0)
        return Ident("clBlack");
    if (v == 0x0000FF)
        return Ident("clRed");
    if (v == 0xFF0000)
        return Ident("clBlue");
    return B({4}) + Int32(v);
}

// A record as the original writes it: every property, in order.
QByteArray ShapeRecord(const char* name, QRect r, const Look& l)
{
    QByteArray p = Base(r.x(), r.y(), r.width(), r.height());
    p += S("BackColor") + Color(l.back);
    p += S("FillDirection") + Ident(FillDirectionNames()[std::size_t(l.dir)]);
    p += S("ForeColor") + Color(l.fore);
    p += S("GradientToColor") + Color(l.to);
    // The image and the last path are written only when they are set. Every other property is
    // written even at its default.
    if (!l.texture.isEmpty())
        p += S("Image.Data") + B({0x0A}) + Int32(qint32(l.texture.size())) + l.texture;
    p += S("InVectorPercent") + Int(l.inVector);
    p += S("OutlineColor") + Color(l.outline);
    p += S("OutlineStyle") + Ident(PenStyleNames()[std::size_t(l.outlineStyle)]);
    p += S("OutlineWidth") + Int(l.outlineWidth);
    p += S("Pattern") + Ident(BrushStyleNames()[std::size_t(l.pattern)]);
    p += S("RoundPerc") + Int(l.round);
    p += S("ShadowColor") + Color(l.shadow);
    p += S("ShadowDepth") + Int(l.depth);
    p += S("ShadowOrient") + Ident(SS::ShadowOrientNames()[std::size_t(l.orient)]);
    p += S("Shape") + Ident(SS::ShapeTypeNames()[std::size_t(l.shape)]);
    p += S("StartingAngle") + Int(l.angle);
    p += S("SurfaceType") + Ident(SS::SurfaceTypeNames()[std::size_t(l.surface)]);
    p += S("Vectors") + Int(l.vectors);
    if (!l.lastPath.isEmpty())
        p += S("LastBitmapFileNameandPath") + B({6}) + S(l.lastPath.toLatin1().constData());
    return Record("TSuperShape", name, p);
}

// Masks the alpha byte so pixels compare as plain RGB.
QRgb At(const QImage& i, int x, int y) { return i.pixel(x, y) & 0xFFFFFF; }

} // namespace

// Each test builds shapes on a fixture panel that is started in init and finished in cleanup.
class SuperShapeTest : public QObject {
    Q_OBJECT

    DesignFixture f;

    SS* Add(QRect bounds, const std::function<void(SS&)>& setup = {}) { return f.Add<SS>(bounds, setup); }

private slots:
    void initTestCase()
    {
        SetPixelsPerInchForTesting(96);
        // Registering the class lets ReadDesignStream build TSuperShape records from their class
        // name.
        ClassRegistry::Instance().Register(SS::StaticClass());
    }
    void init() { f.Start(); }
    void cleanup()
    {
        f.Finish();
        // PropertiesDialog is static, so a lambda set by one test would otherwise outlive it.
        SS::PropertiesDialog = {};
    }

    void aNewShapeIsStoredWithEveryProperty()
    {
        SS* s = Add(QRect(0, 0, 25, 25));
        TControl* one[] = {s};
        // A 25 x 25 shape with nothing changed writes exactly the default Look.
        QCOMPARE(WriteDesignStream(one), Design(ShapeRecord("", QRect(0, 0, 25, 25), Look{})));
        QCOMPARE(s->Width(), 25);
        QVERIFY(s->Image()->Empty());
    }

    void designsComeBackByteForByte()
    {
        // Every value of every enumeration, textures, gradients and shadows.
        QByteArray records;
        // Ten shapes walk the shape list, with surface, direction, shadow side, outline style and
        // pattern cycling at their own periods.
        for (int i = 0; i < 10; ++i) {
            Look l;
            l.shape = i;
            l.surface = i % 4;
            l.dir = i % 4;
            // A transparent surface forces no shadow, a clear pattern and a solid outline in place
            // of a clear one. Records with other values would not come back as written, so they
            // are avoided here.
            l.orient = l.surface == SS::stBrushTransparent ? 0 : i % 5;
            l.outlineStyle = l.surface == SS::stBrushTransparent && i % 7 == psClear ? psDash : i % 7;
            l.pattern = l.surface == SS::stBrushTransparent ? bsClear : i % 8;
            // The colour varies per shape, and i = 0 gives 0, which is written as clBlack.
            l.back = 0x123456 * i;
            l.depth = i;
            l.inVector = i * 11;
            l.angle = i * 36;
            l.vectors = 3 + i * 6;
            l.outlineWidth = 1 + i % 4;
            // Only the shapes with the image surface get a texture, with a last pixel that differs
            // per shape.
            if (l.surface == SS::stBrushImage)
                l.texture = TexturePayload(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF - i);
            records += ShapeRecord(qPrintable(QStringLiteral("Component%1").arg(i)), QRect(i * 30, i * 15, 60 + i, 40 + i), l);
        }
        Look extra; // the values above did not reach
        extra.outlineStyle = psInsideFrame;
        extra.pattern = bsDiagCross;
        extra.lastPath = QStringLiteral("C:\\cards\\bmbrush\\marble.bmp");
        records += ShapeRecord("Component10", QRect(1, 2, 30, 30), extra);
        // Keeps a clear outline with a cross pattern on the pattern surface, to show that a clear
        // outline survives where the surface is not transparent.
        Look clear = extra;
        clear.outlineStyle = psClear;
        clear.pattern = bsCross;
        clear.orient = SS::soLowerLeft;
        clear.surface = SS::stBrushPattern;
        records += ShapeRecord("Component11", QRect(1, 2, 30, 30), clear);
        const QByteArray design = Design(records);

        const std::vector<TControl*> read = ReadDesignStream(design, &f.owner, f.panel.get());
        QCOMPARE(read.size(), std::size_t(12));
        // The third record got the image surface and a texture, and its top-left pixel is the one
        // given first to TexturePayload.
        auto* textured = static_cast<SS*>(read[2]);
        QCOMPARE(textured->SurfaceType(), SS::stBrushImage);
        QCOMPARE(textured->Image()->Width(), 2);
        QCOMPARE(textured->Image()->Image().pixel(0, 0), qRgb(255, 0, 0));
        // 3 + 9 * 6 = 57.
        QCOMPARE(static_cast<SS*>(read[9])->Vectors(), 57);
        // Rewriting everything read gives the design stream back byte for byte.
        QCOMPARE(WriteDesignStream(read), design);
    }

    // On a 50 x 50 element with the default depth of 5, a rectangle shrinks by the depth in both
    // directions and moves away from the shadow. A diamond shrinks only across and keeps the full
    // height. With no shadow the shape fills the element and the shadow rectangle is empty.
    void shapeAndShadowRectangles_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("orient");
        QTest::addColumn<QRect>("shape_");
        QTest::addColumn<QRect>("shadow");
        // (left, top)-(right, bottom) as QRect(QPoint, QPoint) of the edges.
        auto r = [](int l, int t, int rr, int b) { return QRect(QPoint(l, t), QPoint(rr, b)); };
        QTest::newRow("rectangle lower right") << int(SS::gstRectangle) << int(SS::soLowerRight) << r(0, 0, 45, 45) << r(5, 5, 50, 50);
        QTest::newRow("rectangle upper right") << int(SS::gstRectangle) << int(SS::soUpperRight) << r(0, 5, 45, 50) << r(5, 0, 50, 45);
        QTest::newRow("rectangle upper left") << int(SS::gstRectangle) << int(SS::soUpperLeft) << r(5, 5, 50, 50) << r(0, 0, 45, 45);
        QTest::newRow("rectangle lower left") << int(SS::gstRectangle) << int(SS::soLowerLeft) << r(5, 0, 50, 45) << r(0, 5, 45, 50);
        QTest::newRow("rectangle none") << int(SS::gstRectangle) << int(SS::soNone) << r(0, 0, 50, 50) << r(0, 0, 0, 0);
        QTest::newRow("diamond lower right") << int(SS::gstDiamond) << int(SS::soLowerRight) << r(0, 0, 45, 50) << r(5, 0, 50, 50);
        QTest::newRow("diamond upper right") << int(SS::gstDiamond) << int(SS::soUpperRight) << r(0, 0, 45, 50) << r(5, 0, 50, 50);
        QTest::newRow("diamond upper left") << int(SS::gstDiamond) << int(SS::soUpperLeft) << r(5, 0, 50, 50) << r(0, 0, 45, 50);
        QTest::newRow("diamond lower left") << int(SS::gstDiamond) << int(SS::soLowerLeft) << r(5, 0, 50, 50) << r(0, 0, 45, 50);
    }
    void shapeAndShadowRectangles()
    {
        QFETCH(int, shape);
        QFETCH(int, orient);
        QFETCH(QRect, shape_);
        QFETCH(QRect, shadow);
        SS* s = Add(QRect(0, 0, 50, 50), [&](SS& e) {
            e.SetShape(SS::TGPShapeType(shape));
            e.SetShadowOrient(SS::TShadowOrient(orient));
        });
        const SS::ShapeRects r = s->CalcShapeRects();
        auto edges = [](const TRect& t) { return QRect(QPoint(t.Left, t.Top), QPoint(t.Right, t.Bottom)); };
        QCOMPARE(edges(r.shape), shape_);
        QCOMPARE(edges(r.shadow), shadow);
        // A thick outline stays inside the element.
        s->SetOutlineWidth(5);
        QCOMPARE(s->CalcShapeRects().shape.Left, shape_.left() + 2);
        QCOMPARE(s->CalcShapeRects().shape.Right, shape_.right() - 4);
    }

    void paintedShadowAndShapeFillTheirRectangles()
    {
        SS* s = Add(QRect(0, 0, 50, 50), [](SS& e) {
            e.SetShape(SS::gstRectangle);
            e.SetShadowOrient(SS::soLowerRight);
            e.SetShadowColor(clLime);
            e.SetSurfaceType(SS::stBrushPattern);
            e.SetBackColor(clYellow);
        });
        // The image is larger than the element, so pixel (50, 50) lies outside it.
        const QImage img = PaintElement(*s, QSize(60, 60));
        QCOMPARE(At(img, 0, 0), 0x000000u);   // outline corner
        QCOMPARE(At(img, 20, 20), 0xFFFF00u); // the fill
        QCOMPARE(At(img, 47, 47), 0x00FF00u); // the shadow below and right
        QCOMPARE(At(img, 49, 49), 0x000000u); // with its black edge
        QCOMPARE(At(img, 50, 50), 0xFFFFFFu);
        QCOMPARE(At(img, 47, 2), 0xFFFFFFu);  // no shadow beside the top
    }

    void becomingAStarBringsTheStarLookBack()
    {
        SS* s = Add(QRect(0, 0, 60, 60));
        // A polygon with its star values changed, to see what a later change of shape keeps.
        s->SetShape(SS::gstPolyGon);
        s->SetVectors(6);
        s->SetInVectorPercent(0);
        s->SetStartingAngle(45);
        s->SetShape(SS::gstTriangleUp); // any other shape changes none of them
        QCOMPARE(s->Vectors(), 6);
        QCOMPARE(s->InVectorPercent(), 0);
        QCOMPARE(s->StartingAngle(), 45);
        // Going back to a star with fewer than ten vertices resets vertices, inner percent and
        // angle to 10, 50 and 90.
        s->SetShape(SS::gstStar);
        QCOMPARE(s->Vectors(), 10);
        QCOMPARE(s->InVectorPercent(), 50);
        QCOMPARE(s->StartingAngle(), 90);
        // Already ten or more vertices stay.
        s->SetShape(SS::gstEllipse);
        s->SetVectors(24);
        s->SetInVectorPercent(30);
        s->SetShape(SS::gstStar);
        QCOMPARE(s->Vectors(), 24);
        QCOMPARE(s->InVectorPercent(), 30);
    }

    void outOfRangeValuesAreIgnored()
    {
        SS* s = Add(QRect(0, 0, 30, 20));
        // The ranges the checks below show are 3 to 60 vertices, 0 to 359 degrees and 0 to 100
        // percent. Values outside are dropped and the old value stays.
        for (int v : {2, 61, -1})
            s->SetVectors(v);
        QCOMPARE(s->Vectors(), 10);
        for (int v : {360, -1})
            s->SetStartingAngle(v);
        QCOMPARE(s->StartingAngle(), 90);
        for (int v : {101, -1})
            s->SetInVectorPercent(v);
        QCOMPARE(s->InVectorPercent(), 50);
        s->SetShadowOrient(SS::TShadowOrient(5));
        QCOMPARE(s->ShadowOrient(), SS::soNone);
        // The limit comes from the height: 20 div 2 = 10.
        s->SetShadowDepth(11); // more than Height div 2
        QCOMPARE(s->ShadowDepth(), 5);
        s->SetShadowDepth(10);
        QCOMPARE(s->ShadowDepth(), 10);
        // The edges of the ranges are taken.
        s->SetVectors(60);
        s->SetStartingAngle(0);
        s->SetInVectorPercent(100);
        QCOMPARE(s->Vectors(), 60);
        QCOMPARE(s->StartingAngle(), 0);
        QCOMPARE(s->InVectorPercent(), 100);
    }

    void aTextureDoesNotSurviveAnotherSurface()
    {
        SS* s = Add(QRect(0, 0, 40, 40), [](SS& e) { e.SetShape(SS::gstRectangle); });
        s->SetSurfaceType(SS::stBrushImage);
        s->Image()->SetData(TexturePayload(0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000));
        QCOMPARE(At(PaintElement(*s), 20, 20), 0xFF0000u);
        // Leaving the image surface empties the texture, so coming back does not bring it back.
        s->SetSurfaceType(SS::stGradientFill);
        s->SetSurfaceType(SS::stBrushImage);
        QVERIFY(s->Image()->Empty());
        // No fill, but the outline still draws.
        const QImage img = PaintElement(*s);
        QCOMPARE(At(img, 20, 20), 0xFFFFFFu);
        QCOMPARE(At(img, 0, 20), 0x000000u);
    }

    void aTransparentShapeIsNeverInvisible()
    {
        SS* s = Add(QRect(0, 0, 40, 40));
        // Three settings that a transparent surface then overrides.
        s->SetShadowOrient(SS::soUpperLeft);
        s->SetPattern(bsCross);
        s->SetOutlineStyle(psClear);
        s->SetSurfaceType(SS::stBrushTransparent);
        QCOMPARE(s->ShadowOrient(), SS::soNone);
        QCOMPARE(s->Pattern(), bsClear);
        QCOMPARE(s->OutlineStyle(), psSolid);
        // A dashed outline is left as it is.
        s->SetSurfaceType(SS::stGradientFill);
        s->SetOutlineStyle(psDash);
        s->SetSurfaceType(SS::stBrushTransparent);
        QCOMPARE(s->OutlineStyle(), psDash);
    }

    void foreColorAndPatternChangeNothingDrawn()
    {
        // With the pattern surface, the fore colour and the pattern are stored but do not change
        // the painted pixels.
        SS* s = Add(QRect(0, 0, 40, 40), [](SS& e) { e.SetSurfaceType(SS::stBrushPattern); });
        const QImage before = PaintElement(*s);
        s->SetForeColor(clLime);
        s->SetPattern(bsDiagCross);
        QCOMPARE(PaintElement(*s), before);
        QCOMPARE(s->ForeColor(), clLime);
    }

    void starsAndPolygons()
    {
        SS* s = Add(QRect(0, 0, 100, 100), [](SS& e) { e.SetShape(SS::gstPolyGon); });
        // The default star: ten vertices, vertex 0 straight up at radius
        // 50 - 4, the inner ones at half of it.
        const QPolygon star = s->OutlinePoints(0, 0, 100, 100);
        QCOMPARE(star.size(), 10);
        QCOMPARE(star[0], QPoint(50, 4));
        QCOMPARE(star[5], QPoint(50, 73)); // inner, straight down: 50 + Round(23)
        s->SetInVectorPercent(0);
        // At 0 percent every vertex is at the outer radius.
        s->SetVectors(7);
        for (const QPoint& p : s->OutlinePoints(0, 0, 100, 100))
            QVERIFY(std::abs(std::hypot(p.x() - 50, p.y() - 50) - 46) < 1.0); // a regular heptagon
        // At 100 percent the inner vertices, at the odd indexes, sit on the centre, while the
        // outer ones do not move.
        s->SetInVectorPercent(100);
        const QPolygon pulled = s->OutlinePoints(0, 0, 100, 100);
        QCOMPARE(pulled[1], QPoint(50, 50));
        QCOMPARE(pulled[3], QPoint(50, 50));
        QVERIFY(pulled[2] != QPoint(50, 50));
        // A box under 8 pixels: the radius is negative and vertex 0 points
        // down.
        s->SetInVectorPercent(50);
        // The radius is 6 / 2 - 4 = -1, so vertex 0 lands at y = 3 + 1 = 4, below the centre.
        const QPolygon tiny = s->OutlinePoints(0, 0, 6, 6);
        QCOMPARE(tiny[0], QPoint(3, 4));
        // The shadow is the same polygon moved.
        s->SetShadowOrient(SS::soLowerRight);
        const SS::ShapeRects r = s->CalcShapeRects();
        const int w = r.shape.Right - r.shape.Left, h = r.shape.Bottom - r.shape.Top;
        // The shadow polygon equals the shape polygon moved by the depth of 5 in both directions.
        QCOMPARE(s->OutlinePoints(r.shadow.Left, r.shadow.Top, w, h),
                 s->OutlinePoints(r.shape.Left, r.shape.Top, w, h).translated(5, 5));
    }

    void triangleAndDiamondVertices()
    {
        // The vertices lie on x to x + w - 1 and y to y + h - 1, with midpoints halfway between.
        // For the box (8, 2, 15, 11) that is right edge 22, bottom 12 and midpoints 15 and 7,
        // whatever the element's own size.
        SS* s = Add(QRect(0, 0, 20, 10));
        const QPair<int, QPolygon> cases[] = {
            {SS::gstDiamond, QPolygon({{15, 2}, {22, 7}, {15, 12}, {8, 7}})},
            {SS::gstTriangleLeft, QPolygon({{22, 2}, {22, 12}, {8, 7}})},
            {SS::gstTriangleRight, QPolygon({{8, 2}, {22, 7}, {8, 12}})},
            {SS::gstTriangleUp, QPolygon({{15, 2}, {8, 12}, {22, 12}})},
            {SS::gstTriangleDown, QPolygon({{8, 2}, {15, 12}, {22, 2}})},
        };
        for (const auto& [shape, points] : cases) {
            s->SetShape(SS::TGPShapeType(shape));
            QCOMPARE(s->OutlinePoints(8, 2, 15, 11), points);
        }
        s->SetShape(SS::gstEllipse);
        // An ellipse gives no vertices.
        QVERIFY(s->OutlinePoints(8, 2, 15, 11).isEmpty());
    }

    void gradientFillReachesItsEndColour()
    {
        // 100 pixels high: many of the 256 bands are empty.
        SS* s = Add(QRect(0, 0, 30, 100), [](SS& e) {
            e.SetShape(SS::gstRectangle);
            e.SetOutlineStyle(psClear);
        });
        // With the outline clear, the first and last rows show the gradient's own end colours.
        const QImage img = PaintElement(*s, QSize(30, 100));
        QVERIFY(qBlue(img.pixel(15, 0)) >= 254); // gdUp: GradientToColor (blue) on top
        QCOMPARE(img.pixel(15, 99), qRgb(255, 0, 0)); // and BackColor (red) in the last row
        QSet<QRgb> rows;
        for (int y = 0; y < 100; ++y)
            rows.insert(img.pixel(15, y));
        // 100 rows take 100 distinct colours: the empty bands are skipped rather than repeated.
        QCOMPARE(rows.size(), 100);
        // The bitmap is made once, not per paint.
        const qint64 key = s->GradientBitmap().cacheKey();
        PaintElement(*s, QSize(30, 100));
        QCOMPARE(s->GradientBitmap().cacheKey(), key);
        s->SetBounds(5, 5, 30, 100); // a move keeps it
        QCOMPARE(s->GradientBitmap().cacheKey(), key);
        s->SetFillDirection(gdDown);
        QVERIFY(s->GradientBitmap().cacheKey() != key);
        QVERIFY(qRed(s->GradientBitmap().pixel(0, 0)) >= 254);
    }

    void atZoomTwo()
    {
        SS* s = Add(QRect(0, 0, 30, 30), [](SS& e) {
            e.SetShape(SS::gstRectangle);
            e.SetSurfaceType(SS::stBrushImage);
            e.Image()->SetData(TexturePayload(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
            e.SetShadowOrient(SS::soLowerRight);
        });
        f.panel->SetScale(2.0f);
        // At zoom 2 the width, the shadow depth (now 10) and the shape's right edge (60 - 10 = 50)
        // all double.
        QCOMPARE(s->Width(), 60);
        const SS::ShapeRects r = s->CalcShapeRects();
        QCOMPARE(r.shadow.Left, 10); // the depth doubles
        QCOMPARE(r.shape.Right, 50);
        const QImage img = PaintElement(*s, QSize(70, 70));
        // Each texture pixel covers 2 x 2 at zoom 2; tiles repeat every 4.
        QCOMPARE(img.pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(img.pixel(3, 1), qRgb(0, 255, 0));
        QCOMPARE(img.pixel(1, 3), qRgb(0, 0, 255));
        QCOMPARE(img.pixel(3, 3), qRgb(255, 255, 255));
        QCOMPARE(img.pixel(5, 5), qRgb(255, 0, 0));
        QCOMPARE(img.pixel(6, 1), qRgb(0, 255, 0));
        // The outline stays one screen pixel wide.
        QCOMPARE(img.pixel(0, 20), qRgb(0, 0, 0));
        // One pixel inside the outline is no longer black, so the outline is one pixel wide.
        QVERIFY(At(img, 1, 21) != 0u);
    }

    void assignAndProperties()
    {
        SS* source = Add(QRect(3, 4, 70, 50), [](SS& e) {
            e.SetShape(SS::gstTriangleDown);
            e.SetBackColor(0x102030);
            e.SetSurfaceType(SS::stBrushImage);
            e.Image()->SetData(TexturePayload(1, 2, 3, 4));
            e.SetShadowDepth(20);
            e.SetLastBitmapFileNameandPath(QStringLiteral("a.bmp"));
        });
        SS* copy = Add(QRect(0, 0, 25, 25));
        // AssignShape copies the look and the size.
        copy->AssignShape(*source);
        QCOMPARE(copy->Shape(), SS::gstTriangleDown);
        QCOMPARE(copy->BackColor(), 0x102030);
        QCOMPARE(copy->Image()->Data(), source->Image()->Data());
        QCOMPARE(copy->SurfaceType(), SS::stBrushImage);
        QCOMPARE(QSize(copy->Width(), copy->Height()), QSize(70, 50));
        // Copied before the size: the depth needed the larger box.
        QCOMPARE(copy->ShadowDepth(), 5);
        QVERIFY(copy->LastBitmapFileNameandPath().isEmpty());

        // The menu ends with the properties entry; the dialog edits a
        // preview and the element takes its look back on OK only.
        QCOMPARE(copy->ContextMenu()->Items().back()->Caption, QStringLiteral("Properties"));
        int changes = f.panel->ChangeCount();
        // When the dialog returns false, neither the preview's changes nor the path reach the
        // element, and the panel's change count stays the same.
        SS::PropertiesDialog = [](SS& preview, QString& path) {
            preview.SetShape(SS::gstEllipse);
            preview.SetBounds(0, 0, 5, 5);
            path = QStringLiteral("b.bmp");
            return false;
        };
        copy->ShowProperties();
        QCOMPARE(copy->Shape(), SS::gstTriangleDown);
        QCOMPARE(f.panel->ChangeCount(), changes);
        SS::TGPShapeType shown = SS::gstStar;
        // When it returns true, the preview first shows the element's current shape. The element
        // then takes the preview's shape and the path but keeps its own size, and the panel
        // records a change.
        SS::PropertiesDialog = [&shown](SS& preview, QString& path) {
            shown = preview.Shape();
            preview.SetShape(SS::gstEllipse);
            preview.SetBounds(0, 0, 5, 5);
            path = QStringLiteral("b.bmp");
            return true;
        };
        copy->ShowProperties();
        QCOMPARE(shown, SS::gstTriangleDown);
        QCOMPARE(copy->Shape(), SS::gstEllipse);
        QCOMPARE(copy->LastBitmapFileNameandPath(), QStringLiteral("b.bmp"));
        QCOMPARE(copy->Width(), 70);
        QVERIFY(f.panel->ChangeCount() > changes);
    }

    void printsPolygonsInDotsAndTheRestInInches()
    {
        SS* s = Add(QRect(96, 48, 96, 96), [](SS& e) {
            e.SetShape(SS::gstTriangleUp);
            e.SetShadowOrient(SS::soLowerRight);
        });
        RecordingPrintSurface r;
        r.marginLeft = 0.25;
        r.marginTop = 0.125;
        // The element is 96 x 96 at (96, 48) pixels and is printed at 1 inch across and 2 inches
        // down, with margins of a quarter and an eighth of an inch.
        s->PrintTo(r, 1.0, 2.0);
        // Dots: Trunc((Left + x) * 600 / 96) + 600 - 150, and likewise down.
        const auto polys = r.Of(QStringLiteral("polygon"));
        QCOMPARE(polys.size(), std::size_t(2)); // the shadow, then the outline
        const auto clip = r.Of(QStringLiteral("clippolygon"));
        QCOMPARE(clip.size(), std::size_t(1));
        // The polygon clip uses the outline's own points.
        QCOMPARE(clip[0].values, polys[1].values);
        // Shape box (0, 0)-(91, 91): apex (45, 0) -> (96+45)*6.25 = 881.25.
        QCOMPARE(polys[1].values[0], 881.0 + 600 - 150);
        // 48 * 6.25 = 300 dots, plus 2 inches (1200 dots), minus the eighth-inch margin (75).
        QCOMPARE(polys[1].values[1], 48 * 6.25 + 1200 - 75);
        QCOMPARE(polys[0].values[0], polys[1].values[0] + 31); // shadow 5 px right: Trunc(146 * 6.25) - 881
        // The gradient: the 256 bands as one bitmap of a pixel per band,
        // from the element's dot corner over an area a quarter inch taller
        // than the element.
        QVERIFY(r.Of(QStringLiteral("fillrect")).empty());
        const auto bands = r.Of(QStringLiteral("stretch"));
        QCOMPARE(bands.size(), std::size_t(1));
        // The stretch rectangle is given in inches: the dot corner (600, 300) plus the offsets,
        // over 600, that is 2.0 and 2.5.
        QCOMPARE(bands[0].values[0], (600.0 + 600) / 600);
        QCOMPARE(bands[0].values[1], (300.0 + 1200) / 600);
        QCOMPARE(bands[0].values[2], (600.0 + 600 + 601) / 600);
        QCOMPARE(bands[0].values[3], (300.0 + 1200 + 601 + 150) / 600);
        QCOMPARE(r.images.size(), std::size_t(1));
        QCOMPARE(r.images[0].size(), QSize(1, 256));
        // Its top pixel matches the first row of a 1 x 256 gradient built from the shape's colours
        // with gdUp.
        QCOMPARE(r.images[0].pixel(0, 0), BuildGradientBitmap(1, 256, s->BackColor(), s->GradientToColor(), gdUp).pixel(0, 0));
        QCOMPARE(r.Of(QStringLiteral("endclip")).size(), std::size_t(1));
        // The outline pen: the outline width in hundredths of an inch.
        QCOMPARE(r.Of(QStringLiteral("pen")).back().values[2], -1.0);

        // A rectangle prints in inches.
        RecordingPrintSurface inches;
        // A rectangle with a texture on the same element.
        s->SetShape(SS::gstRectangle);
        s->SetSurfaceType(SS::stBrushImage);
        s->Image()->SetData(TexturePayload(1, 2, 3, 4));
        s->PrintTo(inches, 1.0, 2.0);
        const auto rects = inches.Of(QStringLiteral("rect"));
        QCOMPARE(rects.size(), std::size_t(2));
        // Of the two rectangles, the second matches the shape box: left 1 + 96 / 96 = 2 inches and
        // bottom 2 + (48 + 91) / 96.
        QCOMPARE(rects[1].values[0], 1.0 + 96 / 96.0);
        QCOMPARE(rects[1].values[3], 2.0 + (48 + 91) / 96.0);
        QCOMPARE(inches.Of(QStringLiteral("clip")).size(), std::size_t(1));
        // 2 x 2 tiles of Round(12.5) = 12 dots (halves to even) over 600
        // dots: 51 per row and column, each 0.01 inch larger.
        const auto tiles = inches.Of(QStringLiteral("stretch"));
        QCOMPARE(tiles.size(), std::size_t(51 * 51));
        QCOMPARE(tiles[0].values[2] - tiles[0].values[0], 12 / 600.0 + 0.01);
        QCOMPARE(tiles[1].values[0] - tiles[0].values[0], 12 / 600.0);
    }

    void printsVectorShapesAndLosslessBitmapsToPdf()
    {
        // The test needs the poppler tools pdfimages and pdftoppm to inspect the PDF, and it is
        // skipped without them.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("poppler-utils are not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("shapes.pdf"));
        SS* gradient = Add(QRect(0, 0, 96, 96), [](SS& e) {
            e.SetShape(SS::gstEllipse);
            e.SetFillDirection(gdRight);
            e.SetOutlineStyle(psClear);
        });
        SS* texture = Add(QRect(144, 0, 96, 96), [](SS& e) {
            e.SetShape(SS::gstStar);
            e.SetSurfaceType(SS::stBrushImage);
            e.Image()->SetData(TexturePayload(0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00));
        });
        {
            QPdfWriter writer(pdf);
            writer.setResolution(300);
            QPainter p(&writer);
            // Lossless rendering keeps the images from being stored as JPEG, which the listing
            // below rejects.
            p.setRenderHint(QPainter::LosslessImageRendering);
            TPainterPrintSurface surface(&p, 300, 300);
            // Three cards with the same two shapes, to show that their images are shared and not
            // written once per card.
            for (int card = 0; card < 3; ++card) {
                gradient->PrintTo(surface, 0.5, 0.5 + card * 1.5);
                texture->PrintTo(surface, 0.5, 0.5 + card * 1.5);
            }
        }
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(list.waitForFinished(30000));
        const QStringList lines =
            QString::fromLatin1(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QSet<QString> objects;
        // The first two lines of pdfimages -list are headers. In each row, column 8 is the
        // encoding and columns 10 and 11 are the object number and generation, which identify a
        // stored image.
        for (qsizetype i = 2; i < lines.size(); ++i) {
            const QStringList c = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(c.size() > 11 && c[8] != QLatin1String("jpeg"), qPrintable(lines[i]));
            objects.insert(c[10] + QLatin1Char(' ') + c[11]);
        }
        QVERIFY(lines.size() > 2);
        // The texture and the gradient's bands, each stored once for the
        // three cards.
        QCOMPARE(objects.size(), 2);
        QProcess raster;
        raster.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), QStringLiteral("1"),
                      QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
        QVERIFY(raster.waitForFinished(30000));
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        // The gradient runs left to right from red to blue across the
        // ellipse; the star shows the texture. (The page's own margins
        // move everything, so the ellipse is found first.)
        QRect ellipse;
        // The bounding box of the non-white pixels in the top-left 180 x 180 of the page is taken
        // as the first card's ellipse.
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 180; ++x)
                if (page.pixelColor(x, y) != Qt::white)
                    ellipse |= QRect(x, y, 1, 1);
        QVERIFY(qAbs(ellipse.width() - 96) <= 2 && qAbs(ellipse.height() - 96) <= 2);
        const int cy = ellipse.center().y();
        const QColor left = page.pixelColor(ellipse.left() + 8, cy), right = page.pixelColor(ellipse.right() - 8, cy);
        QVERIFY2(left.red() > 200 && left.blue() < 60, qPrintable(left.name()));
        QVERIFY2(right.blue() > 200 && right.red() < 60, qPrintable(right.name()));
        // The star begins 144 pixels to the right of the ellipse, and 48 more reaches its middle,
        // which shows the green texture.
        QCOMPARE(page.pixelColor(ellipse.left() + 144 + 48, cy), QColor(0, 255, 0));
    }
};

QTEST_MAIN(SuperShapeTest)
#include "SuperShapeTest.moc"
