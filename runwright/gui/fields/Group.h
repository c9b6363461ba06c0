#pragma once

#include "runwright/core/fields/Value.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QGroupBox;
class QMenu;
class QTabWidget;

namespace rw {

class GroupHost;
class TRWField;
class TRWLabelBox;
class TRWCheckBox;
class TRWEditBox;
class TRWComboBox;
class TRWBrowseBox;
class TRWColorBox;

// One tool of the loaded specification: its tab page, the frame on it, and its option fields,
// laid out in columns. The rest of the program reaches the fields only through the group.
class TRWGroup {
public:
    TRWGroup(GroupHost& host, QTabWidget* tabs, QMenu* tabMenu, const QString& Name,
             const QString& Caption, const QString& ExeFilter, bool RequireExe);
    ~TRWGroup();
    TRWGroup(const TRWGroup&) = delete;
    TRWGroup& operator=(const TRWGroup&) = delete;

    void AddLabelBox(const QString& Text);
    void AddSpaces(int Count);
    void AddCheckBox(const QString& Name, const QString& Param, const QString& Groups,
                     const QString& Hint, bool Bold, int Width, bool BatchCommand);
    void AddEditBox(const QString& Name, const QString& Param, const QString& Groups,
                    const QString& Hint, bool Bold, int Width, const TValue& Value);
    void AddComboBox(const QString& Name, const QString& Param, const QString& Groups,
                     const QString& Hint, const QString& Default, bool Bold, int Width);
    void AddComboOption(const QString& Caption, const QString& Value);
    void AddBrowseBox(const QString& Name, const QString& Param, const QString& Groups,
                      const QString& Hint, const QString& Filter, bool Bold, int Width,
                      const QString& Type);
    void AddColorBox(const QString& Name, const QString& Param, const QString& Groups,
                     const QString& Hint, bool Bold, int Width, int Color);

    QString GetParams() const;
    QString GetParamsFor(const QString& name) const;
    QString GetPresetText() const;
    void LoadPresetField(const QString& entryLine, bool ticked, const QString& value);
    void BeginPresetLoad();
    void EndPresetLoad();
    void Reset();
    void ClearEmptyFields();

    QWidget* TabSheet() const;
    QGroupBox* Frame() const;
    int NextLeft() const { return m_nextLeft; }
    int NextTop() const { return m_nextTop; }

    const std::vector<std::unique_ptr<TRWLabelBox>>& LabelBoxes() const { return m_labelBoxes; }
    const std::vector<std::unique_ptr<TRWCheckBox>>& CheckBoxes() const { return m_checkBoxes; }
    const std::vector<std::unique_ptr<TRWEditBox>>& EditBoxes() const { return m_editBoxes; }
    const std::vector<std::unique_ptr<TRWComboBox>>& ComboBoxes() const { return m_comboBoxes; }
    const std::vector<std::unique_ptr<TRWBrowseBox>>& BrowseBoxes() const { return m_browseBoxes; }
    const std::vector<std::unique_ptr<TRWColorBox>>& ColorBoxes() const { return m_colorBoxes; }
    // Every field but the labels, in the order all operations visit them: check boxes, edit
    // boxes, combo boxes, browse boxes, colour boxes, each kind in declaration order.
    std::vector<TRWField*> Fields() const;

    // Read and written directly by the batch, stage, preset and tool-path code.
    bool RequireExe = false;
    QString ExeFilter;
    QString ToolPath;
    QString Name;
    bool Run = false;
    QString ClassParam;

private:
    class FrameWatcher;

    // Fields are laid out in pixels held in int: a width beyond this many columns, or a cursor
    // beyond this many pixels, only ever lands far outside the frame.
    static constexpr int kMaxWidth = 1000;
    static constexpr int kFarOutside = 1000000;
    static int ClampWidth(int width);

    void FitRow(int h);
    // Fits a row, makes the field at the cursor, appends it to its kind's list, and moves down.
    template <typename Field, typename... Args>
    void Place(std::vector<std::unique_ptr<Field>>& list, int width, const Args&... args);

    GroupHost& m_host;
    // Owned by the group; the tab widget is its parent, so it may go first when the window does.
    QPointer<QWidget> m_tabSheet;
    QGroupBox* m_frame = nullptr; // owned by the tab sheet
    std::unique_ptr<FrameWatcher> m_frameWatcher;
    int m_nextLeft = 8;
    int m_nextTop = 16;
    std::vector<std::unique_ptr<TRWLabelBox>> m_labelBoxes;
    std::vector<std::unique_ptr<TRWCheckBox>> m_checkBoxes;
    std::vector<std::unique_ptr<TRWEditBox>> m_editBoxes;
    std::vector<std::unique_ptr<TRWComboBox>> m_comboBoxes;
    std::vector<std::unique_ptr<TRWBrowseBox>> m_browseBoxes;
    std::vector<std::unique_ptr<TRWColorBox>> m_colorBoxes;
};

} // namespace rw
