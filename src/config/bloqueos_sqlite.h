#pragma once

namespace telvimar {

// Makes the locks SQLite takes on its files belong to one open file of this process instead
// of to the process. POSIX record locks, which SQLite uses, all vanish when the process closes
// any descriptor of the file: a file dialog that peeks into the hive to choose its icon was
// enough to drop them, and another process then took the hive for unused and removed its
// journal under the running program. Locks of an open file (Linux OFD locks) survive that, and
// still exclude, and are excluded by, the record locks of any other process.
// Takes effect for the files SQLite opens afterwards; call it before the first one.
void ProtegeBloqueosSqlite();

} // namespace telvimar
