#pragma once
// Writing a file the user named on the command line (a calendar, a screenshot, a scene
// dump, a rendered picture): what the user pointed at is written into, never replaced
// by something else.
//
// - "-" is the standard output.
// - A symbolic link is followed to its target; the new content is written beside the
//   target and renamed over it, so the link stays a link.
// - A plain file (or a new one in a folder that exists) is replaced whole: a temporary
//   file beside it, synced, then renamed; an existing file keeps its permissions.
// - A character device (/dev/null, a terminal) is written straight into, which is not
//   atomic; the note says so. A device node is never replaced.
// - A folder, a named pipe, a socket or a block device is refused.
// Every failure of the write, the sync or the rename is reported.
#include <cstddef>
#include <string>

namespace ve {

struct OutputResult {
    bool ok = false;
    std::string error;  // why not, for the user: "cannot write X: the folder Y does not exist"
    std::string note;   // a remark on a write that succeeded (a device written straight into)
};

OutputResult writeOutputFile(const std::string& path, const void* data, std::size_t size);
inline OutputResult writeOutputFile(const std::string& path, const std::string& text) {
    return writeOutputFile(path, text.data(), text.size());
}

}  // namespace ve
