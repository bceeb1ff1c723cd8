// make-art OUTPUT-FOLDER
//
// Draws the art library shipped with Pennaro: card backgrounds into
// OUTPUT-FOLDER/bg and seamless brush textures into OUTPUT-FOLDER/bmbrush.
// Every picture is drawn here from shapes, gradients and seeded noise, so the
// library is ours and comes out the same on every build.
//
// Backgrounds are designed on a card of 336 x 192 units (3.5 x 2 inches at
// 96 dots per inch). The PNG files are drawn at 1050 x 600 pixels, enough
// for printing at 300 dots per inch; the BMP files at 336 x 192 pixels.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Card units. CardPainter scales by image size over these, so the 1050 x 600 print image gets 1050
// / 336 = 3.125 pixels per unit in both directions and keeps the card's shape, while the 336 x 192
// screen image maps one unit to one pixel.
constexpr double kCardWidth = 336.0;
constexpr double kCardHeight = 192.0;
constexpr double kPi = 3.14159265358979323846;
const QSize kPrintSize(1050, 600);
const QSize kScreenSize(336, 192);

// A small seeded generator (splitmix64): the same pictures on every build.
class Random {
public:
    // The same seed always gives the same sequence. Each picture makes its own generator with a
    // fixed seed, so changing the draws in one picture leaves the others alone.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        // The state advances by a fixed odd step on each call; the two shift-xor-multiply rounds
        // then mix that state into the returned value.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Maps Uniform onto [low, high). Uniform keeps the top 53 bits of Next and divides by 2^53, so
    // it never reaches 1. For example, Between(-1, 1) with a Uniform of 0.25 gives -0.5.
    double Between(double low, double high) { return low + (high - low) * Uniform(); }

private:
    std::uint64_t state_;
};

// Value noise on a square lattice that wraps around, so that anything built
// from it tiles without a seam.
class TileNoise {
public:
    // Fills cells x cells values in [0, 1), row by row from one seeded generator. Cells must be
    // positive, because Wrap divides by it.
    TileNoise(int cells, std::uint64_t seed) : cells_(cells), values_(std::size_t(cells * cells))
    {
        Random random(seed);
        for (double& v : values_)
            v = random.Uniform();
    }
    // x and y in lattice cells; the result is in [0, 1].
    double At(double x, double y) const
    {
        // Bilinear blend of the four surrounding lattice values, eased by Smooth. Because x1
        // wraps, the last column blends into the first. With cells 4 and x 3.5, x0 is 3, x1 is 0
        // and tx is 0.5, so the edge of the tile meets its own start.
        const double fx = std::floor(x), fy = std::floor(y);
        const int x0 = Wrap(int(fx)), y0 = Wrap(int(fy));
        const int x1 = Wrap(x0 + 1), y1 = Wrap(y0 + 1);
        const double tx = Smooth(x - fx), ty = Smooth(y - fy);
        const double top = Mix(Value(x0, y0), Value(x1, y0), tx);
        const double bottom = Mix(Value(x0, y1), Value(x1, y1), tx);
        return Mix(top, bottom, ty);
    }

private:
    // In C++, % keeps the sign of i, so a second modulo brings negatives into range. For i = -1
    // and cells 4: -1 % 4 = -1, plus 4 is 3, and 3 % 4 = 3.
    int Wrap(int i) const { return ((i % cells_) + cells_) % cells_; }
    double Value(int x, int y) const { return values_[std::size_t(y * cells_ + x)]; }
    // 3t² - 2t³ has zero slope at 0 and 1, which hides creases along the lattice lines. For t =
    // 0.25 it gives 0.15625.
    static double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }
    static double Mix(double a, double b, double t) { return a + (b - a) * t; }

    int cells_;
    std::vector<double> values_;
};

// Fractal noise over a tile of the given size in pixels, repeating at its
// edges: octaves of cells, 2 x cells, 4 x cells ... lattice cells across.
class TileFractal {
public:
    // Octave i uses cells << i lattice cells and a seed offset by i x 7919, so the octaves differ.
    // With cells 6 and 5 octaves, the octaves have 6, 12, 24, 48 and 96 cells.
    TileFractal(int tileWidth, int tileHeight, int cells, int octaves, std::uint64_t seed)
        : width_(tileWidth), height_(tileHeight)
    {
        for (int i = 0; i < octaves; ++i) {
            const int n = cells << i;
            octaves_.push_back({n, TileNoise(n, seed + std::uint64_t(i) * 7919u)});
        }
    }
    // In [0, 1].
    double At(double x, double y) const
    {
        // The weights halve from 0.5, and dividing by their total keeps the result in [0, 1]; for
        // three octaves the total is 0.875. Scaling x by Cells / width puts exactly Cells lattice
        // cells across the tile, so x = width wraps to cell 0 and the noise repeats at the edges.
        double sum = 0.0, weight = 0.5, total = 0.0;
        for (const Octave& o : octaves_) {
            sum += weight * o.Noise.At(x / width_ * o.Cells, y / height_ * o.Cells);
            total += weight;
            weight *= 0.5;
        }
        return sum / total;
    }

private:
    struct Octave {
        int Cells;
        TileNoise Noise;
    };
    double width_, height_;
    std::vector<Octave> octaves_;
};

