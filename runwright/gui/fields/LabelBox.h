#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace rw {

// A "labelbox" line: underlined text that structures a tool page and takes part in the layout
// only.
class TRWLabelBox {
public:
    TRWLabelBox(QWidget* Parent, int Left, int Top, const QString& Text);

    QLabel* Label() const { return m_label; }

private:
    QLabel* m_label = nullptr; // owned by the parent widget
};

} // namespace rw
