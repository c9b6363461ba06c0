#include "tests/support/MainHarness.h"

#include "runwright/gui/fields/Field.h"
#include "runwright/gui/fields/Group.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>

namespace rw::test {

MainHarness::MainHarness() {
    system.folder = dir.filePath(QStringLiteral("prog"));
    QDir().mkpath(system.folder);
}

MainHarness::~MainHarness() = default;

TfrmMain& MainHarness::create(const QStringList& arguments) {
    // A restart: the window before ends first, as the program before would.
    main.reset();
    main = std::make_unique<TfrmMain>(platform::Platform{dialogs, shell, system}, arguments);
    // Runs go to the shell fake, which records them (and runs them when asked to); the tests of
    // the run panel turn this back on.
    main->RunInWindow = false;
    return *main;
}

TRWGroup* MainHarness::group(const QString& name, int nth) const {
    for (const auto& g : main->Pages) {
        if (g->Model().Name == name && nth-- == 0)
            return g.get();
    }
    return nullptr;
}

TRWField* MainHarness::field(const QString& groupName, const QString& caption, int nth) const {
    if (TRWGroup* g = group(groupName)) {
        // In the order every operation visits the fields.
        for (const FieldModel* model : g->Model().Fields()) {
            if (model->Caption() == caption && nth-- == 0)
                return g->FieldFor(model);
        }
    }
    return nullptr;
}

bool MainHarness::setField(const QString& groupName, const QString& caption, const QString& value) {
    TRWGroup* g = group(groupName);
    if (!g)
        return false;
    g->Model().BeginPresetLoad();
    g->Model().LoadPresetField(QStringLiteral("[Field = ") + caption + u']', true, value);
    return true;
}

QListWidgetItem* MainHarness::stageRow(const QString& name) const {
    for (int i = 0; i < main->ui.lstStages->count(); ++i) {
        if (main->ui.lstStages->item(i)->text() == name)
            return main->ui.lstStages->item(i);
    }
    return nullptr;
}

bool MainHarness::tickStage(const QString& name) {
    QListWidgetItem* row = stageRow(name);
    if (!row)
        return false;
    row->setCheckState(Qt::Checked);
    return true;
}

} // namespace rw::test