QColor Hex(const char* text)
{
    return QColor(QString::fromLatin1(text));
}

// Works on its own copy of c and returns it with alpha in [0, 1].
QColor WithAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

// Rounds to the nearest integer, then clamps. For example, 250 x 1.03 = 257.5 rounds to 258 and is
// held at 255, and any negative value becomes 0.
int Clamp255(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

// Multiplies each pixel's colour by 1 + amount x (noise - 0.5) x 2.
void Grain(QImage& image, const TileFractal& noise, double amount)
{
    // The image must use a 32-bit pixel format, since each scan line is read as QRgb; WriteAll
    // makes Format_RGB32 images. The factor lies in [1 - amount, 1 + amount]. With amount 0.025
    // and noise 0.9 it is 1 + 0.025 x 0.4 x 2 = 1.02. qRgb writes an opaque alpha.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double f = 1.0 + amount * (noise.At(x, y) - 0.5) * 2.0;
            const QRgb p = line[x];
            line[x] = qRgb(Clamp255(qRed(p) * f), Clamp255(qGreen(p) * f), Clamp255(qBlue(p) * f));
        }
    }
}

// A painter whose units are those of the 336 x 192 card, antialiased.
class CardPainter : public QPainter {
public:
    // Scaling maps card units onto whatever pixel size the image has, so every background can be
    // drawn once in card units. Painting ends when the painter is destroyed.
    explicit CardPainter(QImage* image) : QPainter(image)
    {
        setRenderHint(QPainter::Antialiasing);
        setRenderHint(QPainter::SmoothPixmapTransform);
        scale(image->width() / kCardWidth, image->height() / kCardHeight);
    }
};

// Round caps and joins soften the ends and corners of the strokes.
QPen Line(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// ---------------------------------------------------------------------------
// Backgrounds

void MorningMist(QImage& image)
{
    CardPainter p(&image);
    QLinearGradient sky(0, 0, 0, kCardHeight);
    sky.setColorAt(0.0, Hex("#f6f9fc"));
    sky.setColorAt(1.0, Hex("#dce7f2"));
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), sky);
    // A soft band of light across the card.
    QLinearGradient light(0, 40, 336, 150);
    light.setColorAt(0.0, WithAlpha(Qt::white, 0.0));
    light.setColorAt(0.5, WithAlpha(Qt::white, 0.55));
    light.setColorAt(1.0, WithAlpha(Qt::white, 0.0));
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), light);
    // The band covers units 183 to 192 at the bottom. The thin line above it runs from 179.5 to
    // 180.9, which leaves a gap of 2.1 units.
    p.fillRect(QRectF(0, kCardHeight - 9, kCardWidth, 9), Hex("#3d5a80"));
    p.fillRect(QRectF(0, kCardHeight - 12.5, kCardWidth, 1.4), Hex("#98c1d9"));
}

void IvoryLinen(QImage& image)
{
    // The pixel pass runs before any painter is made, so the frame drawn afterwards is not
    // modulated.
    image.fill(Hex("#fbf7ee"));
    // Threads: each row and each column a shade of its own, plus grain.
    Random random(11);
    // Rows and columns are sized in pixels, so the thread spacing is one pixel whatever the image
    // size. Rows take their values from the generator before columns, so swapping the two loops
    // changes the cloth.
    std::vector<double> rows(std::size_t(image.height())), columns(std::size_t(image.width()));
    for (double& r : rows)
        r = random.Between(-1.0, 1.0);
    for (double& c : columns)
        c = random.Between(-1.0, 1.0);
    // 64 cells across 1050 pixels gives about 16 pixels per cell in the coarsest octave.
    const TileFractal fine = TileFractal(image.width(), image.height(), 64, 3, 12);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The largest change is 0.018 + 0.018 + 0.015 = 0.051. For example, a row of 0.5, a
            // column of -1 and noise of 0.5 give 1 + 0.009 - 0.018 = 0.991.
            const double f = 1.0 + 0.018 * rows[std::size_t(y)] + 0.018 * columns[std::size_t(x)] +
                             0.03 * (fine.At(x, y) - 0.5);
            const QRgb px = line[x];
            line[x] = qRgb(Clamp255(qRed(px) * f), Clamp255(qGreen(px) * f), Clamp255(qBlue(px) * f));
        }
    }
    CardPainter p(&image);
    p.setPen(Line(Hex("#c2b08c"), 0.8));
    // The frame is inset 9 units on every side, so it is 318 x 174 units.
    p.drawRect(QRectF(9, 9, kCardWidth - 18, kCardHeight - 18));
}

