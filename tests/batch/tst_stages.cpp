// The stage list and its menus.
#include "tests/batch/BatchTest.h"

class TestStages : public QObject {
    Q_OBJECT

private slots:
    // ---- Stages ------------------------------------------------------------------------------

    void stageList() {
        // chain.rws gives three stage rows. Each saveAs clears Modified, so every later check
        // starts from an unmodified workspace.
        Harness h;
        h.load(QStringLiteral("chain.rws"));
        QListWidget* list = h.control<QListWidget>("lstStages");
        QCOMPARE(list->count(), 3);
        h.main->SetInputFile(QStringLiteral("/x/hello.c"));
        h.saveAs(h.path(QStringLiteral("p.rwp")));
        // Clear with nothing ticked changes nothing.
        h.action("cmdStagesClear")->trigger();
        QVERIFY(!h.ws().Modified);
        // A click that changes no tick still counts.
        Q_EMIT list->itemClicked(list->item(0));
        QVERIFY(h.ws().Modified);
        // The click on row 0 did not tick cc, yet it still marked the workspace modified.
        QVERIFY(!h.group(QStringLiteral("cc"))->Model().Run);

        // So does a click below the last row, where no row is.
        h.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.main.get()));
        h.saveAs(h.path(QStringLiteral("p.rwp")));
        const QPoint below(5, list->viewport()->height() - 5);
        QVERIFY(!list->itemAt(below));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        QVERIFY(h.ws().Modified);

        h.saveAs(h.path(QStringLiteral("p.rwp")));
        QVERIFY(h.tickStage(QStringLiteral("lnk")));
        QVERIFY(h.group(QStringLiteral("lnk"))->Model().Run);
        QVERIFY(h.ws().Modified);

        h.saveAs(h.path(QStringLiteral("p.rwp")));
        h.action("cmdStagesClear")->trigger();
        QVERIFY(h.ws().Modified);
        QVERIFY(!h.group(QStringLiteral("lnk"))->Model().Run);
        QCOMPARE(h.stageRow(QStringLiteral("lnk"))->checkState(), Qt::Unchecked);
        // With no stage ticked, only the layout's plain lines remain. "hello" comes from
        // /x/hello.c, and the second line keeps the trailing space of an expansion that gave
        // nothing.
        h.saveBatchAs(h.script());
        QCOMPARE(h.scriptLines(h.script()), (QStringList{QStringLiteral("echo start hello"),
                                                         QStringLiteral("echo params only ")}));
    }

    // Both groups are named Twin and sit at rows 2 and 3. Each row's tick must reach its own
    // group, by position and not by name.
    void sameStageNameTicksItsOwnGroup() {
        Harness h;
        h.load(QStringLiteral("tools.rws"));
        QListWidget* list = h.control<QListWidget>("lstStages");
        TRWGroup* first = h.group(QStringLiteral("Twin"), 0);
        TRWGroup* second = h.group(QStringLiteral("Twin"), 1);
        QCOMPARE(list->item(2)->text(), QStringLiteral("Twin"));
        QCOMPARE(list->item(3)->text(), QStringLiteral("Twin"));
        list->item(2)->setCheckState(Qt::Checked);
        QVERIFY(first->Model().Run);
        QVERIFY(!second->Model().Run);
        list->item(2)->setCheckState(Qt::Unchecked);
        list->item(3)->setCheckState(Qt::Checked);
        QVERIFY(!first->Model().Run);
        QVERIFY(second->Model().Run);
    }

    void sameStageNameRunsItsOwnGroup() {
        Harness h;
        h.load(QStringLiteral("tools.rws"));
        h.main->SetInputFile(h.inputFile());
        // Both "Twin" items; the first group has no tool, the second has one.
        TRWGroup* first = h.group(QStringLiteral("Twin"), 0);
        TRWGroup* second = h.group(QStringLiteral("Twin"), 1);
        QVERIFY(first && second);
        second->Model().ToolPath = h.bin() + QStringLiteral("/B");
        QMenu* menus[] = {h.menu("mnuRunStages"), h.menu("cmdTrayRun")};
        // Both the Run Stages menu and the tray's Run menu are checked. Each action's data is the
        // group's index in the workspace, where the two Twin groups are 4 and 5, not its menu
        // position.
        for (QMenu* menu : menus) {
            QAction* firstItem = stageAction(menu, 2);
            QAction* secondItem = stageAction(menu, 3);
            QCOMPARE(firstItem->data().toInt(), 4);
            QCOMPARE(secondItem->data().toInt(), 5);
            // One run at a time: the next starts once the panel's run has ended.
            secondItem->trigger();
            QVERIFY(h.waitForPanelRun() >= 0);
            firstItem->trigger();
        }
        // Each menu gives one panel run, from the second Twin, which has tool B. The first Twin
        // has no tool, so it shows the path error instead; that error appears twice, once per
        // menu.
        QCOMPARE(h.panelRuns, 2);
        QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Error),
                 QStringList(2, QStringLiteral("The path for Twin could not be found.\n\r"
                                               "It is set in Options > Setup > Paths.")));
    }
};

QTEST_MAIN(TestStages)
#include "tst_stages.moc"
