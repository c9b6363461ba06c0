/*
 * Compares, pixel by pixel, a FieldFrame against a QGroupBox drawn by a style sheet, using the
 * same caption and size for both. The rows cover a short caption, a long one, an empty one and one
 * wider than the frame. Each row grabs both widgets and converts them to one pixel format. It then
 * keeps the largest amount by which any channel difference exceeds its allowance: 40 shades near
 * the four corners and 8 elsewhere. On failure it reports that excess and the pixel where it
 * occurred.
 */
#include "runwright/gui/fields/FieldFrame.h"

#include <QApplication>
#include <QImage>
#include <QTest>

using namespace rw;

// The frame paints itself the way the style sheet it replaces drew it: the line, its top, its
// colour and the break for the caption in the same pixels. Antialiased corners may differ by a
// few shades.
class FrameTest : public QObject {
    Q_OBJECT

private slots:
    void looksAsTheStyleSheetDrewIt_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::newRow("short caption") << "gcc" << QSize(200, 60);
        QTest::newRow("long caption") << "Compile options of the program" << QSize(561, 329);
        QTest::newRow("no caption") << "" << QSize(120, 40);
        QTest::newRow("caption wider than the frame")
            << "A caption longer than its frame" << QSize(80, 30);
    }
    void looksAsTheStyleSheetDrewIt() {
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QGroupBox styled(caption);
        styled.setStyleSheet(QStringLiteral(
            "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
            "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
            " left: 7px; padding: 0 2px; }"));
        styled.resize(size);
        FieldFrame frame(caption);
        frame.resize(size);

        // Both grabs are converted to RGB32 so that pixel() reads the same layout from each image,
        // whatever format grab() produced.
        const QImage expected = styled.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage actual = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(actual.size(), expected.size());
        // The corners' antialiasing may differ by some shades; everywhere else next to none.
        const auto nearCorner = [&](int x, int y) {
            // The corner test needs both a near-edge column (the outer three on either side) and a
            // near-edge row; a pixel on the middle of an edge gets the tight allowance.
            const bool left = x <= 2, right = x >= size.width() - 3;
            // The top band brackets the border's top line, which margin-top: 6px moves down to row
            // 6; the bottom band is the last three rows.
            const bool top = y >= 5 && y <= 8, bottom = y >= size.height() - 3;
            return (left || right) && (top || bottom);
        };
        int worst = 0;
        QPoint where;
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                const QRgb a = actual.pixel(x, y);
                const QRgb e = expected.pixel(x, y);
                const int difference =
                    qMax(qAbs(qRed(a) - qRed(e)),
                         qMax(qAbs(qGreen(a) - qGreen(e)), qAbs(qBlue(a) - qBlue(e))));
                // The excess over the allowance is what gets recorded. For example, a difference
                // of 12 away from the corners counts as 4, while near a corner it counts as -28
                // and is ignored, because worst starts at 0.
                const int allowed = nearCorner(x, y) ? 40 : 8;
                if (difference - allowed > worst) {
                    worst = difference - allowed;
                    where = QPoint(x, y);
                }
            }
        }
        QVERIFY2(worst == 0, qPrintable(QStringLiteral("%1 shades too far apart at %2,%3")
                                            .arg(worst)
                                            .arg(where.x())
                                            .arg(where.y())));
    }
};

QTEST_MAIN(FrameTest)
#include "tst_frame.moc"
