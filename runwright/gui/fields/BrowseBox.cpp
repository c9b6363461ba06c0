#include "runwright/gui/fields/BrowseBox.h"

#include "runwright/core/script/Variables.h"
#include "runwright/gui/fields/GroupHost.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace rw {

TRWBrowseBox::TRWBrowseBox(GroupHost& host, QWidget* Parent, int Left, int Top, int Width,
                           const QString& Name, const QString& Param, const QString& Groups,
                           const QString& Hint, const QString& Filter, bool Bold,
                           const QString& Type)
    : TRWField(host, Parent, Left, Top, 88, Name, Param, Groups, Hint, Bold,
               Type == u"path" ? QStringLiteral(" path") : QStringLiteral(" file"))
    , m_edit(new QLineEdit(Parent))                            // owned by the parent
    , m_button(new QPushButton(QStringLiteral("..."), Parent)) // owned by the parent
    , m_browseType(Type) {
    // A preset may hold any length; the box must not cut it without a word.
    m_edit->setMaxLength(std::numeric_limits<int>::max());
    m_edit->setGeometry(Left + 88, Top, 180 * Width - 117, 21);
    m_edit->setEnabled(false);
    ShowDetailsOnMouseMove(m_edit);
    m_button->setGeometry(Left + 180 * Width - 25, Top, 21, 21);
    m_button->setEnabled(false);
    connect(m_button, &QPushButton::clicked, this, [this] { ButtonClick(); });
    m_dialog.filter = Filter;
}

QString TRWBrowseBox::GetParam() const {
    // The file name is a value, not command text: the script quotes it for where it lands (a
    // name with blanks outside quotes becomes one double-quoted word, as it always did).
    return ExpandedParam() + u' ' + MarkValue(m_edit->text());
}

QString TRWBrowseBox::ValueText() const {
    return m_edit->text();
}

void TRWBrowseBox::LoadPresetValue(const QString& value) {
    m_edit->setText(value);
}

void TRWBrowseBox::ButtonClick() {
    GroupHost& host = Host();
    if (m_browseType == u"path") {
        const QString folder = host.dialogs().browseForFolder(host.dialogOwner());
        if (!folder.isEmpty())
            setPicked(folder);
        return;
    }
    const QFileInfo current(m_edit->text());
    if (!m_edit->text().isEmpty() && current.exists() && !current.isDir())
        m_dialog.initialFolder = current.absolutePath();
    const QString chosen = host.dialogs().openFile(host.dialogOwner(), m_dialog);
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    // The next dialog without an existing file in the box opens where this one was left.
    m_dialog.initialFolder = file.absolutePath();
    setPicked(m_browseType == u"name" ? file.fileName() : chosen);
}

void TRWBrowseBox::setPicked(const QString& text) {
    GroupHost& host = Host();
    if (!CarriedExactly(text)) {
        host.dialogs().error(NotCarriedExactlyMessage(text));
        return;
    }
    m_edit->setText(text);
}

void TRWBrowseBox::EnableValue(bool enabled) {
    m_edit->setEnabled(enabled);
    m_button->setEnabled(enabled);
}

QWidget* TRWBrowseBox::FocusTarget() const {
    return m_edit;
}

std::optional<QString> TRWBrowseBox::PresetValue() const {
    return m_edit->text();
}

void TRWBrowseBox::ResetValue() {
    m_edit->setText(QString());
}

} // namespace rw
