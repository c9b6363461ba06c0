#include "runwright/gui/fields/Field.h"

#include "common/KeyValue.h"
#include "runwright/gui/fields/GroupHost.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QTextDocument>

namespace rw {

QString PlainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

TRWField::TRWField(GroupHost& host, QWidget* parent, int left, int top, int checkWidth,
                   const QString& name, const QString& param, const QString& groups,
                   const QString& hint, bool bold, const QString& tipSuffix)
    : m_host(host)
    , m_check(new QCheckBox(name, parent)) // owned by the parent
    , m_param(param)
    , m_details(hint)
    , m_fieldGroups(splitFieldGroups(groups)) {
    m_check->setGeometry(left, top, checkWidth, 21);
    if (bold) {
        QFont font = m_check->font();
        font.setBold(true);
        m_check->setFont(font);
    }
    if (!param.isEmpty())
        m_check->setToolTip(PlainToolTip(param + tipSuffix));
    ShowDetailsOnMouseMove(m_check);
    connect(m_check, &QCheckBox::toggled, this, [this] { CheckClick(); });
}

TRWField::~TRWField() = default;

bool TRWField::Checked() const {
    return m_check->isChecked();
}

void TRWField::SetChecked(bool checked) {
    m_check->setChecked(checked);
}

QString TRWField::GetParamFor(const QString& name) const {
    return m_fieldGroups.contains(name) ? GetParam() : QString();
}

QString TRWField::GetPresetEntry() const {
    QString entry = QStringLiteral("[Field = ") + m_check->text() +
                    QStringLiteral("]\r\nChecked = ") + boolText(Checked());
    if (const std::optional<QString> value = PresetValue())
        entry += QStringLiteral("\r\nValue = ") + *value;
    return entry;
}

void TRWField::Reset() {
    SetChecked(false);
    EnableValue(false);
    ResetValue();
}

void TRWField::CheckClick() {
    m_host.setModified();
    const bool checked = Checked();
    EnableValue(checked);
    QWidget* target = FocusTarget();
    if (checked && m_loaded && target && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

void TRWField::ShowDetails() {
    m_host.showDetails(m_details);
}

QString TRWField::ExpandedParam() const {
    return m_host.expandPathVariables(m_param);
}

void TRWField::ShowDetailsOnMouseMove(QWidget* control) {
    // Moves without a pressed button arrive only with tracking on.
    control->setMouseTracking(true);
    m_detailControls.append(control);
    control->installEventFilter(this);
}

void TRWField::ExitOnFocusOut(QWidget* control) {
    m_exitControl = control;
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
    return QObject::eventFilter(watched, event);
}

} // namespace rw
