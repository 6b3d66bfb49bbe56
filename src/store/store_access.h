// Whether a command may change the stored reports and passwords or only reads them: a reading
// command opens nothing for writing, so that it works in a folder it cannot write to.
#pragma once

namespace tarnbeck {

enum class TStoreAccess { ReadWrite, ReadOnly };

}  // namespace tarnbeck