void SlateCorner(QImage& image)
{
    CardPainter p(&image);
    QLinearGradient paper(0, 0, kCardWidth, kCardHeight);
    paper.setColorAt(0.0, Qt::white);
    paper.setColorAt(1.0, Hex("#eef0f3"));
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), paper);

    // The path starts on the right edge at y 96, curves down to the bottom edge at x 178, and
    // closes through the bottom-right corner.
    QPainterPath sweep;
    sweep.moveTo(kCardWidth, 96);
    sweep.cubicTo(300, 150, 250, 178, 178, kCardHeight);
    sweep.lineTo(kCardWidth, kCardHeight);
    sweep.closeSubpath();
    // The gradient runs from the bottom-right corner towards (240, 120), so the colour changes
    // across the sweep.
    QLinearGradient slate(kCardWidth, kCardHeight, 240, 120);
    slate.setColorAt(0.0, Hex("#26323f"));
    slate.setColorAt(1.0, Hex("#3b4b5c"));
    p.fillPath(sweep, slate);

    // The stroke runs a little above and to the left of the sweep's curve: it starts at y 86
    // instead of 96 and ends at x 160 instead of 178.
    QPainterPath edge;
    edge.moveTo(kCardWidth, 86);
    edge.cubicTo(294, 143, 240, 172, 160, kCardHeight);
    p.setPen(Line(Hex("#c9a227"), 1.2));
    p.drawPath(edge);
}

void ClassicBorder(QImage& image)
{
    CardPainter p(&image);
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), Hex("#fdfaf2"));
    const QColor navy = Hex("#1f3a5f");
    // The heavy outer frame is inset 7 units and the thin inner frame 11.5 units. Square caps and
    // mitre joins keep their corners sharp.
    p.setPen(QPen(navy, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(7, 7, kCardWidth - 14, kCardHeight - 14));
    p.setPen(QPen(navy, 0.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QRectF inner(11.5, 11.5, kCardWidth - 23, kCardHeight - 23);
    p.drawRect(inner);
    // A small diamond over each inner corner.
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    // Each diamond is centred on an inner corner, with its points 3.2 units away from the corner.
    for (const QPointF& c : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        const double r = 3.2;
        p.drawPolygon(QPolygonF({c + QPointF(0, -r), c + QPointF(r, 0), c + QPointF(0, r), c + QPointF(-r, 0)}));
    }
    // This runs after the diamonds, so a dot in the paper colour is cut into the middle of each
    // one.
    p.setBrush(Hex("#fdfaf2"));
    for (const QPointF& c : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        p.drawEllipse(c, 0.9, 0.9);
}

void SageWaves(QImage& image)
{
    CardPainter p(&image);
    QLinearGradient paper(0, 0, 0, kCardHeight);
    paper.setColorAt(0.0, Qt::white);
    paper.setColorAt(1.0, Hex("#f4f8f1"));
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), paper);
    // base is the wave's centre line in y, height its amplitude, phase its start in radians, and
    // cycles the number of periods across the card's width.
    struct Wave {
        double base, height, phase, cycles;
        const char* color;
        double alpha;
    };
    const std::array<Wave, 3> waves = {{
        {150, 9, 0.4, 1.2, "#a3b18a", 0.45},
        {162, 7, 2.1, 1.5, "#588157", 0.40},
        {174, 5, 4.0, 1.1, "#3a5a40", 0.85},
    }};
    for (const Wave& w : waves) {
        QPainterPath path;
        path.moveTo(0, kCardHeight);
        // 169 points, 2 units apart. For the first wave at x 168, y = 150 + 9 sin(0.4 + 2π x 0.6),
        // which is about 142.3. The waves are filled in order, so the later, lower and more opaque
        // ones lie over the earlier ones.
        for (int i = 0; i <= 168; ++i) {
            const double x = kCardWidth * i / 168.0;
            const double y = w.base + w.height * std::sin(w.phase + 2.0 * kPi * w.cycles * x / kCardWidth);
            path.lineTo(x, y);
        }
        path.lineTo(kCardWidth, kCardHeight);
        path.closeSubpath();
        p.fillPath(path, WithAlpha(Hex(w.color), w.alpha));
    }
}

void DottedGrid(QImage& image)
{
    CardPainter p(&image);
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), Hex("#fafaf7"));
    p.setPen(Qt::NoPen);
    p.setBrush(Hex("#d3d0c8"));
    // The dots are 8 units apart: 23 rows from y 8 to 184 and 39 columns from x 28 to 332.
    // Starting at x 28 keeps them clear of the stripes drawn at 0 to 14 and 17 to 18.5.
    for (double y = 8; y < kCardHeight; y += 8)
        for (double x = 28; x < kCardWidth; x += 8)
            p.drawEllipse(QPointF(x, y), 0.65, 0.65);
    p.fillRect(QRectF(0, 0, 14, kCardHeight), Hex("#2a9d8f"));
    p.fillRect(QRectF(17, 0, 1.5, kCardHeight), Hex("#e9c46a"));
}

