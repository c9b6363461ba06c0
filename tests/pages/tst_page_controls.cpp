#include "common/TextLines.h"
#include "platform/fake/FakeDialogs.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/fields/CheckBox.h"
#include "runwright/gui/fields/EditBox.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/fields/GroupHost.h"
#include "runwright/gui/widgets/PageTabs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace rw;

namespace {

// Three groups of a check box and an edit box each, on pages in a window of their own.
const QString Specification = QStringLiteral(R"(setup = Pages
{
layout:
tool
}
group = first
{
name = First
checkbox = Quiet
{
param = -q
}
editbox = Name
{
param = -n
type = string
}
}
group = second
{
name = Second
checkbox = Quiet
{
param = -q
}
editbox = Name
{
param = -n
type = string
}
}
group = third
{
name = Third
checkbox = Quiet
{
param = -q
}
editbox = Name
{
param = -n
type = string
}
}
)");

struct Host final : GroupHost {
    platform::FakeDialogs fakeDialogs;
    QWidget* owner = nullptr;
    void setModified() override {}
    void showDetails(const QString&) override {}
    platform::Dialogs& dialogs() override { return fakeDialogs; }
    QWidget* dialogOwner() override { return owner; }
};

struct Pages {
    Host host;
    Workspace ws;
    QWidget window;
    PageTabs* tabs = new PageTabs(&window); // owned by the window
    std::vector<std::unique_ptr<TRWGroup>> groups;

    Pages() {
        host.owner = &window;
        auto* layout = new QVBoxLayout(&window); // owned by the window
        layout->addWidget(tabs);
        window.resize(600, 400);
        ApplySpecification(ws, ParseSpecification(Specification.split(QLatin1Char('\n'))));
        for (const auto& group : ws.Groups)
            groups.push_back(std::make_unique<TRWGroup>(host, *group, tabs, nullptr));
    }
    ~Pages() { groups.clear(); }
};

} // namespace

class PageControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Only the page on screen has its controls at first; another page makes them when it first
    // shows, or earlier when they are asked for, and either way they show what the models hold
    // and can be used.
    void controlsAreMadeWhenAPageFirstShows_data() {
        QTest::addColumn<bool>("askedForFirst");
        QTest::newRow("shown first") << false;
        QTest::newRow("asked for, then shown") << true;
    }
    void controlsAreMadeWhenAPageFirstShows() {
        QFETCH(bool, askedForFirst);
        Pages pages;
        pages.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages.window));
        QVERIFY(pages.groups[0]->HasControls());
        QVERIFY(!pages.groups[1]->HasControls());
        QVERIFY(!pages.groups[2]->HasControls());
        QVERIFY(pages.groups[0]->Fields().front()->Check()->isVisible());

        // A preset sets the third group's values while its page has no controls.
        GroupModel& model = *pages.ws.Groups[2];
        FieldModel& quiet = *model.Fields()[0];
        FieldModel& name = *model.Fields()[1];
        quiet.SetChecked(true);
        name.SetChecked(true);
        name.SetText(QStringLiteral("hello world"));

        TRWGroup& third = *pages.groups[2];
        if (askedForFirst)
            QCOMPARE(third.Fields().size(), std::size_t(2));
        pages.tabs->setCurrentIndex(2);
        QVERIFY(third.HasControls());
        QVERIFY(!pages.groups[1]->HasControls());

        const auto edits = third.EditBoxes();
        QCOMPARE(edits.size(), std::size_t(1));
        QLineEdit* edit = edits.front()->Edit();
        QCheckBox* check = third.CheckBoxes().front()->Check();
        QVERIFY(check->isVisible());
        QVERIFY(edit->isVisible());
        QVERIFY(check->isChecked());
        QVERIFY(edit->isEnabled());
        QCOMPARE(edit->text(), QStringLiteral("hello world"));
        // Laid out where the first page's controls are.
        QCOMPARE(edit->geometry(), pages.groups[0]->EditBoxes().front()->Edit()->geometry());

        // The controls hand what the user does to the models.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("typed"));
        QCOMPARE(name.Text(), QStringLiteral("typed"));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        QVERIFY(!quiet.Checked());
    }
};

QTEST_MAIN(PageControlsTest)
#include "tst_page_controls.moc"
