// SPDX-License-Identifier: GPL-3.0-or-later
// The splash picture, file or drawn, and building the splash screen.

#include "app/splash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

const QColor RED(200, 0, 0);
const QColor BLUE(0, 0, 200);

bool is_white(QRgb pixel)
{
    return qRed(pixel) >= 240 && qGreen(pixel) >= 240 && qBlue(pixel) >= 240;
}

// Pixels close to white in rows [top, bottom) and columns [left, right).
int white_in(const QImage &image, int top, int bottom, int left = 0, int right = -1)
{
    if (right < 0)
        right = image.width();
    int count = 0;
    for (int y = qMax(top, 0); y < qMin(bottom, image.height()); ++y)
        for (int x = qMax(left, 0); x < qMin(right, image.width()); ++x)
            count += is_white(image.pixel(x, y));
    return count;
}

// The smallest rectangle holding every light pixel of `area` (thin strokes of the
// regular-weight face are smoothed to grey, so pure white would miss some of them).
QRect light_bounds(const QImage &image, const QRect &area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) >= 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A one-pixel red and blue checkerboard: scaling with smooth filtering mixes the two,
// scaling without it keeps them pure.
QImage checkerboard(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, ((x + y) % 2 ? RED : BLUE).rgb());
    return image;
}

QImage picture_from(const QString &directory)
{
    return splash_pixmap(directory).toImage().convertToFormat(QImage::Format_RGB32);
}

// Runs `call` with standard output going to a file, and returns what it wrote.
template <typename Call>
QByteArray standard_output_of(Call call)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("stdout.txt");
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "w");
    dup2(fileno(file), STDOUT_FILENO);
    call();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(file);
    QFile written(path);
    written.open(QIODevice::ReadOnly);
    return written.readAll();
}

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

private slots:
    void face_lines();
    void drawn_picture_data();
    void drawn_picture();
    void picture_file_data();
    void picture_file();
    void search_directories();
    void splash_screen();
};

void TestSplash::face_lines()
{
    const auto run = [](int n, char c) { return QString(n, QLatin1Char(c)); };
    const std::array<QString, 7> expected = {
        run(8, ' ') + run(11, '_') + run(6, ' '),
        run(7, ' ') + "/" + run(11, ' ') + "\\" + run(4, ' '),
        run(6, ' ') + "|" + run(2, ' ') + "O" + run(7, ' ') + "O" + run(2, ' ') + "|" + run(3, ' '),
        run(6, ' ') + "|" + run(6, ' ') + "^" + run(6, ' ') + "|" + run(3, ' '),
        run(6, ' ') + "|" + run(3, ' ') + "\\" + run(5, '_') + "/" + run(3, ' ') + "|" + run(3, ' '),
        run(7, ' ') + "\\_" + run(9, ' ') + "_/" + run(4, ' '),
        run(9, ' ') + "|" + run(7, '_') + "|" + run(6, ' '),
    };
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(SPLASH_FACE[i], expected[i]);
        QCOMPARE(SPLASH_FACE[i].size(), i == 0 ? 25 : 24);
    }
    QCOMPARE(SPLASH_FACE[4].count(QLatin1Char('\\')), 1);
    QCOMPARE(SPLASH_FACE[5].count(QLatin1Char('\\')), 1);
    QCOMPARE(SPLASH_MESSAGE, QString(7, QLatin1Char('\n')) + "Initializing...");
}

void TestSplash::drawn_picture_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("not a picture") << QByteArray("this is no PNG\n") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("truncated PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << true;
}

