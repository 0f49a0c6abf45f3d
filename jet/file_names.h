#pragma once
// File names as the system keeps them: bytes, most often UTF-8 but not always (a name copied from
// an old disk or another system). A byte that is not part of valid UTF-8 is held in the QString
// as the code point U+DC00 + byte, a lone low surrogate no valid name decodes to, so that a name
// from the command line reaches the same file, and a name to write is written as given. Every
// open, stat and rename of a name the user gave goes through these two.

#include <QByteArray>
#include <QString>
#include <optional>

namespace velmora {

QString FileNameFromBytes(const QByteArray& bytes);
QByteArray FileNameToBytes(const QString& name);

// Why a file may not be written at path, if it may not: path, its links followed as a write
// follows them, is a folder, a device, a pipe or a socket ("is a folder", "is not a regular file
// (a device, pipe or socket)", "too many symlinks"), or is the file source itself however it is
// named, when sameFile is the reason given. A new name may be written.
std::optional<QString> RefusedOutput(const QString& path, const QString& source,
                                     const QString& sameFile);

// Writes bytes to the file path names through a new file beside it, synced and renamed into
// place, so that a failed write leaves no half-written file and an older file as it was (its
// permissions kept). False with the system's reason in reason.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString& reason);

}  // namespace velmora
