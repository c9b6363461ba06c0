#pragma once

class QListWidget;
class QListWidgetItem;
class QString;

namespace rw {

class GroupModel;
struct Workspace;

// The stage list: one row per stage group, ticked when the group runs.
class StageList {
public:
    // Clicks on the list, rows and the empty area below them alike, and ticks changed by the
    // keyboard set the groups' Run flags.
    StageList(Workspace& ws, QListWidget* list);

    // Appends the unticked row of the stage at groupIndex in Groups.
    void addRow(const QString& name, int groupIndex);
    void clear();

    // The group a stage row stands for, or null.
    GroupModel* groupOf(const QListWidgetItem* row) const;

    // Sets the Run flag of each row's own group to that row's tick, then marks the preset as
    // modified, also when no tick changed.
    void click();

    // Unticks every stage; the preset is modified only when a row was ticked.
    void untickAll();

    // Each row takes the Run flag of its own group. The program sets the ticks: they are no click
    // of the user's.
    void tickFromGroups();

private:
    Workspace& m_ws;
    QListWidget* m_list;
};

} // namespace rw
