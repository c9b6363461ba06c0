#pragma once

#include "runwright/core/fields/FieldModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class QCheckBox;
class QWidget;

namespace rw {

class GroupHost;

// A tooltip that shows text exactly as written: the tooltip would take text that looks like
// markup ("-q <u>x</u>") for rich text.
QString PlainToolTip(const QString& text);

// What the group, the window and the workspace expect of every field kind but the label: a
// check box with the field's caption, the command fragment, the preset entry, reset, tick
// handling and the details text.
class TRWField : public QObject {
    Q_OBJECT

public:
    ~TRWField() override;

    QCheckBox* Check() const { return m_check; }
    bool Checked() const;
    // CheckClick runs when the state changes.
    void SetChecked(bool checked);

    const QString& Param() const { return m_param; }
    const QString& Details() const { return m_details; }
    const QStringList& FieldGroups() const { return m_fieldGroups; }
    bool Loaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

    virtual QString GetParam() const = 0;
    // GetParam() when the already lower-cased name is one of FieldGroups, else empty.
    QString GetParamFor(const QString& name) const;
    QString GetPresetEntry() const;
    // Unticks the field and returns its value control to its starting state.
    void Reset();

    // The text of the value control; empty for kinds without one.
    virtual QString ValueText() const { return {}; }
    // Applies the value of a preset entry.
    virtual void LoadPresetValue(const QString& value) { Q_UNUSED(value) }
    // A ticked field with this set is joined to the group's text before it by a line break.
    virtual bool IsBatchCommand() const { return false; }

    void CheckClick();
    void ShowDetails();

protected:
    TRWField(GroupHost& host, QWidget* parent, int left, int top, int checkWidth,
             const QString& name, const QString& param, const QString& groups, const QString& hint,
             bool bold, const QString& tipSuffix);

    GroupHost& Host() const { return m_host; }
    QString ExpandedParam() const;

    // Mouse moves over control show the details text.
    void ShowDetailsOnMouseMove(QWidget* control);
    // ValueExit runs when control loses the keyboard focus to another control of the program.
    void ExitOnFocusOut(QWidget* control);

    // Enables or disables the value controls with the tick.
    virtual void EnableValue(bool enabled) { Q_UNUSED(enabled) }
    // Receives the focus when the field is ticked after a preset read; none by default.
    virtual QWidget* FocusTarget() const { return nullptr; }
    // The "Value = " line's text; none for kinds without a value line.
    virtual std::optional<QString> PresetValue() const { return std::nullopt; }
    // The value control's starting state, after the tick is gone.
    virtual void ResetValue() {}
    virtual void ValueExit() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GroupHost& m_host;
    QCheckBox* m_check = nullptr; // owned by the parent widget
    QString m_param;
    QString m_details;
    QStringList m_fieldGroups;
    bool m_loaded = false;
    QList<QObject*> m_detailControls;
    QObject* m_exitControl = nullptr;
    // The control's class when it was watched: a control in the middle of destruction no longer
    // reports it, and must not run the exit handler.
    const QMetaObject* m_exitClass = nullptr;
};

} // namespace rw