void TestSplash::drawn_picture()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    QTemporaryDir dir;
    if (create) {
        QFile file(dir.filePath("splash.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    const QImage image = picture_from(dir.path());
    QCOMPARE(image.size(), QSize(800, 600));
    for (const QPoint corner : {QPoint(0, 0), QPoint(799, 0), QPoint(0, 599), QPoint(799, 599), QPoint(100, 300)})
        QCOMPARE(QColor(image.pixel(corner)), QColor(20, 20, 20));

    // The title in its band, the face from x = 250 with baselines 250 to 400, the
    // organisation in the band at the very bottom, and nothing in between.
    QVERIFY(white_in(image, 40, 100) > 100);
    QVERIFY(white_in(image, 230, 410, 250) > 100);
    // Line 0 is underscores on the baseline y = 250, line 6 ends in bars on y = 400; the
    // leftmost strokes are the bars after six spaces from x = 250.
    const QRect face = light_bounds(image, QRect(0, 110, 800, 430));
    QVERIFY2(face.top() >= 246 && face.top() <= 258, qPrintable(QString::number(face.top())));
    QVERIFY2(face.bottom() >= 400 && face.bottom() <= 412, qPrintable(QString::number(face.bottom())));
    QVERIFY2(face.left() >= 300 && face.left() <= 335, qPrintable(QString::number(face.left())));
    QVERIFY(white_in(image, 550, 600) > 50);
    QCOMPARE(white_in(image, 0, 40), 0);
    QCOMPARE(white_in(image, 100, 230), 0);
    QCOMPARE(white_in(image, 230, 410, 0, 250), 0);
    QCOMPARE(white_in(image, 410, 550), 0);
}

void TestSplash::picture_file_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("1600x1200 scaled down") << QSize(1600, 1200) << QSize(800, 600);
    QTest::newRow("400x300 scaled up") << QSize(400, 300) << QSize(800, 600);
    QTest::newRow("1000x500 scaled to 800x400") << QSize(1000, 500) << QSize(800, 400);
    QTest::newRow("150x300 scaled to 300x600") << QSize(150, 300) << QSize(300, 600);
    QTest::newRow("800x600 unscaled") << QSize(800, 600) << QSize(800, 600);
}

void TestSplash::picture_file()
{
    QFETCH(QSize, source);
    QFETCH(QSize, shown);
    QTemporaryDir dir;
    const QImage original = checkerboard(source);
    QVERIFY(original.save(dir.filePath("splash.png"), "PNG"));

    const QImage image = picture_from(dir.path());
    QCOMPARE(image.size(), shown);

    // White only where the names go: the title at y 40..100 and the organisation at
    // height - 100 .. height - 50; no face anywhere.
    const int h = shown.height();
    QVERIFY(white_in(image, 40, 100) > 50);
    QVERIFY(white_in(image, h - 100, h - 50) > 20);
    QCOMPARE(white_in(image, 0, 40), 0);
    QCOMPARE(white_in(image, 100, h - 100), 0);
    QCOMPARE(white_in(image, h - 50, h), 0);

    // Away from the names the picture is the file's own: unchanged when it is already
    // 800 by 600, smoothly mixed when it had to be scaled.
    int pure = 0;
    int mixed = 0;
    for (int y = 110; y < h - 110; ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const bool is_pure = pixel == RED.rgb() || pixel == BLUE.rgb();
            pure += is_pure;
            mixed += !is_pure;
            if (source == shown && pixel != original.pixel(x, y))
                QFAIL(qPrintable(QString("pixel %1,%2 changed").arg(x).arg(y)));
        }
    if (source == shown)
        QCOMPARE(mixed, 0);
    else
        QVERIFY2(mixed > pure, qPrintable(QString("%1 mixed, %2 pure").arg(mixed).arg(pure)));
}

void TestSplash::search_directories()
{
    const QStringList dirs = splash_search_dirs();
    QCOMPARE(dirs.size(), 2);
    QCOMPARE(dirs[0], QCoreApplication::applicationDirPath());
    QCOMPARE(dirs[1], QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/tarnwhistle"));

    QTemporaryDir first;
    QTemporaryDir second;
    QCOMPARE(splash_directory({first.path(), second.path()}), first.path());
    QFile(second.filePath("splash.png")).open(QIODevice::WriteOnly);
    QCOMPARE(splash_directory({first.path(), second.path()}), second.path());
    // The first directory with the file wins, even when that file is no picture.
    QFile(first.filePath("splash.png")).open(QIODevice::WriteOnly);
    QCOMPARE(splash_directory({first.path(), second.path()}), first.path());
    // A directory named like the picture is not the picture.
    QTemporaryDir third;
    QVERIFY(QDir(third.path()).mkdir("splash.png"));
    QCOMPARE(splash_directory({third.path(), second.path()}), second.path());
}

void TestSplash::splash_screen()
{
    QTemporaryDir dir;
    QVERIFY(checkerboard(QSize(1000, 500)).save(dir.filePath("splash.png"), "PNG"));
    std::unique_ptr<QSplashScreen> splash;
    const QByteArray out = standard_output_of([&] { splash = create_splash(dir.path()); });
    QVERIFY(splash);
    QCOMPARE(out, QByteArray());
    QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(splash->pixmap().size(), QSize(800, 400));
    QCOMPARE(splash->pixmap().toImage(), splash_pixmap(dir.path()).toImage());
    QVERIFY(!splash->isVisible());
}

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
