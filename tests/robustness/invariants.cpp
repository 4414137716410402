#include "tests/robustness/invariants.h"

#include <QAction>
#include <QPoint>
#include <algorithm>
#include <QImage>
#include <QTimer>
#include <array>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/movegen.h"
#include "rules/legality.h"
#include "rules/official_rules.h"
#include "rules/position_checks.h"
#include "session/game_files.h"
#include "session/texts.h"
#include "assets/pictures.h"
#include "platform/screen_cursor.h"
#include "view/play_aid_mark.h"
#include "view/templates.h"

namespace sorveta::testing {
namespace {

// Against the computer with the player on black's side, the computer plays red.
bool ComputerRed(const TForm1& form) {
  const MatchConditions& game = form.session().gameConditions();
  return game.playerBlack && !game.twoPlayers;
}

std::string Point(int file, int rank) {
  return "(" + std::to_string(file) + ", " + std::to_string(rank) + ")";
}

bool InPalace(int file, int rank, bool red) {
  return file >= 4 && file <= 6 && (red ? rank >= 8 : rank <= 3);
}

// The points a piece can reach from its start by its own steps, written from red's side.
bool AdvisorPoint(int file, int rank) {
  return InPalace(file, rank, true) && (file + rank) % 2 == 0;
}
bool ElephantPoint(int file, int rank) {
  static constexpr std::array<std::array<int, 2>, 7> kPoints = {
      {{3, 10}, {7, 10}, {1, 8}, {5, 8}, {9, 8}, {3, 6}, {7, 6}}};
  for (const auto& p : kPoints)
    if (p[0] == file && p[1] == rank) return true;
  return false;
}
// A soldier never steps back, and on its own half it only goes forward from its start.
bool SoldierPoint(int file, int rank) { return rank <= 5 || (rank <= 7 && file % 2 == 1); }

std::string CheckBoard(const Grid& board) {
  static constexpr std::array<int, 8> kStartCount = {0, 1, 2, 2, 2, 2, 2, 5};
  std::array<int, 18> count{};
  for (int f = 0; f <= kFiles; ++f)
    for (int r = 0; r <= kRanks; ++r) {
      const int code = board[f][r];
      if (!OnBoard(f, r)) {
        if (code != kEmpty) return "the grid's row 0 or column 0 holds " + std::to_string(code);
        continue;
      }
      if (code == kEmpty) continue;
      if (!((code >= 1 && code <= 7) || (code >= 11 && code <= 17)))
        return "piece code " + std::to_string(code) + " on " + Point(f, r);
      ++count[code];
      const bool red = code < 10;
      const int redRank = red ? r : 11 - r;  // black's points seen from red's side
      const std::string where = " at " + Point(f, r);
      switch (TypeOf(code)) {
        case kGeneral:
          if (!InPalace(f, redRank, true)) return "a general outside its palace" + where;
          break;
        case kAdvisor:
          if (!AdvisorPoint(f, redRank)) return "an advisor off its palace points" + where;
          break;
        case kElephant:
          if (!ElephantPoint(f, redRank)) return "an elephant off its points" + where;
          break;
        case kSoldier:
          if (!SoldierPoint(f, redRank)) return "a soldier where it cannot go" + where;
          break;
        default:
          break;
      }
    }
  for (int code : {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17})
    if (count[code] > kStartCount[TypeOf(code)])
      return std::to_string(count[code]) + " pieces of code " + std::to_string(code);
  return {};
}

// Numbers rise by one from line to line. When the count was set back to 0 during a game (a mode
// or first-mover command from a drop-down opened before the computer moved), new lines numbered
// from 001 overwrite the old ones from the top: then one break is allowed, below a run that starts
// at 001.
std::string CheckRecord(const RecordRows& rows, bool renumbered) {
  int shown = 0;
  int previous = 0;
  int first = 0;
  bool broken = false;
  for (int i = 1; i <= 10; ++i) {
    const std::string& line = rows[i];
    if (line.empty()) continue;
    if (shown != i - 1) return "record line " + std::to_string(i) + " follows an empty line";
    ++shown;
    if (line.size() < 5 || line.compare(line.size() - 4, 4, "    ") != 0 ||
        line[line.size() - 5] == ' ')
      return "record line " + std::to_string(i) + " does not end in four blanks: '" + line + "'";
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon < 3)
      return "record line " + std::to_string(i) + " has no number: '" + line + "'";
    int number = 0;
    for (std::size_t k = 0; k < colon; ++k) {
      if (line[k] < '0' || line[k] > '9')
        return "record line " + std::to_string(i) + " has no number: '" + line + "'";
      number = number * 10 + (line[k] - '0');
    }
    if (i == 1) first = number;
    if (i > 1 && number != previous + 1) {
      if (!renumbered || broken || first != 1)
        return "record line " + std::to_string(i) + " numbered " + std::to_string(number) +
               " after " + std::to_string(previous);
      broken = true;
    }
    previous = number;
  }
  return {};
}

bool KnownStatus(const std::string& text) {
  for (const char* known :
       {texts::kRedToMove, texts::kRedToMoveAfterModeChange, texts::kBlackToMove,
        texts::kYourTurnNewGame, texts::kYourTurnAfterComputer, texts::kYourTurnAfterModeChange,
        texts::kYourTurnAfterFirstMover, texts::kWaitForRestart, texts::kThinking, texts::kCheck})
    if (text == known) return true;
  return false;
}

bool Shows(const CellImage& cell, int picture) {
  static std::array<QImage, 52> templates;
  QImage& expected = templates[picture];
  if (expected.isNull()) expected = TemplatePicture(picture).convertToFormat(QImage::Format_ARGB32);
  const QImage& shown = cell.picture();
  return shown.format() == QImage::Format_ARGB32
             ? shown == expected
             : shown.convertToFormat(QImage::Format_ARGB32) == expected;
}

// The record replayed from its start up to its cursor gives the board on the screen and the side
// to move. The record says red moves at point k when k is even and black did not open. On the
// screen, with two players it is turnSide; against the computer it is the player's side exactly
// when the player may press: no computer move pending (computerTurn 0), none thinking or on a
// beat, and not waiting for the restart command before the computer's opening (plyCount -1).
std::string CheckAgainstRecord(const TForm1& form) {
  const GameRecord& record = form.record();
  const int cursor = record.Cursor();
  std::vector<Move> moves;
  for (int k = 0; k < cursor; ++k) moves.push_back(record.Moves()[k].move);
  std::optional<ReplayError> error;
  const GameRecord replayed =
      GameRecord::Replay(record.Start(), moves, SessionStatusTexts(), &error);
  if (error)
    return "the record does not replay: half-move " + std::to_string(error->halfMove) +
           (error->kind == ReplayError::kIllegal ? " is illegal" : " follows the end");
  const GameState& s = form.state();
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (replayed.PositionAt(cursor).board[f][r] != s.board[f][r])
        return "the board holds " + std::to_string(s.board[f][r]) + " at " + Point(f, r) +
               " where the record replayed to " + std::to_string(cursor) + " holds " +
               std::to_string(replayed.PositionAt(cursor).board[f][r]);
  const bool recordRed = (cursor % 2 == 0) != record.Start().blackFirst;
  const bool screenRed = form.session().gameConditions().twoPlayers
                             ? s.turnSide == 0
                             : (s.computerTurn == 0 && s.plyCount >= 0 &&
                                !form.session().TimerRunning()) != ComputerRed(form);
  // A mode or first mover chosen from a drop-down opened before the computer moved starts the
  // record again at once, red to move, while the computer's move already chosen is still on
  // its beats; the record takes that move as it lands.
  const bool restartedUnderABeat = cursor == 0 && form.session().TimerRunning();
  if (recordRed != screenRed && !restartedUnderABeat)
    return std::string("the record gives the move at ") + std::to_string(cursor) + " to " +
           (recordRed ? "red" : "black") + ", the screen to " + (screenRed ? "red" : "black");
  return {};
}

// The play aids show what their options ask of the game's board as it stands, worked out here
// from the move predicates: a dot on each point a press would move the selected piece of the
// side to move to, marked unsafe exactly when the mover's general could then be taken or would
// face the other (under the Asian rules such a move is left out); a ring on each general the
// other side can take. Nothing while setting up.
std::string CheckPlayAids(const TForm1& form) {
  const PlayAidMark& aids = *form.playAidMark();
  const GameState& s = form.state();
  const bool playing = !form.session().InSetup();
  std::vector<MoveTarget> expected;
  const int code = s.selFile != 0 ? s.board[s.selFile][s.selRank] : kEmpty;
  const bool red = s.turnSide == 0;
  if (playing && form.ikisaki->isChecked() && (red ? IsRed(code) : IsBlack(code)))
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r) {
        const int there = s.board[f][r];
        if (there != kEmpty && IsRed(there) == red) continue;
        if (!(red ? IsLegalRed(s.board, s.selFile, s.selRank, f, r, code)
                  : IsLegalBlack(s.board, s.selFile, s.selRank, f, r, TypeOf(code))))
          continue;
        Grid after = s.board;
        after[f][r] = code;
        after[s.selFile][s.selRank] = kEmpty;
        if (form.session().gameConditions().rules == RuleSet::kAsian && InCheck(after, red))
          continue;
        const bool safe = TypeOf(there) == kGeneral || (CheckGenerals(after) == kPlayOn &&
                                                        !CanTakeGeneral(after, !red));
        expected.push_back({f, r, safe});
      }
  std::vector<MoveTarget> shown = aids.targets();
  const auto byPoint = [](const MoveTarget& a, const MoveTarget& b) {
    return a.file != b.file ? a.file < b.file : a.rank < b.rank;
  };
  std::sort(shown.begin(), shown.end(), byPoint);
  if (shown != expected)
    return "the destination dots show " + std::to_string(shown.size()) + " points for " +
           std::to_string(expected.size()) + " targets of " + Point(s.selFile, s.selRank);
  std::vector<QPoint> rings;
  if (playing && form.outeMark->isChecked())
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r)
        if (TypeOf(s.board[f][r]) == kGeneral && Attacks(s.board, IsBlack(s.board[f][r]), f, r))
          rings.emplace_back(f, r);
  if (aids.generalsInReach() != rings)
    return "the check ring shows " + std::to_string(aids.generalsInReach().size()) +
           " generals for " + std::to_string(rings.size());
  if (aids.isHidden() == (!shown.empty() || !rings.empty()))
    return std::string("the play aids are ") + (aids.isHidden() ? "hidden" : "shown") +
           " with " + std::to_string(shown.size() + rings.size()) + " marks";
  return {};
}

}  // namespace

