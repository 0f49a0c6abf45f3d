#pragma once
// What a user may name where a board or a picture is wanted, made for a test.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace velmora::test {

// Puts at path a "folder", a "pipe", a "link" to a pipe beside it, or a "loop" (a link to
// itself). True when it was made.
inline bool MakeOddFile(const QString& what, const QString& path) {
  const auto pipe = [](const QString& at) {
    return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0;
  };
  if (what == "folder") return QDir().mkdir(path);
  if (what == "pipe") return pipe(path);
  if (what == "link") return pipe(path + ".pipe") && QFile::link(path + ".pipe", path);
  if (what == "loop") return QFile::link(path, path);
  return false;
}

}  // namespace velmora::test
