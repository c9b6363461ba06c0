#pragma once

#include "rwlv/core/Diagnostics.h"
#include "rwlv/core/SearchSession.h"

namespace rwlv {

struct TViewer;

// Find, Find Next, Replace (one or all) and Go To, with the find and the replace dialog. The
// run of searches is the core's; these commands show its matches and its end.
class TFindCommands {
public:
    explicit TFindCommands(TViewer& viewer);

    TSearchSession& session() { return m_session; }

    // Edit > Find and Replace open their dialog on the selection.
    void showFind();
    void showReplace();
    void findNext();
    void goTo();
    // Puts the caret at a place (line and column from 1) and the focus on the text; while a
    // load is still reading up to that line, once it is done.
    void goToPlace(TPlace place);
    // The dialogs' buttons and their closing.
    void findFromFindDialog();
    void findFromReplaceDialog();
    void replace(bool all);
    void dialogClosed();

    // Searches with the find (or replace) dialog's text and options, going on with the run of
    // searches; true when a match was found and selected. A search that finds nothing closes
    // the dialog, after saying so when showMessage is set.
    bool search(bool replaceDialog, bool showMessage);
    // Replaces the selection with the replace dialog's text.
    void replaceSelection();

private:
    TViewer& m_viewer;
    TSearchSession m_session;
};

} // namespace rwlv