std::string InvariantChecker::Check(TForm1& form) {
  const GameState& s = form.state();
  const GamePoint& p = form.session().point();
  if (std::string broken = CheckBoard(s.board); !broken.empty()) return broken;

  // The selection: a piece of the side to move when it is made. A selection that survives
  // keeps its piece, except that the computer's move may take the player's (it is then released
  // by pressing that point).
  if ((s.selFile == 0) != (s.selRank == 0) || (s.selFile != 0 && !OnBoard(s.selFile, s.selRank)))
    return "selection names " + Point(s.selFile, s.selRank);
  if (s.turnSide != 0 && s.turnSide != 1) return "turnSide " + std::to_string(s.turnSide);
  if (s.selFile != 0) {
    const int code = s.board[s.selFile][s.selRank];
    const bool kept = s.selFile == selFile_ && s.selRank == selRank_;
    const bool ofSideToMove = s.turnSide == 0 ? (code >= 1 && code <= 7) : IsBlack(code);
    const bool computerRed = ComputerRed(form);
    const bool playersPiece = computerRed ? IsBlack(selCode_) : IsRed(selCode_);
    selTaken_ = kept && s.turnSide == (computerRed ? 1 : 0) &&
                (computerRed ? IsRed(code) : IsBlack(code)) &&
                (selTaken_ ? code == selCode_ : playersPiece);
    if (!ofSideToMove && !selTaken_)
      return "the selection " + Point(s.selFile, s.selRank) + " holds " + std::to_string(code) +
             " with turnSide " + std::to_string(s.turnSide);
    if (kept && code != selCode_ && !selTaken_)
      return "the selected point " + Point(s.selFile, s.selRank) + " changed from " +
             std::to_string(selCode_) + " to " + std::to_string(code);
    selCode_ = code;
  }
  selFile_ = s.selFile;
  selRank_ = s.selRank;

  const bool t1 = form.Timer1->isActive();
  const bool t2 = form.Timer2->isActive();
  if (t1 && t2) return "both timers run";
  if (s.computerTurn != 0 && s.computerTurn != 1)
    return "computerTurn " + std::to_string(s.computerTurn);
  // A stronger level thinks on its thread between the two beats.
  const bool thinking = form.Thinking();
  if (s.computerTurn == 1 && !t1 && !t2 && !thinking)
    return "computerTurn is 1 and no timer runs nor thinking";
  if (thinking && (t1 || t2)) return "a timer runs while the computer thinks";
  if (t1 && form.session().animTick() != 0 && form.session().animTick() != 1)
    return "Timer1 runs with animTick " + std::to_string(form.session().animTick());
  const auto ofComputer = [&](int code) { return ComputerRed(form) ? IsRed(code) : IsBlack(code); };
  if (t1 && !(OnBoard(s.compFromFile, s.compFromRank) && OnBoard(s.compToFile, s.compToRank) &&
              ofComputer(s.board[s.compFromFile][s.compFromRank]) &&
              !ofComputer(s.board[s.compToFile][s.compToRank])))
    return "Timer1 runs without the computer's move staged";
  if (!t1 && !t2 && !thinking && CurrentScreenCursor() != ScreenCursor::crDefault)
    return "the hourglass stays while no computer turn runs";
  if (s.plyCount < -1) return "plyCount " + std::to_string(s.plyCount);
  if (s.plyCount == -1 &&
      (!form.sente->isChecked() || !form.gote->isChecked() || t1 || t2 || thinking))
    return "plyCount -1 outside the wait for the computer's opening";

  bool recordEmpty = true;
  for (int i = 1; i <= 10; ++i) recordEmpty = recordEmpty && p.recordLines[i].empty();
  // Only the mode and first-mover commands set the count back without a new game, and each
  // moves a mark; they reach a game under way from a drop-down opened before the computer moved.
  const bool marksMoved =
      lastGote_ != form.gote->isChecked() || lastNingen_ != form.ningen->isChecked();
  if (recordEmpty)
    renumbered_ = false;
  else if (s.plyCount <= 0 && s.plyCount < lastPly_ && marksMoved)
    renumbered_ = true;
  lastPly_ = s.plyCount;
  lastGote_ = form.gote->isChecked();
  lastNingen_ = form.ningen->isChecked();
  if (s.plyCount <= 0 && !recordEmpty && !renumbered_)
    return "plyCount " + std::to_string(s.plyCount) + " with a record";
  if (std::string broken = CheckRecord(p.recordLines, renumbered_); !broken.empty()) return broken;
  if (!KnownStatus(p.statusText)) return "status '" + p.statusText + "'";

  if (withRecord)
    if (std::string broken = CheckAgainstRecord(form); !broken.empty()) return broken;

  if (std::string broken = CheckPlayAids(form); !broken.empty()) return broken;

  if (form.ningen->isChecked() == form.sente->isChecked()) return "mode marks";
  if (form.sen->isChecked() == form.gote->isChecked()) return "first-mover marks";
  if (form.hirate->isChecked() + form.syaoti->isChecked() + form.ryousya->isChecked() != 1)
    return "handicap marks";
  return {};
}

