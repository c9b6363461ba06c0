/*
 * Fails registration with associationError while associationSucceeds is cleared; otherwise records
 * the program path in associations.
 */
#include "platform/fake/FakeSystem.h"

namespace rw::platform {

bool FakeSystem::registerDocumentType(const QString& programPath, QString* error) {
    if (!associationSucceeds) {
        if (error)
            *error = associationError;
        return false;
    }
    associations.append(programPath);
    return true;
}

} // namespace rw::platform
