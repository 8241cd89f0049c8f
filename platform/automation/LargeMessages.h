#pragma once

class QDBusConnection;

namespace automation {

// Lets the connection take every message the bus carries (the bus's limit is 128 MiB a
// message). libdbus stops reading a connection while more than 63 MiB of what it read is not
// yet freed, and turns reading back on from the thread that frees it; QtDBus reads in a thread
// of its own and cannot be switched from ours, so one message past the mark ended the editor's
// bus for good. Without the mark nothing is ever switched off.
void takeEveryMessageTheBusCarries(const QDBusConnection &bus);

} // namespace automation
