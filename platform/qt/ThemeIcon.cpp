/*
 * Hands out QIcons whose engine puts off the theme search until the icon is first painted or
 * measured. Every query of LazyThemeEngine goes through resolved(). It looks the name up once,
 * falls back to the IconMaker when the theme has nothing, and keeps the answer for the engine's
 * life.
 */
#include "platform/qt/ThemeIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <optional>

namespace rw {

namespace {

class LazyThemeEngine final : public QIconEngine {
public:
    LazyThemeEngine(const QString& name, IconMaker fallback)
        : m_name(name)
        , m_fallback(std::move(fallback)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        resolved().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return resolved().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return resolved().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return resolved().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return resolved().availableSizes(mode, state);
    }
    QString iconName() override { return m_name; }
    QString key() const override { return QStringLiteral("rw.lazytheme"); }
    // A copy carries m_icon along, so an icon cloned after it was drawn does not search again,
    // while one cloned before searches on its own.
    QIconEngine* clone() const override { return new LazyThemeEngine(*this); }
    // Whether there is a picture at all is known without searching while there is a fallback;
    // menus and tool buttons ask this when they lay themselves out.
    bool isNull() override { return !m_fallback && resolved().isNull(); }

private:
    const QIcon& resolved() {
        // An empty answer is kept as well, so a name the theme lacks is looked for once per
        // engine; the fallback is only called when the theme gives no picture.
        if (!m_icon) {
            m_icon = m_name.isEmpty() ? QIcon() : QIcon::fromTheme(m_name);
            if (m_icon->isNull() && m_fallback)
                m_icon = m_fallback();
        }
        return *m_icon;
    }

    QString m_name;
    IconMaker m_fallback;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon lazyThemeIcon(const QString& name, IconMaker fallback) {
    return QIcon(new LazyThemeEngine(name, std::move(fallback))); // the icon owns its engine
}

} // namespace rw