void Sunrise(QImage& image)
{
    CardPainter p(&image);
    // The glow is centred on the bottom-left corner. Its radius of 330 is less than the card's
    // diagonal, about 387, so the far top-right corner lies past the last stop.
    QRadialGradient glow(QPointF(0, kCardHeight), 330);
    glow.setColorAt(0.0, Hex("#ffd3a8"));
    glow.setColorAt(0.45, Hex("#fff0e3"));
    glow.setColorAt(1.0, Qt::white);
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), glow);
    // Faint rays from the corner.
    p.setPen(Qt::NoPen);
    p.setBrush(WithAlpha(Qt::white, 0.28));
    // Nine rays, each 4 degrees wide, starting at 1, 11, ..., 81 degrees. y is negated because it
    // grows downward, so the rays open upward from the corner. A length of 420 is longer than the
    // card's diagonal, so every ray runs off the card.
    for (int i = 0; i < 9; ++i) {
        const double a0 = (i * 10.0 + 1.0) * kPi / 180.0, a1 = a0 + 4.0 * kPi / 180.0;
        const QPointF c(0, kCardHeight);
        const double r = 420;
        p.drawPolygon(QPolygonF({c, c + QPointF(r * std::cos(a0), -r * std::sin(a0)),
                                 c + QPointF(r * std::cos(a1), -r * std::sin(a1))}));
    }
}

// A fan of arcs and spokes in the corner at the painter's origin, opening
// towards positive x and y.
void DecoFan(QPainter& p, const QColor& gold)
{
    // Qt measures arc angles in sixteenths of a degree. Going from 270 to 360 covers the quadrant
    // of positive x and y on screen. The radii are 14, 21, ..., 56, which gives seven arcs.
    p.setPen(Line(gold, 0.7));
    p.setBrush(Qt::NoBrush);
    for (double r = 14; r <= 56; r += 7)
        p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), 270 * 16, 90 * 16);
    p.setPen(Line(gold, 0.45));
    // Five spokes at 15 to 75 degrees run from the innermost arc at 14 to the outermost at 56.
    for (int i = 1; i < 6; ++i) {
        const double a = i * 15.0 * kPi / 180.0;
        p.drawLine(QPointF(14 * std::cos(a), 14 * std::sin(a)), QPointF(56 * std::cos(a), 56 * std::sin(a)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPie(QRectF(-8, -8, 16, 16), 270 * 16, 90 * 16);
}

void DecoCorners(QImage& image)
{
    CardPainter p(&image);
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), Hex("#fbf9f4"));
    const QColor gold = Hex("#b08d57");
    // save and restore keep each fan's transform apart. The second fan is turned 180 degrees about
    // the inset bottom-right corner, so it opens back into the card.
    p.save();
    p.translate(6, 6);
    DecoFan(p, gold);
    p.restore();
    p.save();
    p.translate(kCardWidth - 6, kCardHeight - 6);
    p.rotate(180);
    DecoFan(p, gold);
    p.restore();
    p.setPen(Line(gold, 0.6));
    // The fan reaches 6 + 56 = 62 units, so starting the rule at 66 leaves a gap of 4 units. The
    // bottom rule mirrors it.
    p.drawLine(QPointF(66, 6), QPointF(kCardWidth - 6, 6));
    p.drawLine(QPointF(6, kCardHeight - 6), QPointF(kCardWidth - 66, kCardHeight - 6));
}

void NavyPinstripe(QImage& image)
{
    CardPainter p(&image);
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), Hex("#f6f8fb"));
    p.setPen(QPen(Hex("#e1e7ef"), 0.7));
    // Each line rises at 45 degrees from (x, 192) to (x + 192, 0). Starting at x = -192 lets lines
    // that begin left of the card still cover its top-left corner.
    for (double x = -kCardHeight; x < kCardWidth; x += 7)
        p.drawLine(QPointF(x, kCardHeight), QPointF(x + kCardHeight, 0));
    p.fillRect(QRectF(0, 0, kCardWidth, 10), Hex("#1d3557"));
    p.fillRect(QRectF(0, 10, kCardWidth, 1.6), Hex("#e63946"));
}

