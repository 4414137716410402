#pragma once

#include <memory>
#include <random>
#include <string>

namespace sorveta::testing {

struct FormFixture;

struct SoakGame {
  std::string outcome;  // the text of the box that ended the game; empty if none came in time
  int plies = 0;        // half-moves made, both sides
  std::string failure;  // a window rule broken on the way
  std::string conditions;
};

// How red picks its move among the legal ones.
enum class RedPlayer {
  kRandom,   // any legal move
  kCareful,  // takes the black general when it can; else a move after which black cannot take
             // the red general at once, when there is one
};

// Games of the computer against a red player that presses a random legal move, through the
// window in computer mode; the computer's turns run through the timers' handlers.
class Soak {
 public:
  Soak(unsigned seed, RedPlayer player);
  ~Soak();
  // Game `index` picks the handicap (index % 3) and the first mover ((index / 3) % 2). The game
  // stops at its end or after `plyBound` half-moves.
  SoakGame PlayGame(int index, int plyBound);
  // The board and the record as they stand, for a report.
  std::string Position() const;

 private:
  bool RedMove();

  RedPlayer player_;
  std::mt19937 rng_;
  std::unique_ptr<FormFixture> f_;
};

// The five ways a game may end.
bool IsOutcome(const std::string& text);

}  // namespace sorveta::testing
