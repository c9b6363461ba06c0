#include "rwlv/gui/EditorAccessibility.h"

#include "rwlv/gui/LogEditor.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

namespace rwlv {

namespace {

// The wrapper's accessibility interface works out the caret's character offset from the start
// of the document at every caret move and every repaint, which makes a big log crawl. Qt asks
// for that interface whenever a widget is shown, even with no assistive technology running;
// until one runs, the editor gets the plain interface of a widget instead.
QAccessibleInterface* plainEditorInterface(const QString& className, QObject* object) {
    if (QAccessible::isActive() ||
        className != QLatin1StringView(TLogEditor::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

// When an assistive technology starts, the plain interfaces go, so that the next request gets
// the wrapper's full one.
class TAccessibilityWatch final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (!active)
            return;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!qobject_cast<TLogEditor*>(widget))
                continue;
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        }
    }
};

} // namespace

void installPlainAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Installed after the wrapper's own factory, so asked first.
    QAccessible::installFactory(plainEditorInterface);
    static TAccessibilityWatch watch;
    QAccessible::installActivationObserver(&watch);
}

} // namespace rwlv
