/*
 * Converts file names between the system's bytes and QString without losing bytes that are not
 * valid UTF-8, and checks and writes output files through those bytes. FileNameFromBytes decodes
 * valid UTF-8 and maps each other byte to U+DC00 plus the byte; FileNameToBytes reverses it.
 * ReplaceFile and RefusedOutput pass every path through FileNameToBytes before the POSIX calls.
 */
#include "jet/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velmora {

namespace {

// Escaped bytes land in U+DC80..U+DCFF, since bytes below 0x80 are always valid. No valid UTF-8
// decodes to a surrogate, so escapes never collide with real characters.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at bytes[i] and its code point, or 0 when none starts
// there: overlong forms, surrogates and code points past U+10FFFF are not valid.
int ValidSequence(const QByteArray& bytes, qsizetype i, char32_t& code) {
  const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = at(i);
  int length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  for (int k = 1; k < length; ++k) {
    const unsigned char next = at(i + k);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // E0 80 80 decodes to 0, below the 0x800 minimum, so it is rejected as overlong and each of its
  // three bytes is escaped in turn.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

QString FileNameFromBytes(const QByteArray& bytes) {
  QString name;
  name.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size();) {
    char32_t code = 0;
    const int length = ValidSequence(bytes, i, code);
    if (length == 0) {
      name += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      name += QChar(QChar::highSurrogate(code));
      name += QChar(QChar::lowSurrogate(code));
    } else {
      name += QChar(static_cast<char16_t>(code));
    }
    i += length;
  }
  return name;
}

QByteArray FileNameToBytes(const QString& name) {
  QByteArray bytes;
  bytes.reserve(name.size());
  for (qsizetype i = 0; i < name.size(); ++i) {
    char32_t code = name[i].unicode();
    const bool pair =
        QChar::isHighSurrogate(code) && i + 1 < name.size() && name[i + 1].isLowSurrogate();
    if (pair) {
      code = QChar::surrogateToUcs4(name[i], name[i + 1]);
      ++i;
    } else if (code >= kEscapeBase + 0x80 && code <= kEscapeBase + 0xFF) {
      bytes += static_cast<char>(code - kEscapeBase);
      continue;
    } else if (QChar::isSurrogate(code)) {
      code = 0xFFFD;  // a lone surrogate that stands for no byte: as Qt writes it
    }
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xC0 | (code >> 6));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      bytes += static_cast<char>(0xE0 | (code >> 12));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (code >> 18));
      bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return bytes;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString& reason) {
  const QByteArray target = FileNameToBytes(path);
  const qsizetype slash = target.lastIndexOf('/');
  // The temporary file is made in the target's folder, so the final rename stays within one file
  // system and replaces the target in one step.
  QByteArray temporary = (slash < 0 ? QByteArray(".") : target.left(slash + 1)) + ".velmora-XXXXXX";
  if (slash == 0) temporary = "/.velmora-XXXXXX";
  const auto fail = [&reason](int error) {
    reason = QString::fromLocal8Bit(std::strerror(error));
    return false;
  };
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(errno);
  const auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(temporary.constData());
    return fail(error);
  };
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n =
        ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    // A write interrupted by a signal is retried, and a short write continues from where it
    // stopped. A zero return is reported as EIO.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return abandon(n < 0 ? errno : EIO);
    done += n;
  }
  // The file keeps the permissions it had; a new one gets what the user's mask allows.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(target.constData(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // umask can only be read by setting it, so it is set to zero and put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // fsync before the rename, so the new contents reach the disk before the name points at them.
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return abandon(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    return fail(error);
  }
  if (::rename(temporary.constData(), target.constData()) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    return fail(error);
  }
  return true;
}

std::optional<QString> RefusedOutput(const QString& path, const QString& source,
                                     const QString& sameFile) {
  struct stat target {};
  // stat follows symlinks as a later open would. A loop reports ELOOP, and any other failure is
  // left for the write to report.
  if (::stat(FileNameToBytes(path).constData(), &target) != 0) {
    if (errno == ELOOP) return QString("too many symlinks");
    return std::nullopt;  // a new name; a missing folder is told by the write
  }
  if (S_ISDIR(target.st_mode)) return QString("is a folder");
  if (!S_ISREG(target.st_mode)) return QString("is not a regular file (a device, pipe or socket)");
  struct stat original {};
  // Same device and inode means the same file, whatever path or link reached it.
  if (!source.isEmpty() && ::stat(FileNameToBytes(source).constData(), &original) == 0 &&
      original.st_dev == target.st_dev && original.st_ino == target.st_ino) {
    return sameFile;
  }
  return std::nullopt;
}

}  // namespace velmora
