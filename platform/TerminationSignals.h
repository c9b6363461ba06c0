#pragma once

namespace rw::platform {

// Makes SIGTERM, SIGINT and SIGHUP end the application's event loops (status 128 + the
// signal's number) without closing its windows first, so that what the program holds in the
// temporary and runtime folders (sockets, lock files, run folders) is removed by the objects
// that own it instead of being left behind. A second signal while the first is handled ends the
// program at once, as the signal's default would. Call once, after the application object is
// made and before its event loop runs.
void quitOnTerminationSignals();

} // namespace rw::platform