// An irregular round blob for the watercolour wash.
QPainterPath Blob(QPointF centre, double radius, Random& random)
{
    // 48 segments. i runs up to 48, so the last point repeats the first and closes the outline.
    // wobble stays between 0.77 and 1.23. Each call takes five values from random, so the caller's
    // later draws depend on it.
    QPainterPath path;
    const int points = 48;
    std::array<double, 5> phase{};
    for (double& f : phase)
        f = random.Between(0, 2 * kPi);
    for (int i = 0; i <= points; ++i) {
        const double a = 2 * kPi * i / points;
        const double wobble = 1.0 + 0.10 * std::sin(2 * a + phase[0]) + 0.06 * std::sin(3 * a + phase[1]) +
                              0.04 * std::sin(5 * a + phase[2]) + 0.03 * std::sin(7 * a + phase[3]);
        const QPointF pt = centre + QPointF(radius * wobble * std::cos(a), radius * wobble * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    return path;
}

void Watercolour(QImage& image)
{
    image.fill(Qt::white);
    {
        // The painter is scoped so that it ends before Grain writes pixels directly.
        CardPainter p(&image);
        Random random(23);
        const std::array<const char*, 5> colours = {"#f4a261", "#e9c46a", "#a8dadc", "#cdb4db", "#bde0fe"};
        for (int i = 0; i < 14; ++i) {
            // The centres lie from x 210 to 350 and from y -10 to 200, so the washes gather on the
            // right and run off the edges. Each blob draws its centre, then its radius, then
            // Blob's phases, all from the one generator.
            const QPointF centre(random.Between(210, 350), random.Between(-10, 200));
            const double radius = random.Between(28, 62);
            const QColor c = Hex(colours[std::size_t(i) % colours.size()]);
            // The gradient reaches 1.1 x radius, while the blob's edge can reach 1.23 x radius;
            // the colours cycle through the five entries by i.
            QRadialGradient wash(centre, radius * 1.1);
            wash.setColorAt(0.0, WithAlpha(c, 0.30));
            wash.setColorAt(0.75, WithAlpha(c, 0.22));
            wash.setColorAt(1.0, WithAlpha(c, 0.05));
            p.fillPath(Blob(centre, radius, random), wash);
        }
    }
    Grain(image, TileFractal(image.width(), image.height(), 96, 3, 24), 0.025);
}

// Curls and leaves in the corner at the painter's origin, growing towards
// positive x and y.
void Vine(QPainter& p, const QColor& colour)
{
    // The upright stem rises from (4, 70) to (70, 6). The crossing stem runs from (12, 12) to (92,
    // 22).
    QPainterPath upright, across;
    upright.moveTo(4, 70);
    upright.cubicTo(4, 30, 20, 8, 70, 6);
    across.moveTo(12, 12);
    across.cubicTo(40, 16, 60, 30, 92, 22);
    p.setPen(Line(colour, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(upright);
    p.drawPath(across);

    // Spiral curls at the ends.
    auto curl = [&p](QPointF centre, double radius, double start, int turnsSign) {
        // 61 points making 1.6 turns while the radius shrinks to 20 percent. turnsSign sets the
        // direction of the turn.
        QPainterPath s;
        for (int i = 0; i <= 60; ++i) {
            const double t = i / 60.0;
            const double a = start + turnsSign * t * 1.6 * 2 * kPi;
            const double r = radius * (1.0 - 0.8 * t);
            const QPointF pt = centre + QPointF(r * std::cos(a), r * std::sin(a));
            if (i == 0)
                s.moveTo(pt);
            else
                s.lineTo(pt);
        }
        p.drawPath(s);
    };
    p.setPen(Line(colour, 0.9));
    // Each centre lies one radius from a stem end, at the start angle, so the spiral begins on
    // that end. Here it is (11, 70) plus 7 at angle π, which is (4, 70).
    curl(QPointF(4 + 7, 70), 7, kPi, -1);
    curl(QPointF(70, 6 + 7), 7, -kPi / 2, 1);
    curl(QPointF(92, 22 - 6), 6, kPi / 2, -1);

    // Leaves on the stems, sides taking turns, pointing along the growth.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // angleAtPercent counts degrees counterclockwise, while rotate turns clockwise on screen,
    // hence the minus. Adding ±42 degrees sets each leaf off to alternate sides.
    auto leavesOn = [&p](const QPainterPath& stem, std::initializer_list<double> places, double length) {
        int side = 1;
        for (double at : places) {
            p.save();
            p.translate(stem.pointAtPercent(at));
            p.rotate(-stem.angleAtPercent(at) + side * 42.0);
            QPainterPath leaf;
            leaf.moveTo(0, 0);
            // Quadratic controls at ±0.38 x length make a lens about 0.19 x length wide on each
            // side. The length shrinks by 0.92 per leaf: 9, 8.28, 7.62, 7.01.
            leaf.quadTo(length * 0.5, -length * 0.38, length, 0);
            leaf.quadTo(length * 0.5, length * 0.38, 0, 0);
            p.drawPath(leaf);
            p.restore();
            side = -side;
            length *= 0.92;
        }
    };
    leavesOn(upright, {0.22, 0.38, 0.54, 0.7}, 9);
    leavesOn(across, {0.3, 0.5, 0.7}, 8);
    // A dot at the start of the crossing stem.
    p.drawEllipse(QPointF(12, 12), 1.8, 1.8);
}

void VineFlourish(QImage& image)
{
    CardPainter p(&image);
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), Hex("#fcf9f3"));
    const QColor burgundy = Hex("#7a2e4a");
    // The same mirroring as DecoCorners: a vine in the top-left corner and a vine turned 180
    // degrees in the bottom-right.
    p.save();
    p.translate(6, 6);
    Vine(p, burgundy);
    p.restore();
    p.save();
    p.translate(kCardWidth - 6, kCardHeight - 6);
    p.rotate(180);
    Vine(p, burgundy);
    p.restore();
}

void CharcoalBand(QImage& image)
{
    CardPainter p(&image);
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), Qt::white);
    const QRectF band(0, 0, 92, kCardHeight);
    p.fillRect(band, Hex("#2b2d42"));
    p.save();
    // The clip keeps the hatching inside the 92-unit band. restore removes the clip before the
    // accent stripe, which runs from 95 to 97.2 units.
    p.setClipRect(band);
    p.setPen(QPen(Hex("#34374f"), 1.0));
    for (double x = -kCardHeight; x < band.right(); x += 5)
        p.drawLine(QPointF(x, kCardHeight), QPointF(x + kCardHeight, 0));
    p.restore();
    p.fillRect(QRectF(95, 0, 2.2, kCardHeight), Hex("#ef8354"));
}

