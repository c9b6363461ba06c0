#pragma once

#include <QString>

namespace rw::platform {

// The kind of file a program opens, as the desktop is taught to know it.
struct DocumentType {
    QString suffix;      // without the dot, e.g. "txt"
    QString mimeType;    // the MIME type that the desktop's databases declare
    QString description; // the type's name shown by file managers
    QString className;   // Windows: the registry class the suffix points at
};

// What the platform layer needs to know about the program it serves. Each program fills one
// and hands it to the implementations it constructs; the platform layer names no program.
struct ProgramFacts {
    QString name;          // the program's name, e.g. in its desktop entry
    QString desktopId;     // the desktop entry's file name, "name.desktop"
    QString errorCaption;  // the caption of Dialogs::programError
    QString iconResource;  // the program's picture as a Qt resource (SVG); empty: none
    QString iconName;      // the name the icon theme knows that picture by
    DocumentType document; // empty suffix: the program opens no document type of its own
    // The desktop entry's other fields; empty ones are left out.
    QString genericName; // e.g. "Text Editor"
    QString comment;     // the entry's tooltip
    QString categories;  // the menu categories, each ended by ";"
};

} // namespace rw::platform
