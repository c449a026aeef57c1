#pragma once
// Things that are not regular files, made in a test's own folder, for
// writers that must refuse them and readers that must not hang on them.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace q905::test {

enum class Decoy { CharacterDevice, EndlessDevice, Fifo, Socket, Folder };

inline const char* DecoyName(Decoy kind) {
  switch (kind) {
    case Decoy::CharacterDevice: return "character device";
    case Decoy::EndlessDevice: return "endless device";
    case Decoy::Fifo: return "FIFO";
    case Decoy::Socket: return "socket";
    case Decoy::Folder: return "folder";
  }
  return "?";
}

// The file type the decoy shows in st_mode.
inline mode_t DecoyType(Decoy kind) {
  switch (kind) {
    case Decoy::CharacterDevice:
    case Decoy::EndlessDevice: return S_IFCHR;
    case Decoy::Fifo: return S_IFIFO;
    case Decoy::Socket: return S_IFSOCK;
    case Decoy::Folder: return S_IFDIR;
  }
  return 0;
}

// Makes the decoy at path; false when this user may not (device nodes need
// root), so the caller skips that case. The character device is the
// kernel's null device (1,3), the endless one its zero device (1,5): both
// harmless whatever is done to them.
inline bool MakeDecoy(Decoy kind, const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  switch (kind) {
    case Decoy::CharacterDevice: return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Decoy::EndlessDevice: return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    case Decoy::Fifo: return ::mkfifo(name.constData(), 0666) == 0;
    case Decoy::Folder: return ::mkdir(name.constData(), 0777) == 0;
    case Decoy::Socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (size_t(name.size()) >= sizeof address.sun_path) return false;
      std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd < 0) return false;
      const bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      ::close(fd);  // the socket file stays
      return ok;
    }
  }
  return false;
}

// The st_mode of path itself (links not followed), none when it is gone.
inline std::optional<mode_t> TypeAt(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
  return info.st_mode & S_IFMT;
}

}  // namespace q905::test
