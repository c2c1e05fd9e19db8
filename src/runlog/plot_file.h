// The file a picture is written to: through a link to its target, never over a folder, a FIFO
// or a device, never over a read-only file; written beside the target under a name of its own
// with the target's mode, and put in its place only when whole.
#pragma once

#include <string>

namespace runlog {

// The picture being written for a name: the file it replaces and the temporary file beside it.
struct PictureFile {
  std::string target;  // the name, or the final target of its link
  std::string temp;    // the temporary file, while there is one
  int fd = -1;         // open on the temporary file
};

// Makes the temporary file for a picture at `path`; "" or the fault ("cannot write p.svg: ...").
std::string OpenPicture(const std::string& path, PictureFile& file);
// The fault of a failed write of the picture at `path` with the system's error number, in
// words a racer can act on (a full disk, the file-size limit of the session).
std::string PictureWriteFault(const std::string& path, int error);
// After the picture was written into `file.fd` (closed here): with no `fault`, forces it to the
// disk and puts it in the target's place; otherwise, or when that fails, removes it and leaves
// the target as it was. Returns the fault, "" when the picture is in place.
std::string PlacePicture(const std::string& path, PictureFile& file, std::string fault);

}  // namespace runlog
