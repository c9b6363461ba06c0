// The floors the window benchmark measures Runwright against, and its input:
//
//   bench_floor window                       a bare Qt Widgets main window: a menu bar, a tool
//                                            bar of plain icons and a status bar
//   bench_floor controls FIELDS GROUPS       the same with a tab page per group holding the
//                                            plain Qt controls of FIELDS fields of the six kinds,
//                                            created bare, in plain group frames
//   bench_floor spec FIELDS GROUPS FOLDER    writes FOLDER/SpecFiles/big.rws declaring the same
//                                            fields, and the preset FOLDER/big.rwp that opens it

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <cstdio>

namespace {

enum class Kind { Label, Check, Edit, Combo, Browse, Color };
constexpr Kind Kinds[] = {Kind::Label, Kind::Check,  Kind::Edit,
                          Kind::Combo, Kind::Browse, Kind::Color};

Kind kindOf(int field) {
    return Kinds[field % 6];
}

void addBars(QMainWindow& window) {
    const char* menus[] = {"&File", "&Edit", "&Run", "&Options", "&Help"};
    for (const char* title : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 6; ++i)
            menu->addAction(QStringLiteral("Item %1").arg(i));
    }
    // Icons of its own making: no theme or style is asked for one.
    QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
    for (int i = 0; i < 8; ++i) {
        QPixmap pixmap(16, 16);
        pixmap.fill(QColor::fromHsv(i * 45, 200, 200));
        tools->addAction(QIcon(pixmap), QStringLiteral("Tool"));
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(593, 520);
}

// One field as plain controls: a caption (a check box) and what the kind adds beside it, as
// Runwright's fields have them (an editable drop-down list, a colour shown on its button).
void addControls(QWidget* frame, Kind kind, int index, int top) {
    const QString caption = QStringLiteral("Field %1").arg(index);
    if (kind == Kind::Label) {
        (new QLabel(caption, frame))->setGeometry(10, top, 200, 17);
        return;
    }
    (new QCheckBox(caption, frame))->setGeometry(10, top, 150, 17);
    switch (kind) {
    case Kind::Edit:
        (new QLineEdit(frame))->setGeometry(170, top, 200, 21);
        break;
    case Kind::Combo: {
        auto* combo = new QComboBox(frame);
        combo->setEditable(true); // a choice from the list or any text typed in
        combo->addItems({QStringLiteral("Fast"), QStringLiteral("Small"), QStringLiteral("Both")});
        combo->setGeometry(170, top, 200, 21);
        break;
    }
    case Kind::Browse:
        (new QLineEdit(frame))->setGeometry(170, top, 170, 21);
        (new QPushButton(QStringLiteral("..."), frame))->setGeometry(345, top, 25, 21);
        break;
    case Kind::Color:
        (new QPushButton(QStringLiteral("Select Color"), frame))->setGeometry(170, top, 90, 21);
        break;
    default:
        break;
    }
}

int controls(int fields, int groups) {
    QMainWindow window;
    addBars(window);
    auto* tabs = new QTabWidget; // owned by the window
    window.setCentralWidget(tabs);
    const int perGroup = (fields + groups - 1) / groups;
    for (int group = 0; group < groups; ++group) {
        auto* page = new QWidget; // owned by the tab widget
        tabs->addTab(page, QStringLiteral("Group %1").arg(group));
        auto* frame = new QGroupBox(QStringLiteral("Group %1").arg(group), page);
        frame->setGeometry(8, 8, 545, 24 * perGroup + 40);
        for (int i = 0; i < perGroup && group * perGroup + i < fields; ++i) {
            const int index = group * perGroup + i;
            addControls(frame, kindOf(index), index, 20 + 24 * i);
        }
    }
    window.show();
    return qApp->exec();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int spec(int fields, int groups, const QString& folder) {
    QByteArray text = "setup = Big\r\n{\r\nauthor = Bench\r\nprogram = Tool\r\nlayout:\r\n"
                      "echo $ClassParam\r\n}\r\n";
    const int perGroup = (fields + groups - 1) / groups;
    for (int group = 0; group < groups; ++group) {
        text += "group = g" + QByteArray::number(group) + "\r\n{\r\nname = Group " +
                QByteArray::number(group) + "\r\n";
        for (int i = 0; i < perGroup && group * perGroup + i < fields; ++i) {
            const int index = group * perGroup + i;
            const QByteArray name = "Field " + QByteArray::number(index);
            switch (kindOf(index)) {
            case Kind::Label:
                text += "labelbox = " + name + "\r\n";
                continue;
            case Kind::Check:
                text += "checkbox = " + name + "\r\n{\r\nparam = -v\r\n";
                break;
            case Kind::Edit:
                text += "editbox = " + name + "\r\n{\r\nparam = -D\r\n";
                break;
            case Kind::Combo:
                text += "combobox = " + name +
                        "\r\n{\r\noptions = Fast,-f|Small,-s|Both,-b\r\ndefault = Fast\r\n";
                break;
            case Kind::Browse:
                text += "browsebox = " + name + "\r\n{\r\nparam = -o\r\n";
                break;
            case Kind::Color:
                text += "colorbox = " + name + "\r\n{\r\nparam = -c\r\ncolor = 0 0 0\r\n";
                break;
            }
            text += "}\r\n";
        }
        text += "}\r\n";
    }
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("SpecFiles")) ||
        !writeFile(dir.filePath(QStringLiteral("SpecFiles/big.rws")), text) ||
        !writeFile(dir.filePath(QStringLiteral("big.rwp")),
                   "RWP200\r\n\r\n[Header]\r\nSpecFile = big.rws\r\n")) {
        std::fprintf(stderr, "bench_floor: cannot write into %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("spec") && argc == 5) {
        QCoreApplication app(argc, argv);
        return spec(atoi(argv[2]), atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    QApplication app(argc, argv);
    if (mode == QLatin1String("window")) {
        QMainWindow window;
        addBars(window);
        window.setCentralWidget(new QWidget); // owned by the window
        window.show();
        return app.exec();
    }
    if (mode == QLatin1String("controls") && argc == 4)
        return controls(atoi(argv[2]), atoi(argv[3]));
    std::fprintf(stderr, "usage: bench_floor window | controls FIELDS GROUPS | "
                         "spec FIELDS GROUPS FOLDER\n");
    return 2;
}
