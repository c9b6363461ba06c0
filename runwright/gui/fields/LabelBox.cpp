#include "runwright/gui/fields/LabelBox.h"

#include <QLabel>

namespace rw {

TRWLabelBox::TRWLabelBox(QWidget* Parent, int Left, int Top, const QString& Text)
    : m_label(new QLabel(Parent)) { // owned by the parent
    m_label->setGeometry(Left, Top + 4, 176, 17);
    QFont font = m_label->font();
    font.setUnderline(true);
    m_label->setFont(font);
    // A label shows its text as written, markup-like text included.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(Text);
    // One line, as wide as its text: a long label overlaps whatever lies to its right.
    m_label->adjustSize();
}

} // namespace rw