std::string InvariantChecker::CheckWithPictures(TForm1& form) {
  if (std::string broken = Check(form); !broken.empty()) return broken;
  const GameState& s = form.state();
  const bool showingComputerMove = form.Timer1->isActive() && form.session().animTick() == 1;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      // A position being set up is what the board shows, with nothing highlighted.
      const std::optional<PositionSetup>& setup = form.session().setup();
      const int code = setup ? setup->board[f][r] : s.board[f][r];
      const bool highlighted =
          !setup && ((showingComputerMove && f == s.compFromFile && r == s.compFromRank) ||
          // A black piece that took a selected red one is drawn plainly by the computer's move.
          (f == s.selFile && r == s.selRank && !selTaken_));
      // An empty point shows the lines of the place it stands on screen; turned, the board's
      // point (f, r) stands where the upright board has (10 - f, 11 - r).
      const bool turned = form.view().flipped();
      const int picture = code == kEmpty ? (turned ? TileOfPoint(10 - f, 11 - r) : TileOfPoint(f, r))
                          : highlighted  ? HighlightOfCode(code)
                                         : PictureOfCode(code);
      if (!Shows(*form.view().cellImage(f, r), picture))
        return "point " + Point(f, r) + " does not show picture " + std::to_string(picture) +
               " (code " + std::to_string(code) + ")";
    }
  return {};
}

void InvariantChecker::Forget() { *this = InvariantChecker(); }

}  // namespace sorveta::testing
