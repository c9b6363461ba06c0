#pragma once

#include "runwright/core/fields/FieldModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace rw {

class GroupHost;

// A tooltip that shows text exactly as written: the tooltip would take text that looks like
// markup ("-q <u>x</u>") for rich text.
QString PlainToolTip(const QString& text);

// Puts a value set by the program (a default, a preset, a dialog) into a box so that the box
// shows its start, as a user reads it; Qt would leave the cursor after its end and show the tail.
void SetTextShowingStart(QLineEdit* edit, const QString& text);

// The controls of one field on its page, bound to the field's model: a check box with the
// field's caption, and the kind's value controls. What the field holds and does is the model's;
// the controls show it and hand the user's changes to it.
class TRWField : public QObject {
    Q_OBJECT

public:
    ~TRWField() override;

    FieldModel& Model() const { return m_model; }
    QCheckBox* Check() const { return m_check; }
    bool Checked() const { return m_model.Checked(); }
    void SetChecked(bool checked) { m_model.SetChecked(checked); }

    void CheckClick();
    void ShowDetails();

protected:
    TRWField(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top, int checkWidth,
             const QString& tipSuffix);

    GroupHost& Host() const { return m_host; }

    // Mouse moves over control show the details text.
    void ShowDetailsOnMouseMove(QWidget* control);
    // ValueExit runs when control loses the keyboard focus to another control of the program.
    void ExitOnFocusOut(QWidget* control);

    // Enables or disables the value controls with the tick.
    virtual void EnableValue(bool enabled) { Q_UNUSED(enabled) }
    // Receives the focus when the field is ticked after a preset read; none by default.
    virtual QWidget* FocusTarget() const { return nullptr; }
    virtual void ValueExit() { m_model.ValueExit(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GroupHost& m_host;
    FieldModel& m_model;
    QCheckBox* m_check = nullptr; // owned by the parent widget
    QList<QObject*> m_detailControls;
    QObject* m_exitControl = nullptr;
    // The control's class when it was watched: a control in the middle of destruction no longer
    // reports it, and must not run the exit handler.
    const QMetaObject* m_exitClass = nullptr;
};

} // namespace rw