void Parchment(QImage& image)
{
    // Six cells in five octaves give 6 to 96 cells across the image.
    const TileFractal mottle = TileFractal(image.width(), image.height(), 6, 5, 31);
    const QColor base = Hex("#f4ead4");
    const QColor edge = Hex("#d8c39b");
    const double cx = image.width() / 2.0, cy = image.height() / 2.0;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double dx = (x - cx) / cx, dy = (y - cy) / cy;
            // d is an elliptic distance from the centre, reduced by 0.35 and clamped. At a corner,
            // dx = dy = 1, so d = sqrt(1.6) - 0.35, about 0.915, and t is about 0.92 before the
            // noise. Near the centre d is 0, so t comes from the noise alone and stays at or below
            // 0.125.
            const double d = std::clamp(std::sqrt(dx * dx * 0.8 + dy * dy * 0.8) - 0.35, 0.0, 1.0);
            const double t = std::clamp(d * d * 1.1 + 0.25 * (mottle.At(x, y) - 0.5), 0.0, 1.0);
            line[x] = qRgb(Clamp255(base.red() + (edge.red() - base.red()) * t),
                           Clamp255(base.green() + (edge.green() - base.green()) * t),
                           Clamp255(base.blue() + (edge.blue() - base.blue()) * t));
        }
    }
    Grain(image, TileFractal(image.width(), image.height(), 128, 2, 32), 0.02);
}

void Facets(QImage& image)
{
    CardPainter p(&image);
    p.fillRect(QRectF(0, 0, kCardWidth, kCardHeight), Qt::white);
    // A jittered grid over the right part, split into triangles that fade
    // towards the card's middle.
    Random random(41);
    const int columns = 7, rows = 6;
    // step is 146 / 6 x 1.05, about 25.55 units, so the last column sits near x 343, past the
    // right edge. rowStep is 192 / 5 = 38.4.
    const double left = 190, step = (kCardWidth - left) / (columns - 1) * 1.05;
    const double rowStep = kCardHeight / (rows - 1);
    std::vector<QPointF> points;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const bool border = r == 0 || r == rows - 1 || c == columns - 1;
            // Points on the top row, the bottom row and the last column get no x jitter. Only the
            // top and bottom rows are held in y, so the last column still moves up and down.
            // Random values are drawn only for jittered coordinates, in row order.
            const double jx = border ? 0 : random.Between(-7, 7), jy = (r == 0 || r == rows - 1) ? 0 : random.Between(-7, 7);
            points.emplace_back(left + c * step + jx, r * rowStep + jy);
        }
    const std::array<const char*, 4> shades = {"#dfe6ee", "#c9d5e2", "#b4c4d6", "#9fb3ca"};
    p.setPen(QPen(WithAlpha(Qt::white, 0.8), 0.5));
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            const QPointF a = points[std::size_t(r * columns + c)], b = points[std::size_t(r * columns + c + 1)];
            const QPointF d = points[std::size_t((r + 1) * columns + c)];
            const QPointF e = points[std::size_t((r + 1) * columns + c + 1)];
            // For column 0 the fade is 0.5 / 5.5, about 0.09, giving an alpha of about 0.157. For
            // column 5 it is 1, giving an alpha of 0.95.
            const double fade = std::clamp((c + 0.5) / (columns - 1.5), 0.0, 1.0);
            // Two triangles share the diagonal from a to e. Each takes its shade from the same
            // generator that set the jitter.
            for (const QPolygonF& tri : {QPolygonF({a, b, e}), QPolygonF({a, e, d})}) {
                const QColor shade = Hex(shades[std::size_t(random.Next() % shades.size())]);
                p.setBrush(WithAlpha(shade, 0.15 + 0.8 * fade * fade));
                p.drawPolygon(tri);
            }
        }
}

// ---------------------------------------------------------------------------
// Textures: every one tiles without a seam.

// Draws with the painter at the tile's origin and at the eight neighbouring
// tiles' origins, so that shapes crossing an edge come in on the other side.
template <typename Draw>
void Wrapped(QImage& tile, Draw draw)
{
    // A plain painter, so the units are pixels. A shape is caught on the far side only if it
    // reaches no more than one tile width beyond an edge.
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            p.save();
            p.translate(dx * tile.width(), dy * tile.height());
            draw(p);
            p.restore();
        }
}

