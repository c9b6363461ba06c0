/*
 * Base of every field's controls: it makes the check box with the model's caption, bold setting
 * and tooltip, and binds its tick to the model in both directions. Subclasses register controls
 * whose mouse moves show the details text and one control whose loss of focus runs ValueExit, and
 * one event filter serves both. A tick goes to the model, marks the host modified, enables the
 * value controls through the virtual EnableValue, and may move the focus to FocusTarget.
 */
#include "runwright/gui/fields/Field.h"

#include "common/KeyValue.h"
#include "runwright/gui/fields/GroupHost.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTextDocument>

namespace rw {

void SetTextShowingStart(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setCursorPosition(0);
}

QString PlainToolTip(const QString& text) {
    // Only text that might be rich is converted, without wrapping; plain text passes through
    // unchanged.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

TRWField::TRWField(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top,
                   int checkWidth, const QString& tipSuffix)
    : m_host(host)
    , m_model(model)
    , m_check(new QCheckBox(model.Caption(), parent)) { // owned by the parent
    m_check->setGeometry(left, top, checkWidth, 21);
    if (model.Spec().Bold) {
        QFont font = m_check->font();
        font.setBold(true);
        m_check->setFont(font);
    }
    // An empty parameter leaves no tooltip; otherwise the kind's suffix follows it, so "-o" with "
    // file" gives "-o file".
    if (!model.Param().isEmpty())
        m_check->setToolTip(PlainToolTip(model.Param() + tipSuffix));
    m_check->setChecked(model.Checked());
    ShowDetailsOnMouseMove(m_check);
    connect(m_check, &QCheckBox::toggled, this, [this] { CheckClick(); });
    connect(&model, &FieldModel::checkedChanged, m_check, &QCheckBox::setChecked);
}

TRWField::~TRWField() = default;

void TRWField::CheckClick() {
    const bool checked = m_check->isChecked();
    m_model.SetChecked(checked);
    m_host.setModified();
    EnableValue(checked);
    QWidget* target = FocusTarget();
    // EnableValue runs first, so the target's isEnabled already reflects the new tick; the focus
    // moves only while the model reports Loaded.
    if (checked && m_model.Loaded() && target && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

void TRWField::ShowDetails() {
    m_host.showDetails(m_model.Details());
}

void TRWField::ShowDetailsOnMouseMove(QWidget* control) {
    // Moves without a pressed button arrive only with tracking on.
    control->setMouseTracking(true);
    m_detailControls.append(control);
    control->installEventFilter(this);
}

void TRWField::ExitOnFocusOut(QWidget* control) {
    m_exitControl = control;
    // Only one control is watched for exit: a later call replaces the earlier one.
    m_exitClass = control->metaObject();
    control->installEventFilter(this);
}

bool TRWField::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        if (m_detailControls.contains(watched))
            ShowDetails();
        break;
    case QEvent::FocusOut: {
        // Switching to another window or opening a menu or list is no exit from the control.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == m_exitControl && watched->metaObject() == m_exitClass &&
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ValueExit();
        break;
    }
    default:
        break;
    }
    // The base filter lets every event go on to the watched control, so watching never swallows
    // input.
    return QObject::eventFilter(watched, event);
}

} // namespace rw
