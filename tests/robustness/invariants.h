#pragma once

#include <string>

#include "app/tform1.h"

namespace sorveta::testing {

// The rules the window keeps between any two events a user can cause. Remembers the selection
// from one check to the next, since a selection that survives an event may change its piece
// only in one way.
class InvariantChecker {
 public:
  // The first broken rule, or an empty text when all hold.
  std::string Check(TForm1& form);
  // Also compares every point's picture with the piece the board holds there.
  std::string CheckWithPictures(TForm1& form);
  // A new window: nothing is remembered.
  void Forget();
  // Also holds the board and the side to move to the record replayed up to its cursor.
  bool withRecord = true;

 private:
  int selFile_ = 0;
  int selRank_ = 0;
  int selCode_ = 0;
  bool selTaken_ = false;  // the computer's move put a black piece on the selected red one
  int lastPly_ = 0;
  bool lastGote_ = false;
  bool lastNingen_ = false;
  bool renumbered_ = false;  // the count was set back to 0 while the record had lines
};

}  // namespace sorveta::testing
