// A new file beside another one, for writing its next content before it is put in place.
#pragma once

#include <sys/types.h>

#include <string>

namespace tarnbeck {

// Creates "<path>.<six random letters or digits>" with the mode (less the umask) and opens it for
// reading and writing. The name is created exclusively, so that nothing already there under it (a
// link planted by someone else, the file of another run) is opened, followed or truncated. Returns
// the descriptor and sets name; -1 with errno set when no file can be made there.
int CreateFileBeside(const std::string& path, mode_t mode, std::string& name);

}  // namespace tarnbeck
