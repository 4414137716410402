#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/level_search.h"
#include "engine/movegen.h"
#include "record/fen.h"
#include "record/game_record.h"
#include "rules/position_checks.h"
#include "session/engine_client.h"
#include "tests/session/child_processes.h"

// Positions, moves and a way to wait for an answer, for the tests of our engine and of outside
// ones.
namespace sorveta::testing {

inline constexpr char kStartFen[] =
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";
// Red to move mates with I5-I9: the chariot on rank 8 shuts the general in, red's own general
// guards file d, and nothing black has can take or block.
inline constexpr char kMateInOneFen[] = "4k4/R8/9/9/8R/9/9/9/9/3K5 w - - 0 1";
// Red's chariot takes black's, which nothing guards.
inline constexpr char kFreeCaptureFen[] =
    "2bakab2/9/9/2p1p1p1p/r8/9/2P1P1P1P/9/9/R2AKAB2 w - - 0 1";

inline Move M(const char* iccs) { return *ParseIccs(iccs); }

inline EnginePosition FromFen(const char* fen, std::vector<Move> moves = {}) {
  const FenPosition read = *ReadFen(fen);
  return {read.board, read.blackToMove, std::move(moves), std::nullopt};
}

// The same position with the sides swapped and the board turned: black to move.
inline EnginePosition Turned(const EnginePosition& position) {
  EnginePosition turned = position;
  turned.start = MirrorBoard(position.start);
  turned.blackFirst = !position.blackFirst;
  for (Move& m : turned.moves) {
    m.fromRank = kRanks + 1 - m.fromRank;
    m.toRank = kRanks + 1 - m.toRank;
  }
  return turned;
}

inline Move Turned(Move m) {
  m.fromRank = kRanks + 1 - m.fromRank;
  m.toRank = kRanks + 1 - m.toRank;
  return m;
}

inline void Play(Grid& board, const Move& m) { PlayMove(board, m); }

// Whether standard xiangqi allows the move: it neither faces the generals nor leaves the mover's
// general to be taken (our rules leave that to the taking).
inline bool StandardLegal(Grid board, const Move& m, bool red) {
  if (!IsLegalMove(board, m, red)) return false;
  Play(board, m);
  return CheckGenerals(board) != kGeneralsFacing && !CanTakeGeneral(board, !red);
}

inline bool HasStandardMove(const Grid& board, bool red) {
  MoveList all;
  GenerateMoves(board, red, all);
  for (int i = 0; i < all.size; ++i) {
    const Move& m = all.moves[i];
    if (StandardLegal(board, {m.fromFile, m.fromRank, m.toFile, m.toRank}, red)) return true;
  }
  return false;
}

// Every move of the line can be played in turn from the position.
inline void ExpectPlayable(const EnginePosition& position, const std::vector<Move>& line) {
  Grid board = position.Board();
  bool red = position.RedToMove();
  for (const Move& m : line) {
    ASSERT_TRUE(IsLegalMove(board, m, red)) << IccsText(m);
    Play(board, m);
    red = !red;
  }
}

struct Outcome {
  std::vector<EngineReport> progress;
  std::optional<EngineReport> finished;
  std::optional<std::string> failed;
};

// Asks and runs the event loop until the answer ends; after a minute the answer is stopped and
// the outcome has neither end.
inline Outcome Ask(Engine& engine, const EnginePosition& position, const EngineLimits& limits) {
  Outcome outcome;
  QEventLoop loop;
  bool over = false;
  engine.Go(position, limits,
            {[&](const EngineReport& r) { outcome.progress.push_back(r); },
             [&](const EngineReport& r) {
               EXPECT_FALSE(over);
               outcome.finished = r;
               over = true;
               loop.quit();
             },
             [&](const std::string& message) {
               EXPECT_FALSE(over);
               outcome.failed = message;
               over = true;
               loop.quit();
             }});
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  if (!over) loop.exec();
  if (!over) engine.Stop();
  return outcome;
}

// Runs the event loop until `done` holds or a minute passes.
inline bool RunUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(5);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  if (!done()) loop.exec();
  return done();
}

// A move the side to move must find: a mate in one and a free capture, both for red.
struct HintCase {
  const char* fen;
  Move best;
  int mateIn;  // 0 for none
};
inline const HintCase kHintCases[] = {{kMateInOneFen, M("i5i9"), 1},
                                      {kFreeCaptureFen, M("a0a5"), 0}};

// The engine's best move on each hint case is the case's move, for red and, on the board turned,
// for black, with the mate counted for the side that mates and a clear lead for the capture.
inline void ExpectHintsFound(Engine& engine, const EngineLimits& limits) {
  for (const HintCase& c : kHintCases) {
    for (bool turned : {false, true}) {
      SCOPED_TRACE(std::string(c.fen) + (turned ? " turned" : ""));
      const EnginePosition position = turned ? Turned(FromFen(c.fen)) : FromFen(c.fen);
      const Outcome outcome = Ask(engine, position, limits);
      ASSERT_TRUE(outcome.finished) << outcome.failed.value_or("no answer");
      ASSERT_FALSE(outcome.finished->pv.empty());
      EXPECT_EQ(outcome.finished->pv[0], turned ? Turned(c.best) : c.best);
      EXPECT_EQ(outcome.finished->mateIn, turned ? -c.mateIn : c.mateIn);
      if (c.mateIn == 0) {
        EXPECT_GT(outcome.finished->centipawns * (turned ? -1 : 1), 300);
      }
      ExpectPlayable(position, outcome.finished->pv);
    }
  }
}

// Processes this test started that are still there (a zombie counts).
inline int Children() { return static_cast<int>(ChildProcessIds().size()); }

}  // namespace sorveta::testing
