#include "runlog/plot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "devices/safe_save.h"

namespace runlog {

namespace {

std::string FolderOf(const std::string& path) {
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

}  // namespace

std::string PictureWriteFault(const std::string& path, int error) {
  const std::string head = "cannot write " + path + ": ";
  if (error == EFBIG)
    return head + "the picture would pass the file-size limit of this session (ulimit -f)";
  if (error == ENOSPC || error == EDQUOT) return head + "the disk is full";
  return head + std::strerror(error);
}

std::string OpenPicture(const std::string& path, PictureFile& file) {
  file = PictureFile{};
  file.target = path;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    // Written through the link, as the database is: the link stays a link. A link to nothing
    // is written as a plain name.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      file.target = real;
      std::free(real);
    }
  }
  struct stat st {};
  const bool there = ::stat(file.target.c_str(), &st) == 0;
  if (there && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return PictureWriteFault(path, EISDIR);
    const char* kind = S_ISFIFO(st.st_mode)                         ? "a FIFO (named pipe)"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                    : "a special file";
    return "cannot write " + path + ": it is " + kind + ", not a file; give another name";
  }
  // A file that is there and may not be written stays as it is, though the folder would let
  // a new one take its place; for root too, when it has no write permission at all.
  if (there && (devices::IsReadOnly(file.target) ||
                faccessat(AT_FDCWD, file.target.c_str(), W_OK, AT_EACCESS) != 0))
    return PictureWriteFault(path, EACCES);
  std::string temp = file.target + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return PictureWriteFault(path, errno);
  if (there) {
    // The picture keeps the mode (and owner, where this process may give it) of the one it
    // replaces.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Not this process's to give: the picture stays its own.
    }
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  file.temp = temp;
  file.fd = fd;
  return "";
}

std::string PlacePicture(const std::string& path, PictureFile& file, std::string fault) {
  if (fault.empty() && ::fsync(file.fd) != 0) fault = PictureWriteFault(path, errno);
  if (::close(file.fd) != 0 && fault.empty()) fault = PictureWriteFault(path, errno);
  file.fd = -1;
  if (fault.empty() && std::rename(file.temp.c_str(), file.target.c_str()) != 0)
    fault = PictureWriteFault(path, errno);
  if (!fault.empty()) {
    ::unlink(file.temp.c_str());
  } else {
    // The rename survives a power loss once the folder is flushed.
    const int folder = ::open(FolderOf(file.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }
  file.temp.clear();
  return fault;
}

}  // namespace runlog
