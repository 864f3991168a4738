#pragma once

#include <QString>

namespace sys {

// Removes `path` and, when it is a folder, everything in it, entering no
// symbolic link: a link, whether `path` itself or anywhere below it, is
// removed as a link and what it points to stays as it was. A folder swapped
// for a link while the removal runs is not entered either. Nothing under the
// name is no failure. Throws sys::Error naming, in Polish, the first entry
// that could not be removed and why; what was removed before it stays
// removed.
//
// Every recursive removal and clean-up of leftovers goes through it: whoever
// may write a folder the program cleans up could otherwise put a link there
// and have the program empty any folder its account may write.
void removeTree(const QString& path);

} // namespace sys
