// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the splash picture: a mountain tarn at night, with a sound wave that turns into a
// film strip across it. The band at y 40..100 (title) and the one at y 500..550 (organisation)
// stay dark and plain, since the program writes the names there in white.
//
// Usage: tarnwhistle_draw_splash <output.png>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int SHORE = 372;

void sky(QPainter &p)
{
    QLinearGradient gradient(0, 0, 0, SHORE);
    gradient.setColorAt(0.0, QColor(8, 14, 28));
    gradient.setColorAt(0.55, QColor(16, 34, 56));
    gradient.setColorAt(1.0, QColor(34, 62, 84));
    p.fillRect(0, 0, WIDTH, SHORE, gradient);

    // Stars, fixed so the picture is the same on every run; none in the title band.
    QRandomGenerator random(4);
    for (int i = 0; i < 140; ++i) {
        const int x = random.bounded(WIDTH);
        const int y = random.bounded(SHORE - 150);
        if (y > 30 && y < 110)
            continue;
        const int alpha = 60 + random.bounded(120);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 230, 255, alpha));
        const double r = random.bounded(10) < 8 ? 0.8 : 1.4;
        p.drawEllipse(QPointF(x, y), r, r);
    }

    // The moon, low over the ridge on the left.
    QRadialGradient glow(QPointF(150, 160), 90);
    glow.setColorAt(0.0, QColor(230, 236, 210, 90));
    glow.setColorAt(1.0, QColor(230, 236, 210, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(150, 160), 90, 90);
    p.setBrush(QColor(236, 238, 214));
    p.drawEllipse(QPointF(150, 160), 26, 26);
}

QPolygonF ridge(const std::initializer_list<QPointF> &peaks)
{
    QPolygonF polygon;
    polygon << QPointF(0, SHORE);
    for (const QPointF &point : peaks)
        polygon << point;
    polygon << QPointF(WIDTH, SHORE);
    return polygon;
}

void mountains(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 50, 70));
    p.drawPolygon(ridge({{0, 290}, {90, 250}, {170, 272}, {280, 196}, {360, 250}, {430, 226},
                         {520, 178}, {600, 240}, {690, 214}, {800, 262}}));
    p.setBrush(QColor(14, 28, 42));
    p.drawPolygon(ridge({{0, 320}, {70, 300}, {150, 326}, {240, 284}, {330, 330}, {420, 300},
                         {470, 318}, {560, 276}, {660, 334}, {740, 306}, {800, 318}}));
}

void tarn(QPainter &p)
{
    QLinearGradient gradient(0, SHORE, 0, HEIGHT);
    gradient.setColorAt(0.0, QColor(22, 46, 64));
    gradient.setColorAt(0.35, QColor(10, 24, 36));
    gradient.setColorAt(1.0, QColor(4, 9, 16));
    p.fillRect(0, SHORE, WIDTH, HEIGHT - SHORE, gradient);

    // The moon's path on the water, and ripples that fade towards the shore in front.
    QRandomGenerator random(7);
    for (int y = SHORE + 4; y < 490; y += 5) {
        const double fade = 1.0 - double(y - SHORE) / (490 - SHORE);
        const int half = 10 + random.bounded(26);
        p.setPen(QPen(QColor(230, 236, 210, int(110 * fade)), 1.5));
        p.drawLine(QPointF(150 - half, y), QPointF(150 + half, y));
        const int x = random.bounded(WIDTH);
        p.setPen(QPen(QColor(120, 170, 200, int(50 * fade)), 1.0));
        p.drawLine(QPointF(x, y + 2), QPointF(x + 30 + random.bounded(60), y + 2));
    }
}

// A sound wave from the left that becomes a strip of film frames on the right.
void conversion(QPainter &p)
{
    const double mid = 230;
    const QColor teal(86, 214, 200);
    const QColor amber(246, 180, 84);

    // The wave: bars whose height swells and falls like speech.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 34; ++i) {
        const double x = 40 + i * 9.0;
        const double envelope = 0.35 + 0.65 * std::sin(M_PI * i / 33.0);
        const double h = 8 + 52 * envelope * std::fabs(std::sin(i * 0.9) * 0.7 + std::sin(i * 2.3) * 0.3);
        p.setBrush(QColor(teal.red(), teal.green(), teal.blue(), 150 + i * 3));
        p.drawRoundedRect(QRectF(x, mid - h / 2, 5, h), 2.5, 2.5);
    }

    // Chevrons: the conversion.
    QPen chevron(QColor(232, 238, 244), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (int i = 0; i < 3; ++i) {
        const double x = 362 + i * 22;
        chevron.setColor(QColor(232, 238, 244, 110 + 60 * i));
        p.setPen(chevron);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(x, mid - 16), QPointF(x + 14, mid), QPointF(x, mid + 16)}));
    }

    // The film strip, slightly tilted.
    p.save();
    p.translate(600, mid);
    p.rotate(-6);
    const QRectF strip(-168, -44, 336, 88);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(26, 22, 18));
    p.drawRoundedRect(strip, 4, 4);
    p.setBrush(amber);
    for (int i = 0; i < 16; ++i) {
        const double x = strip.left() + 8 + i * 21;
        p.drawRoundedRect(QRectF(x, strip.top() + 6, 10, 8), 2, 2);
        p.drawRoundedRect(QRectF(x, strip.bottom() - 14, 10, 8), 2, 2);
    }
    for (int i = 0; i < 4; ++i) {
        const QRectF frame(strip.left() + 10 + i * 81, strip.top() + 20, 73, 48);
        QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
        fill.setColorAt(0.0, QColor(60, 110, 150));
        fill.setColorAt(1.0, QColor(20, 44, 64));
        p.setBrush(fill);
        p.setPen(QPen(amber, 1.5));
        p.drawRect(frame);
        // A small peak in each frame: the picture moving along.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(14, 28, 42));
        const double peak = frame.left() + 18 + i * 12;
        p.drawPolygon(QPolygonF({QPointF(frame.left(), frame.bottom()), QPointF(peak, frame.top() + 14),
                                 QPointF(frame.right(), frame.bottom())}));
    }
    p.restore();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p);
    mountains(p);
    tarn(p);
    conversion(p);
    p.end();
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
