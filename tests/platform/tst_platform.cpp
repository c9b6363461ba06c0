#include "platform/qt/ThemeIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

using namespace rw;

namespace {

// A fallback that counts how often it was made.
IconMaker filled(Qt::GlobalColor color, int* made = nullptr) {
    return [color, made] {
        if (made)
            ++*made;
        QPixmap pixmap(16, 16);
        pixmap.fill(color);
        return QIcon(pixmap);
    };
}

QColor centre(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_themes;

private slots:
    // A theme of one icon, "document-open", drawn red.
    void initTestCase() {
        QVERIFY(m_themes.isValid());
        const QString folder = m_themes.filePath(QStringLiteral("rwtest/16x16/actions"));
        QVERIFY(QDir().mkpath(folder));
        QFile index(m_themes.filePath(QStringLiteral("rwtest/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=rwtest\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(folder + QStringLiteral("/document-open.png")));
        QIcon::setThemeSearchPaths({m_themes.path()});
    }

    void init() { QIcon::setThemeName(QStringLiteral("rwtest")); }

    void themeOrFallback_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasFallback");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("in the theme") << "document-open" << true << false << QColor(Qt::red);
        QTest::newRow("in the theme, no fallback")
            << "document-open" << false << false << QColor(Qt::red);
        QTest::newRow("not in the theme") << "document-save" << true << false << QColor(Qt::blue);
        QTest::newRow("nowhere") << "document-save" << false << true << QColor();
    }
    void themeOrFallback() {
        QFETCH(QString, name);
        QFETCH(bool, hasFallback);
        QFETCH(bool, isNull);
        QFETCH(QColor, colour);
        int made = 0;
        const QIcon icon = lazyThemeIcon(name, hasFallback ? filled(Qt::blue, &made) : nullptr);
        QCOMPARE(icon.isNull(), isNull);
        QCOMPARE(made, 0);
        if (!isNull) {
            QCOMPARE(centre(icon), colour);
            QCOMPARE(centre(icon), colour);
        }
        // The fallback is made once, and only where the theme has no picture.
        QCOMPARE(made, colour == QColor(Qt::blue) ? 1 : 0);
        QCOMPARE(icon.name(), name);
    }

    // The theme is searched when the icon is first drawn: an icon made before the theme was
    // chosen still finds the theme's picture, where an eager search would have settled on the
    // fallback.
    void searchesWhenFirstDrawn() {
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        const QIcon lazy = lazyThemeIcon(QStringLiteral("document-open"), filled(Qt::blue));
        const QIcon eager = QIcon::fromTheme(QStringLiteral("document-open"), filled(Qt::blue)());
        QIcon::setThemeName(QStringLiteral("rwtest"));
        QCOMPARE(centre(lazy), QColor(Qt::red));
        QCOMPARE(centre(eager), QColor(Qt::blue));
        // Copies share what was found.
        const QIcon copy = lazy;
        QCOMPARE(centre(copy), QColor(Qt::red));
    }
};

QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