void LinenTexture(QImage& tile)
{
    // Rows and columns are sized to the tile, so row 127 next to the following tile's row 0 is
    // just another pair of neighbouring rows, and no seam appears.
    tile.fill(Hex("#efe6d6"));
    Random random(51);
    std::vector<double> rows(std::size_t(tile.height())), columns(std::size_t(tile.width()));
    for (double& r : rows)
        r = random.Between(-1.0, 1.0);
    for (double& c : columns)
        c = random.Between(-1.0, 1.0);
    const TileFractal fine = TileFractal(tile.width(), tile.height(), 16, 3, 52);
    for (int y = 0; y < tile.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < tile.width(); ++x) {
            const double f = 1.0 + 0.035 * rows[std::size_t(y)] + 0.035 * columns[std::size_t(x)] +
                             0.05 * (fine.At(x, y) - 0.5);
            const QRgb px = line[x];
            line[x] = qRgb(Clamp255(qRed(px) * f), Clamp255(qGreen(px) * f), Clamp255(qBlue(px) * f));
        }
    }
}

void PaperTexture(QImage& tile)
{
    tile.fill(Hex("#f7f5f0"));
    Grain(tile, TileFractal(tile.width(), tile.height(), 8, 5, 61), 0.035);
}

void SandTexture(QImage& tile)
{
    tile.fill(Hex("#e8d9b8"));
    Grain(tile, TileFractal(tile.width(), tile.height(), 32, 3, 71), 0.06);
    Random random(72);
    // A 128 x 128 tile gets 16384 / 24 = 682 specks. Positions can repeat, which compounds the
    // change. The factor leans towards darkening. Single pixels never cross an edge, so the tile
    // stays seamless.
    for (int i = 0; i < tile.width() * tile.height() / 24; ++i) {
        const int x = int(random.Next() % std::uint64_t(tile.width()));
        const int y = int(random.Next() % std::uint64_t(tile.height()));
        const QRgb px = tile.pixel(x, y);
        const double f = random.Between(0.86, 1.08);
        tile.setPixel(x, y, qRgb(Clamp255(qRed(px) * f), Clamp255(qGreen(px) * f), Clamp255(qBlue(px) * f)));
    }
}

void MarbleTexture(QImage& tile)
{
    const TileFractal turbulence = TileFractal(tile.width(), tile.height(), 4, 5, 81);
    const QColor stone = Hex("#f3f3f1");
    const QColor vein = Hex("#9ca6b3");
    for (int y = 0; y < tile.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < tile.width(); ++x) {
            // Whole periods across the tile keep the veins seamless.
            const double u = 2 * kPi * (double(x) / tile.width() + double(y) / tile.height());
            // u makes one whole period across x and one across y, and the turbulence tiles too.
            const double v = std::sin(2 * u + 9.0 * turbulence.At(x, y));
            // The sixth power sharpens the veins to where v is near 0. For v = 0.1, t is about
            // 0.40; for v = 0.5, t is about 0.012.
            const double t = std::pow(1.0 - std::abs(v), 6.0) * 0.75;
            line[x] = qRgb(Clamp255(stone.red() + (vein.red() - stone.red()) * t),
                           Clamp255(stone.green() + (vein.green() - stone.green()) * t),
                           Clamp255(stone.blue() + (vein.blue() - stone.blue()) * t));
        }
    }
}

void WeaveTexture(QImage& tile)
{
    // Basket weave: 16-pixel squares of three threads, turning a quarter
    // from one square to the next.
    tile.fill(Hex("#d9cbb0"));
    // A 64-pixel tile holds 4 x 4 squares. Since 4 is even, the alternating direction lines up
    // across the tile's edges.
    const int square = 16;
    Wrapped(tile, [&](QPainter& p) {
        for (int sy = 0; sy < tile.height() / square; ++sy)
            for (int sx = 0; sx < tile.width() / square; ++sx) {
                const bool across = (sx + sy) % 2 == 0;
                for (int i = 0; i < 3; ++i) {
                    // Threads start every 16 / 3 pixels and are about 4.13 pixels wide. Every
                    // rectangle lies inside the tile, so the eight shifted copies fall wholly
                    // outside it.
                    const double o = i * square / 3.0 + 0.6;
                    const QRectF thread = across ? QRectF(sx * square + 0.5, sy * square + o, square - 1, square / 3.0 - 1.2)
                                                 : QRectF(sx * square + o, sy * square + 0.5, square / 3.0 - 1.2, square - 1);
                    QLinearGradient shade(thread.topLeft(), across ? thread.bottomLeft() : thread.topRight());
                    shade.setColorAt(0.0, Hex("#f1e7d3"));
                    shade.setColorAt(1.0, Hex("#cdbb98"));
                    p.setPen(Qt::NoPen);
                    p.setBrush(shade);
                    p.drawRoundedRect(thread, 1.5, 1.5);
                }
            }
    });
}

