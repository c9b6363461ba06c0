#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QLockFile;

namespace rw {

// Which of the windows that share one settings folder this is: 0 for the first, 1 for one
// started while the first runs, and so on. A lock file in the temporary folder, named after the
// settings folder, holds the number while the object lives; a program that ended without removing
// its lock frees the number again. Windows of other users of one installed program have settings
// of their own and do not count.
class InstanceSlot {
public:
    explicit InstanceSlot(const QString& settingsFolder);
    ~InstanceSlot();
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    int index() const { return m_index; }

private:
    std::unique_ptr<QLockFile> m_lock;
    int m_index = 0;
};

// Where the window of that index goes so that it does not hide the ones before it: moved down
// and right by one step per index, and back onto the work area where that would leave it.
QPoint CascadedPosition(QPoint topLeft, QSize size, const QRect& workArea, int index);

} // namespace rw
