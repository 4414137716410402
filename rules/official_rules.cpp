#include "rules/official_rules.h"

#include <algorithm>
#include <utility>

#include "rules/chase.h"
#include "rules/legality.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

bool FindGeneral(const Grid& board, bool red, int& file, int& rank) {
  const int general = red ? kRedGeneral : kBlackGeneral;
  for (int f = 4; f <= 6; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (board[f][r] == general) {
        file = f;
        rank = r;
        return true;
      }
  return false;
}

// Calls `take` with each move the rules allow `red`, in RuleLegalMoves' order, until it returns
// true; whether it did.
template <typename Take>
bool AnyRuleLegalMove(const Grid& board, bool red, Take take) {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      if (!IsOwn(board[f][r], red)) continue;
      for (int tf = 1; tf <= kFiles; ++tf)
        for (int tr = 1; tr <= kRanks; ++tr)
          if (const Move m{f, r, tf, tr}; IsLegalUnderRules(board, m, red) && take(m)) return true;
    }
  return false;
}

}  // namespace

bool InCheck(const Grid& board, bool red) {
  int gf = 0, gr = 0;
  if (!FindGeneral(board, red, gf, gr)) return true;
  if (CheckGenerals(board) == kGeneralsFacing) return true;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (IsOwn(board[f][r], !red) && IsLegalMove(board, Move{f, r, gf, gr}, !red)) return true;
  return false;
}

bool IsLegalUnderRules(const Grid& board, const Move& move, bool red) {
  return IsLegalMove(board, move, red) && !InCheck(After(board, move), red);
}

std::vector<Move> RuleLegalMoves(const Grid& board, bool red) {
  std::vector<Move> moves;
  AnyRuleLegalMove(board, red, [&moves](const Move& m) {
    moves.push_back(m);
    return false;
  });
  return moves;
}

bool HasRuleLegalMove(const Grid& board, bool red) {
  return AnyRuleLegalMove(board, red, [](const Move&) { return true; });
}

// Fairy-Stockfish's judgement of material for xiangqi: pieces bound to their palace or their half
// (general, advisors, elephants) can never mate; any other can, however far it stands.
bool CanMate(const Grid& board, bool red) {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      const int code = board[f][r];
      if (!IsOwn(code, red)) continue;
      const int type = TypeOf(code);
      if (type == kHorse || type == kChariot || type == kCannon || type == kSoldier) return true;
    }
  return false;
}

namespace {

// The stretch of a game since its last capture, position by position from the newest back, and
// what the referee sees of each, worked out only when asked.
class QuietStretch {
 public:
  // boards[0] is the position before the first move of `moves`, which are the game's last.
  QuietStretch(std::vector<Grid> boards, std::vector<Move> moves, std::vector<bool> captures,
               bool redToMoveNow, bool startsAtRoot)
      : boards_(std::move(boards)),
        moves_(std::move(moves)),
        captures_(std::move(captures)),
        redToMoveNow_(redToMoveNow),
        startsAtRoot_(startsAtRoot),
        facts_(boards_.size()) {}

  // The position `back` half-moves before the last (0: the one on the board now).
  const Grid& Board(int back) const { return boards_[Index(back)]; }
  bool RedToMove(int back) const { return (back % 2 == 0) == redToMoveNow_; }
  // Whether the side to move `back` half-moves ago stood in check.
  bool Checked(int back) { return Facts(back).checked; }
  // The pieces the move into that position chased (none for the game's first position).
  const chase::Points& Chased(int back) {
    Fact& fact = Facts(back);
    if (!fact.chasedKnown) {
      fact.chasedKnown = true;
      const int i = Index(back);
      if (i > 0)
        fact.chased = chase::Chased(boards_[i], moves_[i - 1], captures_[i - 1], RedToMove(back),
                                    Blockers(back), Blockers(back + 1));
    }
    return fact.chased;
  }
  // The move into the position `back` half-moves before the last.
  const Move& MoveInto(int back) const { return moves_[Index(back) - 1]; }
  // Whether that position is the first of the game (nothing came before it).
  bool IsGameStart(int back) const { return startsAtRoot_ && Index(back) == 0; }

 private:
  struct Fact {
    bool checkedKnown = false, checked = false;
    bool blockersKnown = false;
    chase::Blockers blockers;
    bool chasedKnown = false;
    chase::Points chased;
  };
  int Index(int back) const { return static_cast<int>(boards_.size()) - 1 - back; }
  Fact& Facts(int back) {
    Fact& fact = facts_[Index(back)];
    if (!fact.checkedKnown) {
      fact.checkedKnown = true;
      fact.checked = chase::GeneralAttacked(Board(back), RedToMove(back));
    }
    return fact;
  }
  const chase::Blockers& Blockers(int back) {
    Fact& fact = facts_[Index(back)];
    if (!fact.blockersKnown) {
      fact.blockersKnown = true;
      fact.blockers = {chase::GeneralBlockers(Board(back), true),
                       chase::GeneralBlockers(Board(back), false)};
    }
    return fact.blockers;
  }

