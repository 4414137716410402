#pragma once

#include <string>

// A disk that fails under one folder, as a full or a read-only file system fails: linked into a
// test program, its calls replace the C library's for every file under the folder, Qt's
// included; built as a library to preload, it fails a whole program the same way, as the
// environment says (SORVETA_FAILING_FOLDER, SORVETA_FAILING_AS=ENOSPC or EROFS, and
// SORVETA_FAILING_WHILE: a file while which exists, if given).
//
// ENOSPC: files open and are made, but no byte is written and nothing is synced.
// EROFS: also nothing is opened for writing, made, renamed, linked or removed.
namespace sorveta::testing {

void FailDisk(const std::string& folder, int error);
// The disk works again, as when space is freed.
void HealDisk();

}  // namespace sorveta::testing
