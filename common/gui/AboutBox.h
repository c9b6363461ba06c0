#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace rw {

// What one program's About box says, and how tall its framed part is.
struct AboutFacts {
    QString title;        // the window title
    QString program;      // the bold line at the top
    QString iconResource; // the program's icon, drawn 32 pixels square
    QString version;      // shown after "Version: "
    QString system;       // the system the program was built for, shown after "For "
    int programPixels;    // the program line's font size
    int firstLineTop;     // the version line; the other lines follow 16 pixels apart
    int frameHeight;      // the frame around the lines and what the program adds below them
    int height;           // the whole box: the frame, the OK button 7 pixels below it, a margin
    Qt::WindowFlags titleBar;
};

// The About box both programs share: the program's icon and name, its version, the system it was
// built for, the language and the makers, in a frame above an OK button. A program adds its own
// lines inside the frame, below firstLineTop + 64. The box is centred on its screen when shown.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(const AboutFacts& facts, QWidget* parent = nullptr);

    void cmdOKClick();

protected:
    // The box's parts, for a program's own lines; tests find them by object name.
    QGroupBox* grpAbout = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* lblProgram = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblLanguage = nullptr;
    QLabel* lblAuthor = nullptr;
    QPushButton* cmdOK = nullptr;

    // A line of the box at its place; a platform font taller than the line gets its height, as
    // the rows are far enough apart.
    static QLabel* line(QWidget* parent, const char* name, const QRect& geometry,
                        const QString& text, Qt::Alignment alignment);

    void showEvent(QShowEvent* event) override;
};

} // namespace rw
