#pragma once

#include <optional>
#include <random>
#include <vector>

#include "engine/random.h"
#include "record/game_record.h"
#include "rules/game_state.h"

namespace sorveta::testing {

// The window's texts, as the window hands them to the record.
StatusTexts WindowTexts();

struct TableSetup {
  GameMode mode = GameMode::kComputer;
  Handicap handicap = Handicap::kNone;
  bool computerFirst = false;
};

// A game played as the window plays it: the same order of commit steps for a press and for the
// computer's two timer ticks, each half-move pushed on a record where the window pushes it.
// Red (and black in two-player play) is a random player that mostly avoids leaving its general
// to be taken, so that games last.
class Table {
 public:
  Table(const TableSetup& setup, unsigned seed);

  // Plays until the game ends or maxPlies half-moves have been made.
  void Play(int maxPlies);

  // The point the record stands at, which the game is played on.
  const GameState& state() const { return record_.Current().state; }
  GameState& state() { return record_.Current().state; }
  GamePoint& point() { return record_.Current(); }
  GameRecord& record() { return record_; }
  bool ended() const { return ended_; }
  // The whole game at every point where the player was to move, by point; empty elsewhere.
  const std::vector<std::optional<GamePoint>>& playerPoints() const { return playerPoints_; }

 private:
  void NewGame();
  void HumanMove();
  void ComputerTurn();
  // Ends the game on a general taken or facing; else true.
  bool PlayOn();

  TableSetup setup_;
  std::mt19937 rng_;
  ClockRandom computerRandom_;
  GamePoint point_;  // the game as the table plays it by hand, to hold the record to
  GameRecord record_;
  bool ended_ = false;
  std::vector<std::optional<GamePoint>> playerPoints_;
};

// Every field of two points, named in the failure.
void ExpectSameState(const GamePoint& actual, const GamePoint& expected, const char* where);

}  // namespace sorveta::testing
