#pragma once

namespace rwlv {

// Gives the log editor the plain accessibility interface of a widget until an assistive
// technology runs: the editor component's own one costs a walk over the whole text at every caret
// move and repaint. Once one runs, the editor gets the component's full interface. Installed
// once, however often it is called.
void installPlainAccessibility();

} // namespace rwlv
