#pragma once

#include <ostream>
#include <sstream>
#include <string>

#include "record/pgn.h"

namespace sorveta::testing {

// A reader's fault as a failing check names it: the core gives codes, the words are the session's.
inline std::string Described(const PgnError& error) {
  std::ostringstream out;
  out << "error kind " << static_cast<int>(error.kind) << ", half-move " << error.halfMove
      << ", token \"" << error.token << '"';
  if (error.setup)
    out << ", set-up fault " << static_cast<int>(error.setup->fault) << " at (" << error.setup->file
        << ", " << error.setup->rank << ")";
  return out.str();
}

}  // namespace sorveta::testing
