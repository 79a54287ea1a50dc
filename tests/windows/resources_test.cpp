// The program's pictures as compiled in: the two chalkboards and the icon.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <QtTest/QTest>

namespace {

constexpr QRgb teal = qRgb(0, 128, 128);

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value past the end of the file reads as 0.
template <typename value>
value value_at(const QByteArray& bytes, int offset) {
    if (offset < 0 || bytes.size() < offset + static_cast<int>(sizeof(value))) {
        return 0;
    }
    return qFromLittleEndian<value>(bytes.constData() + offset);
}

quint16 word_at(const QByteArray& bytes, int offset) { return value_at<quint16>(bytes, offset); }

quint32 dword_at(const QByteArray& bytes, int offset) { return value_at<quint32>(bytes, offset); }

bool wooden(QRgb pixel) { return qRed(pixel) > qGreen(pixel) && qGreen(pixel) > qBlue(pixel); }
bool light_blue(QRgb pixel) { return qBlue(pixel) > qRed(pixel) && qRed(pixel) > 100 && qGreen(pixel) > 150; }
bool white(QRgb pixel) { return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 230; }
bool yellow(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 180 && qBlue(pixel) < 120; }
bool grey(QRgb pixel) {
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) > 60 && qRed(pixel) < 200;
}

// The board's teal, or the frame's shadow on it.
bool board(QRgb pixel) { return qRed(pixel) == 0 && qGreen(pixel) == qBlue(pixel) && qGreen(pixel) >= 80; }

// How many pixels from the edge, walking inwards from (x, y), until the board.
int distance_to_board(const QImage& image, int x, int y, int step_x, int step_y) {
    int steps = 0;
    while (image.valid(x, y) && !board(image.pixel(x, y))) {
        x += step_x;
        y += step_y;
        ++steps;
    }
    return steps;
}

// Whether some pixel in the band of rows, within [from, to) across, passes.
template <typename test>
bool band_has(const QImage& image, int top, int bottom, int from, int to, test passes) {
    for (int y = top; y < bottom; ++y) {
        for (int x = from; x < to; ++x) {
            if (passes(image.pixel(x, y))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

class resources_test : public QObject {
    Q_OBJECT

private slots:
    void chalkboards_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("bottom");  // the ledge and the frame under it
        QTest::newRow("splash") << ":/kestrane/splash_bitmap.bmp" << QSize(536, 284) << 24 << 42;
        QTest::newRow("goodbye") << ":/kestrane/goodbye_bitmap.bmp" << QSize(640, 339) << 30 << 40;
    }

    void chalkboards() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(int, frame);
        QFETCH(int, bottom);

        // An uncompressed 8-bit file with a full 256-colour palette.
        const QByteArray bytes = file_bytes(path);
        QVERIFY(bytes.size() > 54);
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(word_at(bytes, 28), quint16{8});
        QCOMPARE(dword_at(bytes, 30), quint32{0});
        QVERIFY(dword_at(bytes, 46) == 256 || dword_at(bytes, 46) == 0);

        const QImage image(path);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QVERIFY(image.colorCount() <= 256);

        qsizetype teal_pixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                teal_pixels += image.pixel(x, y) == teal ? 1 : 0;
            }
        }
        const double teal_share = double(teal_pixels) / double(image.width() * image.height());
        QVERIFY2(teal_share > 0.65 && teal_share < 0.75, qPrintable(QString::number(teal_share)));

        // The frame round the board is wood, about as wide as asked; the
        // ledge along the bottom is light blue.
        const int middle_x = image.width() / 2;
        const int middle_y = image.height() / 2;
        QCOMPARE(distance_to_board(image, 0, middle_y, 1, 0), frame);
        QCOMPARE(distance_to_board(image, image.width() - 1, middle_y, -1, 0), frame);
        QCOMPARE(distance_to_board(image, middle_x, 0, 0, 1), frame);
        QCOMPARE(distance_to_board(image, middle_x, image.height() - 1, 0, -1), bottom);
        QVERIFY(wooden(image.pixel(frame / 2, middle_y)));
        QVERIFY(wooden(image.pixel(middle_x, frame / 2)));
        QVERIFY(wooden(image.pixel(middle_x, image.height() - frame / 2)));
        QVERIFY(light_blue(image.pixel(middle_x, image.height() - frame - (bottom - frame) / 2)));

        // On the ledge: white and yellow chalk at the left, a grey eraser at the right.
        const int ledge_top = image.height() - bottom;
        const int third = image.width() / 3;
        QVERIFY(band_has(image, ledge_top - 20, ledge_top + 5, 0, third, white));
        QVERIFY(band_has(image, ledge_top - 20, ledge_top + 5, 0, third, yellow));
        QVERIFY(band_has(image, ledge_top - 20, ledge_top + 5, 2 * third, image.width(), grey));
        QVERIFY(!band_has(image, ledge_top - 20, ledge_top + 5, 2 * third, image.width(), yellow));
    }

    // Two 16-colour images, 32 and 16 pixels square.
    void icon() {
        const QString path = ":/kestrane/kestrane.ico";
        const QByteArray bytes = file_bytes(path);
        QVERIFY(bytes.size() > 6 + 2 * 16);
        QCOMPARE(word_at(bytes, 2), quint16{1});
        QCOMPARE(word_at(bytes, 4), quint16{2});
        QList<QSize> sizes;
        for (int entry = 0; entry < 2; ++entry) {
            const int at = 6 + 16 * entry;
            sizes.append(QSize(quint8(bytes[at]), quint8(bytes[at + 1])));
            QCOMPARE(quint8(bytes[at + 2]), quint8{16});
            QCOMPARE(word_at(bytes, at + 6), quint16{4});
            // The image itself says the same.
            const quint32 image_at = dword_at(bytes, at + 12);
            QCOMPARE(word_at(bytes, int(image_at) + 14), quint16{4});
        }
        QCOMPARE(sizes, (QList<QSize>{QSize(32, 32), QSize(16, 16)}));

        QImageReader reader(path);
        QCOMPARE(reader.imageCount(), 2);
        const QIcon program_icon(path);
        const QList<QSize> available = program_icon.availableSizes();
        QVERIFY(available.contains(QSize(32, 32)));
        QVERIFY(available.contains(QSize(16, 16)));
        const QImage small = program_icon.pixmap(QSize(16, 16)).toImage();
        QCOMPARE(small.size(), QSize(16, 16));
        QCOMPARE(small.pixel(8, 8), teal);
    }
};

QTEST_MAIN(resources_test)
#include "resources_test.moc"