  std::vector<Grid> boards_;
  std::vector<Move> moves_;
  std::vector<bool> captures_;
  bool redToMoveNow_;
  bool startsAtRoot_;
  std::vector<Fact> facts_;
};

GameResult Winner(bool red) { return red ? GameResult::kRedWins : GameResult::kBlackWins; }

// 50 moves without a capture, counted as the Asian rules count them: beyond ten checks by one
// side, each further check gives the stretch a move more.
bool MoveLimitReached(QuietStretch& stretch, int quiet) {
  if (quiet < 100) return false;
  int checksByMover = 0, checksByOther = 0;
  for (int back = 0; back < quiet; back += 2) checksByMover += stretch.Checked(back);
  for (int back = 1; back <= quiet; back += 2) checksByOther += stretch.Checked(back);
  const int offset = 2 * std::max(std::max(checksByMover, checksByOther) - 10, 0);
  return quiet - offset > 99;
}

// The third time a position stands with the same side to move, judged over the moves since it
// first stood: the side that checked with every move loses; failing that, the side that chased
// one piece with every move while the other did not; otherwise a draw. Fills the judgement's
// count and its warnings.
void JudgeRepetition(QuietStretch& stretch, int quiet, RuleJudgement& judged) {
  if (quiet < 4) return;
  std::vector<int> earlier;
  for (int back = 4; back <= quiet; back += 2)
    if (SamePosition(stretch.Board(back), stretch.Board(0))) earlier.push_back(back);
  judged.occurrences = 1 + static_cast<int>(earlier.size());
  if (earlier.empty()) return;

  // "Mover" is the side that made the last move, "other" the side to move now.
  bool moverChecks = stretch.Checked(0) && stretch.Checked(2);
  bool otherChecks = stretch.Checked(1) && stretch.Checked(3);
  chase::Points moverChases =
      chase::BeforeMove(stretch.Chased(0), stretch.MoveInto(1)) & stretch.Chased(2);
  chase::Points otherChases =
      chase::BeforeMove(stretch.Chased(1), stretch.MoveInto(2)) & stretch.Chased(3);
  const int last = earlier.size() == 1 ? earlier[0] : earlier[1];
  for (int back = 4; back <= last; back += 2) {
    // The game's first position has no move into it, so it takes no part in the chase.
    if (!stretch.IsGameStart(back))
      moverChases =
          chase::BeforeMove(moverChases, stretch.MoveInto(back - 1)) & stretch.Chased(back);
    moverChecks = moverChecks && stretch.Checked(back);
    if (back == last) break;
    if (back + 1 <= quiet) {
      otherChecks = otherChecks && stretch.Checked(back + 1);
      otherChases =
          chase::BeforeMove(otherChases, stretch.MoveInto(back)) & stretch.Chased(back + 1);
    }
  }
  const bool redMoved = !stretch.RedToMove(0);
  judged.redChecking = redMoved ? moverChecks : otherChecks;
  judged.blackChecking = redMoved ? otherChecks : moverChecks;
  judged.redChasing = (redMoved ? moverChases : otherChases).any();
  judged.blackChasing = (redMoved ? otherChases : moverChases).any();
  if (earlier.size() < 2) return;

  const bool moverChased = moverChases.any(), otherChased = otherChases.any();
  if (moverChecks != otherChecks)
    judged.end = {Winner(moverChecks ? !redMoved : redMoved), EndReason::kPerpetualCheck};
  else if (!moverChecks && moverChased != otherChased)
    judged.end = {Winner(moverChased ? !redMoved : redMoved), EndReason::kPerpetualChase};
  else
    judged.end = {GameResult::kDraw, EndReason::kRepetition};
}

}  // namespace

RuleJudgement JudgeGame(const Grid& start, bool blackFirst, const std::vector<Move>& moves) {
  RuleJudgement judged;
  const int plies = static_cast<int>(moves.size());
  // Only the stretch since the last capture can repeat; the board before that capture is kept
  // too, for what its move chased.
  int lastCapture = 0;
  {
    Grid board = start;
    for (int i = 0; i < plies; ++i)
      if (PlayMove(board, moves[i]) != kEmpty) lastCapture = i + 1;
  }
  const int first = std::max(lastCapture - 1, 0);
  Grid board = start;
  for (int i = 0; i < first; ++i) PlayMove(board, moves[i]);
  std::vector<Grid> boards{board};
  std::vector<Move> stretchMoves(moves.begin() + first, moves.end());
  std::vector<bool> captures;
  boards.reserve(stretchMoves.size() + 1);
  for (const Move& m : stretchMoves) {
    captures.push_back(PlayMove(board, m) != kEmpty);
    boards.push_back(board);
  }
  judged.quietHalfMoves = plies - lastCapture;

  const bool redToMove = (plies % 2 == 0) != blackFirst;
  QuietStretch stretch(std::move(boards), std::move(stretchMoves), std::move(captures), redToMove,
                       first == 0);
  JudgeRepetition(stretch, judged.quietHalfMoves, judged);
  const GameEnd repetition = judged.end;
  judged.end = {};
  if (!CanMate(board, true) && !CanMate(board, false)) {
    judged.end = {GameResult::kDraw, EndReason::kBareMaterial};
  } else if (!HasRuleLegalMove(board, redToMove)) {
    judged.end = {Winner(!redToMove),
                  InCheck(board, redToMove) ? EndReason::kCheckmate : EndReason::kStalemate};
  } else if (MoveLimitReached(stretch, judged.quietHalfMoves)) {
    judged.end = {GameResult::kDraw, EndReason::kMoveLimit};
  } else {
    judged.end = repetition;
  }
  return judged;
}

}  // namespace sorveta
