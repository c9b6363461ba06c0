/*
 * Builds the controls of a field that holds a file, a file name or a folder: the base check box, a
 * line edit and a "..." button in one row. The edit and the model are bound both ways: each edit
 * change goes to the model, and a model change comes back to the edit only when it differs from
 * what the edit already shows. The button opens the host's folder or file dialog, and the pick
 * goes through setPicked, which either reports an error or sets the model's text, which then
 * reaches the edit through the binding.
 */
#include "runwright/gui/fields/BrowseBox.h"

#include "runwright/core/script/Variables.h"
#include "runwright/gui/fields/GroupHost.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace rw {

TRWBrowseBox::TRWBrowseBox(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top,
                           int width)
    : TRWField(host, model, parent, left, top, 88,
               model.Spec().Type == u"path" ? QStringLiteral(" path") : QStringLiteral(" file"))
    , m_edit(new QLineEdit(parent))                              // owned by the parent
    , m_button(new QPushButton(QStringLiteral("..."), parent)) { // owned by the parent
    // A preset may hold any length; the box must not cut it without a word.
    m_edit->setMaxLength(std::numeric_limits<int>::max());
    SetTextShowingStart(m_edit, model.Text());
    // A width counts columns of 180 pixels: for width 1 the edit runs from left+88 and is 63 wide,
    // and the button sits at left+155 and is 21 wide, ending at left+176.
    m_edit->setGeometry(left + 88, top, 180 * width - 117, 21);
    ShowDetailsOnMouseMove(m_edit);
    m_button->setGeometry(left + 180 * width - 25, top, 21, 21);
    EnableValue(model.Checked());
    connect(m_button, &QPushButton::clicked, this, [this] { ButtonClick(); });
    m_dialog.filter = model.Spec().Filter;
    connect(m_edit, &QLineEdit::textChanged, &model, &FieldModel::SetText);
    connect(&model, &FieldModel::textChanged, m_edit, [this](const QString& text) {
        // The comparison skips text the edit already holds, so the user's own typing coming back
        // from the model does not move the cursor to the start.
        if (m_edit->text() != text)
            SetTextShowingStart(m_edit, text);
    });
}

void TRWBrowseBox::ButtonClick() {
    GroupHost& host = Host();
    if (BrowseType() == u"path") {
        const QString folder = host.dialogs().browseForFolder(host.dialogOwner());
        // An empty result leaves the text as it was.
        if (!folder.isEmpty())
            setPicked(folder);
        return;
    }
    const QFileInfo current(m_edit->text());
    // Only an existing file, not a folder, sets the start folder; otherwise the folder kept from
    // the last pick stays.
    if (!m_edit->text().isEmpty() && current.exists() && !current.isDir())
        m_dialog.initialFolder = current.absolutePath();
    const QString chosen = host.dialogs().openFile(host.dialogOwner(), m_dialog);
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    // The next dialog without an existing file in the box opens where this one was left.
    m_dialog.initialFolder = file.absolutePath();
    // For "name" only the file's name is kept: "/a/b/c.txt" becomes "c.txt".
    setPicked(BrowseType() == u"name" ? file.fileName() : chosen);
}

void TRWBrowseBox::setPicked(const QString& text) {
    // Text that fails CarriedExactly shows an error through the host's dialogs and leaves the
    // model unchanged.
    if (!CarriedExactly(text)) {
        Host().dialogs().error(NotCarriedExactlyMessage(text));
        return;
    }
    Model().SetText(text);
}

void TRWBrowseBox::EnableValue(bool enabled) {
    m_edit->setEnabled(enabled);
    m_button->setEnabled(enabled);
}

QWidget* TRWBrowseBox::FocusTarget() const {
    return m_edit;
}

} // namespace rw
