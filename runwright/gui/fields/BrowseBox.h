#pragma once

#include "platform/Dialogs.h"
#include "runwright/gui/fields/Field.h"

class QLineEdit;
class QPushButton;

namespace rw {

// A "browsebox" block: a check box, a text box for a file, a file name or a folder, and a "..."
// button that picks one.
class TRWBrowseBox final : public TRWField {
    Q_OBJECT

public:
    TRWBrowseBox(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top, int width);

    QLineEdit* Edit() const { return m_edit; }
    QPushButton* Button() const { return m_button; }
    // "path" picks a folder, "name" a file's name only, anything else a file's full path.
    const QString& BrowseType() const { return Model().Spec().Type; }
    // The file dialog's filter and the folder it starts in next time.
    const platform::FileDialogOptions& Dialog() const { return m_dialog; }

    void ButtonClick();

protected:
    void EnableValue(bool enabled) override;
    QWidget* FocusTarget() const override;

private:
    QLineEdit* m_edit = nullptr;     // owned by the parent widget
    QPushButton* m_button = nullptr; // owned by the parent widget
    platform::FileDialogOptions m_dialog;

    // A picked file or folder becomes the text, unless its name cannot be carried exactly.
    void setPicked(const QString& text);
};

} // namespace rw
