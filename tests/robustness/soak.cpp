/*
 * Plays whole games through the window's own handlers, so the form, its session and the computer's
 * replies are exercised together. PlayGame first brings the form to a fresh game under the
 * conditions its index selects, then keeps doing what the form is waiting for: a timer handler, a
 * restart, or a red move pressed onto the board. After each step the invariant checker inspects
 * the form, and the first message box ends the game. One form and one random generator serve all
 * games of a Soak, so a later game depends on those before it.
 */
#include "tests/robustness/soak.h"

#include <QAction>
#include <QTimer>
#include <utility>
#include <vector>

#include "session/texts.h"
#include "platform/screen_cursor.h"
#include "rules/legality.h"
#include "rules/position_checks.h"
#include "tests/robustness/invariants.h"
#include "tests/support/board_text.h"
#include "tests/support/moves.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {

bool IsOutcome(const std::string& text) {
  for (const char* outcome : {texts::kRedWins, texts::kBlackWins, texts::kFacingBlackWins,
                              texts::kFacingRedWins, texts::kBlackResigns})
    if (text == outcome) return true;
  return false;
}

Soak::Soak(unsigned seed, RedPlayer player)
    : player_(player), rng_(seed), f_(std::make_unique<FormFixture>()) {
  // The form's draws and red's choices share one generator, so a single seed fixes both. The shift
  // turns a 32-bit value into at most 2147483647, which fits an int and is not negative.
  f_->random.onDraw = [this] { f_->random.draws.push_back(static_cast<int>(rng_() >> 1)); };
}

Soak::~Soak() {
  // The form is destroyed first, so the cursor reset has the last word over anything its
  // destruction does.
  f_.reset();
  SetScreenCursor(ScreenCursor::crDefault);
}

namespace {

// Whether black can take the red general at once, or it is gone, or the generals face.
bool RedLost(const Grid& board) {
  if (CheckGenerals(board) != kPlayOn) return true;
  int gf = 0, gr = 0;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (board[f][r] == kRedGeneral) gf = f, gr = r;
  // IsLegalBlack takes the plain type 1 to 7, so the offset comes off the piece code: a black 15
  // is asked as type 5.
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (IsBlack(board[f][r]) &&
          IsLegalBlack(board, f, r, gf, gr, board[f][r] - kBlackOffset) != 0)
        return true;
  return false;
}

}  // namespace

std::string Soak::Position() const {
  const GameState& s = f_->form.state();
  const GamePoint& p = f_->form.session().point();
  std::string text = FormatBoard(s.board);
  for (int i = 1; i <= 10; ++i) text += p.recordLines[i] + "\n";
  return text;
}

bool Soak::RedMove() {
  const Grid& board = f_->form.state().board;
  std::vector<Move> moves = LegalMoves(board, true);
  if (moves.empty()) return false;
  if (player_ == RedPlayer::kCareful) {
    std::vector<Move> safe;
    for (const Move& m : moves) {
      if (board[m.toFile][m.toRank] == kBlackGeneral) {
        safe = {m};
        break;
      }
      Grid after = board;
      Play(after, m);
      if (!RedLost(after)) safe.push_back(m);
    }
    // When each legal move loses the general at once, the full list stays and red still moves.
    if (!safe.empty()) moves = safe;
  }
  const Move& m = moves[rng_() % moves.size()];
  f_->Press(m.fromFile, m.fromRank);
  f_->Press(m.toFile, m.toRank);
  return true;
}

SoakGame Soak::PlayGame(int index, int plyBound) {
  TForm1& form = f_->form;
  GameState& s = form.state();
  GamePoint& p = form.session().point();
  SoakGame game;
  InvariantChecker checker;

  // A game cut off at the bound is given up with the restart command, as a user would.
  if (s.plyCount > 0) {
    form.gameClick();
    f_->messages.answers.push_back(IDOK);
    form.syoki->trigger();
  }
  // The conditions are chosen from the menu, as a user would, before the first move.
  QAction* const handicaps[] = {form.hirate, form.syaoti, form.ryousya};
  QAction* const handicap = handicaps[index % 3];
  QAction* const first = (index / 3) % 2 == 0 ? form.sen : form.gote;
  form.zyoukenClick();
  handicap->trigger();
  form.zyoukenClick();
  first->trigger();
  game.conditions = handicap->objectName().toStdString() + "/" + first->objectName().toStdString();
  // Menu choices can be refused, so the checked state is read back before the game counts as set
  // up.
  if (s.plyCount > 0 || !handicap->isChecked() || !first->isChecked()) {
    game.failure = "the conditions " + game.conditions + " were not taken";
    return game;
  }
  // Boxes from the setup, such as the restart question, must go, because the loop takes the first
  // box it finds as the end of this game.
  f_->messages.shown.clear();

  // With <=, the steps that follow half-move plyBound still run, so a closing box is not lost; a
  // game cut off leaves with plyBound + 1.
  while (game.plies <= plyBound) {
    if (form.Timer2->isActive()) {
      form.Timer2Timer();
    } else if (form.Timer1->isActive()) {
      // The tick is read before the handler can change it; counting only tick 1 makes one animated
      // move one half-move, however many ticks it takes.
      if (form.session().animTick() == 1) ++game.plies;
      form.Timer1Timer();
    } else if (s.plyCount == -1) {
      form.gameClick();
      form.syoki->trigger();
    } else {
      if (!RedMove()) {
        game.failure = "red has no legal move";
        return game;
      }
      ++game.plies;
    }
    if (std::string broken = checker.CheckWithPictures(form); !broken.empty()) {
      game.failure = broken;
      return game;
    }
    // The body returns on its first pass, so only the first box is judged and clearing the list
    // inside its own loop is harmless.
    for (const ShownMessage& box : f_->messages.shown) {
      game.outcome = box.text.toStdString();
      if (!IsOutcome(game.outcome)) game.failure = "box '" + game.outcome + "'";
      // The window has set up its next game.
      else if (!(s.plyCount == 0 || s.plyCount == -1) || !p.recordLines[1].empty() ||
               form.Timer1->isActive() || form.Timer2->isActive())
        game.failure = "no new game after '" + game.outcome + "'";
      f_->messages.shown.clear();
      f_->sound.played.clear();
      return game;
    }
    f_->sound.played.clear();
  }
  return game;
}

}  // namespace sorveta::testing
