/*
 * Reads and writes the viewer's settings file as key = value lines. applySettingsLines walks the
 * lines in file order and sets one field of TViewerSettings for each known key, taking a fallback
 * when a number or flag cannot be read. It pulls a top or left edge that lies beyond the work area
 * back into it as soon as that key is read. settingsLines writes the same fields back under
 * section headings, leaves out some optional ones, and puts the recent paths last.
 */
#include "rwlv/core/Settings.h"

#include "common/KeyValue.h"

namespace rwlv {

namespace {

int readInteger(QStringView text, int fallback) {
    return rw::parseInteger(text).value_or(fallback);
}

// The work area's far edge, as the window's edge coordinates count it.
int bottomEdge(const QRect& area) {
    // This is one past the area's last row, unlike QRect::bottom(), so a window whose top lies
    // exactly on it is left where it is.
    return area.y() + area.height();
}

int rightEdge(const QRect& area) {
    return area.x() + area.width();
}

} // namespace

void correctTop(QRect& bounds, const QRect& workArea) {
    const int bottom = bottomEdge(workArea);
    // Example: with a work area from 0 to 768 high and bounds of top 900 and height 500, the top
    // moves to 268; with height 1000 the top would be -232, so the window goes to 0 and its height
    // is cut to 768.
    if (bottom >= bounds.top())
        return;
    int top = bottom - bounds.height();
    int height = bounds.height();
    if (top < 0) {
        height += top;
        top = 0;
    }
    bounds = QRect(bounds.left(), top, bounds.width(), height);
}

void correctLeft(QRect& bounds, const QRect& workArea) {
    const int right = rightEdge(workArea);
    if (right >= bounds.left())
        return;
    int left = right - bounds.width();
    int width = bounds.width();
    // The negative left is added to the width, so the right edge stays on the work area's right
    // edge.
    if (left < 0) {
        width += left;
        left = 0;
    }
    bounds = QRect(left, bounds.top(), width, bounds.height());
}

void applySettingsLines(const QStringList& lines, TViewerSettings& settings, const QRect& workArea,
                        const std::function<bool(const QString&)>& fileExists) {
    for (const QString& raw : lines) {
        const QString line = rw::trimControl(raw);
        // Lines that are blank after trimming, or that give no key and value, leave settings
        // unchanged.
        if (line.isEmpty())
            continue;
        const auto entry = rw::splitKeyValue(line);
        if (!entry)
            continue;
        const QString& key = entry->key;
        const QString& value = entry->value;
        QRect& bounds = settings.bounds;
        // Each key takes effect where it appears, so a repeated key overwrites what an earlier
        // line set, except where noted below.
        if (key == u"recentfiles") {
            settings.recent.setCount(readInteger(value, 4));
        } else if (key == u"wordwrap") {
            settings.wordWrap = rw::readBoolOr(value, false);
        } else if (key == u"toolbar") {
            settings.toolBar = rw::readBoolOr(value, true);
        } else if (key == u"statusbar") {
            settings.statusBar = rw::readBoolOr(value, true);
        } else if (key == u"linenumbers") {
            settings.lineNumbers = rw::readBoolOr(value, false);
        } else if (key == u"followlog") {
            settings.followLog = rw::readBoolOr(value, true);
        } else if (key == u"top") {
            // The correction uses the height read so far, or the default 500 when there is none.
            // settingsLines writes Height before Top, so a file it wrote is corrected against its
            // own height.
            bounds.moveTop(readInteger(value, 50));
            correctTop(bounds, workArea);
        } else if (key == u"left") {
            bounds.moveLeft(readInteger(value, 75));
            correctLeft(bounds, workArea);
        } else if (key == u"height") {
            // Height and width are not checked against the work area; an unreadable value gives
            // the default 650 by 500 size.
            bounds.setHeight(readInteger(value, TViewerSettings().bounds.height()));
        } else if (key == u"width") {
            bounds.setWidth(readInteger(value, TViewerSettings().bounds.width()));
        } else if (key == u"windowstate") {
            // Minimised is never restored; numbers that name no state are ignored.
            const int state = readInteger(value, wsNormal);
            if (state == wsNormal || state == wsMaximized)
                settings.windowState = state;
        } else if (key == u"font") {
            if (!value.isEmpty())
                settings.fontName = value;
        } else if (key == u"size") {
            // A font cannot have a size of zero points or less.
            const int size = readInteger(value, TViewerSettings().fontSize);
            if (size > 0)
                settings.fontSize = size;
        } else if (key == u"bold") {
            // Only a true value is applied, so a later false never clears a bold already set.
            if (rw::readBoolOr(value, false))
                settings.bold = true;
        } else if (key == u"italic") {
            if (rw::readBoolOr(value, false))
                settings.italic = true;
        } else if (key == u"charset") {
            // Only the low byte is kept: 300 becomes 44 and -1 becomes 255.
            settings.charset = readInteger(value, 0) & 0xFF;
        } else if (key == u"onlinehelp") {
            settings.onlineHelp = value;
        } else if (key == u"editorcommand") {
            settings.editorCommand = value;
        } else if (key == u"recentfile") {
            // Each RecentFile line is tested on its own; paths that fileExists rejects are dropped
            // without notice.
            if (fileExists(value))
                settings.recent.add(value);
        }
    }
}

QStringList settingsLines(const TViewerSettings& settings) {
    QStringList lines;
    const auto number = [](int n) { return QString::number(n); };
    lines << QStringLiteral("[Runwright Log Viewer]")
          << QStringLiteral("RecentFiles = ") + number(settings.recent.count())
          << QStringLiteral("WordWrap = ") + rw::boolText(settings.wordWrap)
          << QStringLiteral("ToolBar = ") + rw::boolText(settings.toolBar)
          << QStringLiteral("StatusBar = ") + rw::boolText(settings.statusBar);
    // An explicit false is written too; only a followLog that holds no value is left out.
    if (settings.followLog)
        lines << QStringLiteral("FollowLog = ") + rw::boolText(*settings.followLog);
    if (settings.lineNumbers)
        lines << QStringLiteral("LineNumbers = ") + rw::boolText(true);
    if (!settings.onlineHelp.isEmpty())
        lines << QStringLiteral("OnlineHelp = ") + settings.onlineHelp;
    if (!settings.editorCommand.isEmpty())
        lines << QStringLiteral("EditorCommand = ") + settings.editorCommand;
    // Each empty QString becomes a blank line between sections.
    lines << QString() << QStringLiteral("[Size & Position]")
          << QStringLiteral("Height = ") + number(settings.bounds.height())
          << QStringLiteral("Width = ") + number(settings.bounds.width())
          << QStringLiteral("Top = ") + number(settings.bounds.top())
          << QStringLiteral("Left = ") + number(settings.bounds.left())
          << QStringLiteral("WindowState = ") + number(settings.windowState) << QString()
          << QStringLiteral("[Font]") << QStringLiteral("Font = ") + settings.fontName
          << QStringLiteral("Size = ") + number(settings.fontSize)
          << QStringLiteral("Bold = ") + rw::boolText(settings.bold)
          << QStringLiteral("Italic = ") + rw::boolText(settings.italic)
          << QStringLiteral("Charset = ") + number(settings.charset) << QString()
          << QStringLiteral("[Recent Files]");
    const QStringList& paths = settings.recent.paths();
    // Paths are written from the last of paths() to the first, and applySettingsLines adds them
    // back in file order.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        lines << QStringLiteral("RecentFile = ") + *it;
    return lines;
}

} // namespace rwlv