void DotsTexture(QImage& tile)
{
    tile.fill(Qt::white);
    Wrapped(tile, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Hex("#c6d8ec"));
        // On a 32-pixel tile the dots sit at (8, 8) and (24, 24), which staggers them when the
        // tiles repeat.
        p.drawEllipse(QPointF(tile.width() * 0.25, tile.height() * 0.25), 3.0, 3.0);
        p.drawEllipse(QPointF(tile.width() * 0.75, tile.height() * 0.75), 3.0, 3.0);
    });
}

void CrosshatchTexture(QImage& tile)
{
    tile.fill(Hex("#fbfbfa"));
    Wrapped(tile, [&](QPainter& p) {
        p.setPen(QPen(Hex("#d4d7db"), 0.8));
        const double w = tile.width(), h = tile.height();
        // On a 16-pixel tile o is 0 and 8. Each line runs past the right edge, and the copy drawn
        // one tile to the left brings that part back in.
        for (double o = 0; o < w; o += w / 2) {
            p.drawLine(QPointF(o, 0), QPointF(o + w, h));
            p.drawLine(QPointF(o, h), QPointF(o + w, 0));
        }
    });
}

// ---------------------------------------------------------------------------

struct Picture {
    const char* Name;
    // Format is used both as the file extension and as the format given to QImage::save.
    const char* Format; // "png" or "bmp"
    QSize Size;
    // Draw receives an image that is already white and in Format_RGB32.
    void (*Draw)(QImage&);
};

// Each Name becomes a file name in the bg folder.
const std::array<Picture, 14> kBackgrounds = {{
    {"MorningMist", "png", kPrintSize, MorningMist},
    {"IvoryLinen", "png", kPrintSize, IvoryLinen},
    {"SlateCorner", "png", kPrintSize, SlateCorner},
    {"SageWaves", "png", kPrintSize, SageWaves},
    {"DecoCorners", "png", kPrintSize, DecoCorners},
    {"Watercolour", "png", kPrintSize, Watercolour},
    {"VineFlourish", "png", kPrintSize, VineFlourish},
    {"Parchment", "png", kPrintSize, Parchment},
    {"Facets", "png", kPrintSize, Facets},
    {"ClassicBorder", "bmp", kScreenSize, ClassicBorder},
    {"DottedGrid", "bmp", kScreenSize, DottedGrid},
    {"Sunrise", "bmp", kScreenSize, Sunrise},
    {"NavyPinstripe", "bmp", kScreenSize, NavyPinstripe},
    {"CharcoalBand", "bmp", kScreenSize, CharcoalBand},
}};

// Each Name becomes a file name in the bmbrush folder.
const std::array<Picture, 7> kTextures = {{
    {"Linen", "png", QSize(128, 128), LinenTexture},
    {"Paper", "png", QSize(128, 128), PaperTexture},
    {"Sand", "png", QSize(128, 128), SandTexture},
    {"Marble", "png", QSize(256, 256), MarbleTexture},
    {"Weave", "png", QSize(64, 64), WeaveTexture},
    {"Dots", "bmp", QSize(32, 32), DotsTexture},
    {"Crosshatch", "bmp", QSize(16, 16), CrosshatchTexture},
}};

// Writes the pictures into folder, after removing what an earlier run left
// there (a picture dropped from the library must not linger). False when a
// file cannot be written.
template <std::size_t N>
bool WriteAll(const QString& folder, const std::array<Picture, N>& pictures)
{
    QDir dir(folder);
    // mkpath creates the folder and any missing parents, and succeeds when the folder already
    // exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make-art: cannot create %s\n", qPrintable(folder));
        return false;
    }
    // Only PNG and BMP files are removed; other files and subfolders are left as they are.
    for (const QString& old : dir.entryList({QStringLiteral("*.png"), QStringLiteral("*.bmp")}, QDir::Files))
        dir.remove(old);
    for (const Picture& picture : pictures) {
        // RGB32 is needed by the drawing functions that read scan lines as QRgb.
        QImage image(picture.Size, QImage::Format_RGB32);
        image.fill(Qt::white);
        picture.Draw(image);
        const QString path = dir.filePath(QString::fromLatin1(picture.Name) + QLatin1Char('.') +
                                          QString::fromLatin1(picture.Format));
        // It stops at the first failure, so the pictures already saved stay and the later ones are
        // never written.
        if (!image.save(path, picture.Format)) {
            std::fprintf(stderr, "make-art: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing is shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is created before any image is painted.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // The argument list includes the program's own name, so exactly one folder must be given. A
    // wrong count returns 2, and a failed write returns 1.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make-art OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(args[1]);
    // The textures are only attempted when all the backgrounds were written.
    if (!WriteAll(out.filePath(QStringLiteral("bg")), kBackgrounds) ||
        !WriteAll(out.filePath(QStringLiteral("bmbrush")), kTextures))
        return 1;
    return 0;
}
