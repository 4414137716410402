// The view's menu: the play aids over the board and the size of the text column.
#include <QAction>
#include <QPoint>

#include "app/tform1.h"
#include "engine/move_targets.h"
#include "engine/movegen.h"
#include "view/play_aid_mark.h"

namespace sorveta {
void TForm1::SetUpViewOptions() {
  aids_ = new PlayAidMark(view_, *client_);
  ikisaki->setChecked(preferences_.destinations());
  outeMark->setChecked(preferences_.checkMark());
  mojiSize->setChecked(preferences_.scaleText());
  view_.SetTextScaled(mojiSize->isChecked());
}

void TForm1::ShowPlayAids() {
  if (!aids_) return;
  const GameState& s = state();
  const bool playing = !session_.InSetup();
  std::vector<MoveTarget> targets;
  // A selected red piece that the computer's move took leaves a black one under the selection;
  // that piece is not the mover's, so it shows nothing.
  const int selected = s.selFile != 0 ? s.board[s.selFile][s.selRank] : kEmpty;
  if (playing && ikisaki->isChecked() && (s.turnSide == 0 ? IsRed(selected) : IsBlack(selected))) {
    targets = MoveTargets(s.board, s.selFile, s.selRank);
    // Only the moves a press could make now: under the Asian rules none into check.
    std::erase_if(targets, [&](const MoveTarget& t) {
      return !session_.MoveAllowed(Move(s.selFile, s.selRank, t.file, t.rank));
    });
  }
  std::vector<QPoint> generals;
  if (playing && outeMark->isChecked())
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r) {
        const int code = s.board[f][r];
        if (TypeOf(code) == kGeneral && CanTakeGeneral(s.board, !IsRed(code)))
          generals.emplace_back(f, r);
      }
  aids_->SetTargets(std::move(targets));
  aids_->SetGeneralsInReach(std::move(generals));
}

void TForm1::ikisakiClick() {
  ikisaki->setChecked(!ikisaki->isChecked());
  preferences_.SetDestinations(ikisaki->isChecked());
  ShowPlayAids();
}

void TForm1::outeMarkClick() {
  outeMark->setChecked(!outeMark->isChecked());
  preferences_.SetCheckMark(outeMark->isChecked());
  ShowPlayAids();
}

void TForm1::mojiSizeClick() {
  mojiSize->setChecked(!mojiSize->isChecked());
  preferences_.SetScaleText(mojiSize->isChecked());
  view_.SetTextScaled(mojiSize->isChecked());
}

}  // namespace sorveta
