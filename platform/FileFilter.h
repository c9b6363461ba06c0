#pragma once

#include <QString>

namespace rw::platform {

// Turns an open-dialog filter of the form "Text Files (*.txt)|*.txt|All Files (*.*)|*.*" into
// Qt's "Text Files (*.txt);;All Files (*)". On Linux "*.*" means every file, and "*.exe" too,
// since executables there carry no extension.
QString toQtFilter(const QString& filter);

} // namespace rw::platform
