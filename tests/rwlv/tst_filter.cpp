// View > Filter: the pane that lists the lines of the log matching its search text.

#include "ViewerFixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace rwlv;
using namespace rwlv::testing;

namespace {

QStringList rows(const TfrmMain& window) {
    const QAbstractItemModel* model = child<QListView>(&window, "lstFilter")->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

class TestFilter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The lines that match, with their numbers and the count; a click moves the text there and
    // the text stays as it is. A growing log brings its matching lines in, and no others.
    void filtersAndFollowsTheLog() {
        Viewer v;
        const QByteArray before("start\nerror: one\nok\r\nERROR two\n");
        const QString log = v.file(QStringLiteral("build.log"), before);
        QVERIFY(v->documents().open(log));
        editorOf(*v)->goToEnd();
        actionOf(*v, "cmdFilter")->trigger();
        QVERIFY(child<QDockWidget>(v.window.get(), "pnlFilter")->isVisibleTo(v.window.get()));
        child<QLineEdit>(v.window.get(), "txtFilter")->setText(QStringLiteral("error"));
        const auto count = child<QLabel>(v.window.get(), "lblFilterCount");
        QTRY_COMPARE(count->text(), QStringLiteral("2 of 5 lines"));
        QCOMPARE(rows(*v),
                 (QStringList{QStringLiteral("2: error: one"), QStringLiteral("4: ERROR two")}));

        child<QCheckBox>(v.window.get(), "chkFilterMatchCase")->setChecked(true);
        QTRY_COMPARE(rows(*v), QStringList{QStringLiteral("2: error: one")});
        child<QCheckBox>(v.window.get(), "chkFilterMatchCase")->setChecked(false);
        QTRY_COMPARE(rows(*v).size(), 2);

        const auto list = child<QListView>(v.window.get(), "lstFilter");
        Q_EMIT list->clicked(list->model()->index(1, 0));
        QCOMPARE(editorOf(*v)->lineAt(editorOf(*v)->caretPosition()), 3);
        QCOMPARE(editorOf(*v)->fileHead(before.size() + 1), before);

        editorOf(*v)->goToEnd();
        appendBytes(log, "fine\nerror three\nwarn");
        v->follow().checkDisk();
        QTRY_COMPARE(rows(*v).size(), 3);
        QCOMPARE(rows(*v).last(), QStringLiteral("6: error three"));
        QTRY_COMPARE(count->text(), QStringLiteral("3 of 7 lines"));
        appendBytes(log, "ing: error four\n");
        v->follow().checkDisk();
        QTRY_COMPARE(rows(*v).size(), 4);
        QCOMPARE(rows(*v).last(), QStringLiteral("7: warning: error four"));
        QVERIFY(!v->isModified());
    }

    // An edit before what was filtered filters afresh; a pattern that does not compile says why.
    void editsAndBadPatterns() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("a1\nb2\na3\n"));
        actionOf(*v, "cmdFilter")->trigger();
        child<QLineEdit>(v.window.get(), "txtFilter")->setText(QStringLiteral("^a\\d"));
        child<QCheckBox>(v.window.get(), "chkFilterRegularExpression")->setChecked(true);
        QTRY_COMPARE(rows(*v), (QStringList{QStringLiteral("1: a1"), QStringLiteral("3: a3")}));
        v.select(0, 0);
        v.type(QStringLiteral("x"));
        QTest::keyClick(editorOf(*v), Qt::Key_Return);
        QTRY_COMPARE(rows(*v), (QStringList{QStringLiteral("2: a1"), QStringLiteral("4: a3")}));
        child<QLineEdit>(v.window.get(), "txtFilter")->setText(QStringLiteral("a("));
        const auto count = child<QLabel>(v.window.get(), "lblFilterCount");
        QTRY_VERIFY2(count->text().contains(QStringLiteral("not valid")),
                     qPrintable(count->text()));
        QVERIFY(rows(*v).isEmpty());
    }

    // The search field's clear button is made when the pane first shows, not with the window.
    void clearButtonWhenShown() {
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        actionOf(*v, "cmdFilter")->trigger();
        QTRY_VERIFY(child<QLineEdit>(v.window.get(), "txtFilter")->isClearButtonEnabled());
        actionOf(*v, "cmdFilter")->trigger();
        actionOf(*v, "cmdFilter")->trigger();
        QVERIFY(child<QLineEdit>(v.window.get(), "txtFilter")->isClearButtonEnabled());
    }
};

} // namespace

QTEST_MAIN(TestFilter)

#include "tst_filter.moc"
