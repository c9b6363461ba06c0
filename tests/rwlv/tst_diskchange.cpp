/*
 * Checks TDiskChangePolicy, which turns a reported disk change, whether the log is followed and
 * whether the editor holds unsaved edits into a TDiskAction. decide_data lists the cases and
 * decide runs each one against a fresh policy. refusedReloadIsNotAskedAgain keeps one policy
 * across calls to show that refused() silences the reload question until the file on disk gets
 * other bytes or forget() is called.
 */
#include "rwlv/core/DiskChange.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace rwlv;

namespace {

class TestDiskChange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In this table, follow only matters for a grown file: without edits it appends or ignores,
    // and with edits it reports the growth or ignores it. A rewrite without edits reloads whether
    // followed or not, and a deletion is ignored even with edits.
    void decide_data() {
        QTest::addColumn<TDiskChange>("change");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<TDiskAction>("action");
        using C = TDiskChange;
        using A = TDiskAction;
        const struct {
            const char* name;
            C change;
            bool follow, modified;
            A action;
        } rows[] = {
            {"unchanged", C::None, true, false, A::Ignore},
            {"deleted", C::Deleted, true, true, A::Ignore},
            {"grown", C::Grown, true, false, A::Append},
            {"grown, not followed", C::Grown, false, false, A::Ignore},
            {"grown under edits", C::Grown, true, true, A::TellGrown},
            {"grown under edits, not followed", C::Grown, false, true, A::Ignore},
            {"rewritten", C::Rewritten, true, false, A::Reload},
            {"rewritten, not followed", C::Rewritten, false, false, A::Reload},
            {"rewritten under edits", C::Rewritten, false, true, A::AskReload},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.change << row.follow << row.modified << row.action;
    }

    void decide() {
        QFETCH(TDiskChange, change);
        QFETCH(bool, follow);
        QFETCH(bool, modified);
        QFETCH(TDiskAction, action);
        // Each row gets a fresh policy and a path that the empty temporary folder does not hold,
        // so no refusal and no file state carries over between rows.
        QTemporaryDir folder;
        TDiskChangePolicy policy;
        QCOMPARE(policy.decide(change, QDir(folder.path()).filePath(QStringLiteral("a.log")),
                               follow, modified),
                 action);
    }

    // A refused reload is not asked again until the file changes again, or is watched afresh.
    void refusedReloadIsNotAskedAgain() {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("a.log"));
        // Truncates and rewrites the file; a failed QVERIFY or QCOMPARE in here returns from the
        // lambda only, though the test is still marked failed.
        const auto write = [&path](const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        };
        write("first");
        TDiskChangePolicy policy;
        QCOMPARE(policy.decide(TDiskChange::Rewritten, path, true, true), TDiskAction::AskReload);
        // The refusal is remembered for the file as it now is, so the same change with edits is no
        // longer asked about.
        policy.refused();
        QCOMPARE(policy.decide(TDiskChange::Rewritten, path, true, true), TDiskAction::Ignore);
        // Without edits the rewrite is reloaded all the same.
        QCOMPARE(policy.decide(TDiskChange::Rewritten, path, true, false), TDiskAction::Reload);
        // New, longer content makes the file differ from when the reload was refused, so the
        // question comes back.
        write("second, longer");
        QCOMPARE(policy.decide(TDiskChange::Rewritten, path, true, true), TDiskAction::AskReload);
        policy.refused();
        QCOMPARE(policy.decide(TDiskChange::Rewritten, path, true, true), TDiskAction::Ignore);
        // Forgetting drops the remembered refusal, as watching the file afresh would, so the
        // unchanged file is asked about again.
        policy.forget();
        QCOMPARE(policy.decide(TDiskChange::Rewritten, path, true, true), TDiskAction::AskReload);
    }
};

} // namespace

// No widgets are needed for the policy, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestDiskChange)

#include "tst_diskchange.moc"
