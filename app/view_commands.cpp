// The view's menu: the play aids over the board and the size of the text column.
#include <QAction>
#include <QPoint>
#include <QSettings>

#include "app/tform1.h"
#include "engine/move_targets.h"
#include "engine/movegen.h"
#include "platform/kept_settings.h"
#include "view/play_aid_mark.h"

namespace sorveta {
namespace {

constexpr char kDestinationsKey[] = "view/destinations";
constexpr char kCheckMarkKey[] = "view/checkMark";
constexpr char kScaleTextKey[] = "view/scaleText";

}  // namespace

void TForm1::SetUpViewOptions() {
  aids_ = new PlayAidMark(view_, *client_);
  ikisaki->setChecked(settings_->value(kDestinationsKey, false).toBool());
  outeMark->setChecked(settings_->value(kCheckMarkKey, false).toBool());
  mojiSize->setChecked(settings_->value(kScaleTextKey, false).toBool());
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
  if (playing && ikisaki->isChecked() && (s.turnSide == 0 ? IsRed(selected) : IsBlack(selected)))
    targets = MoveTargets(s.board, s.selFile, s.selRank);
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
  settings_->setValue(kDestinationsKey, ikisaki->isChecked());
  ShowPlayAids();
}

void TForm1::outeMarkClick() {
  outeMark->setChecked(!outeMark->isChecked());
  settings_->setValue(kCheckMarkKey, outeMark->isChecked());
  ShowPlayAids();
}

void TForm1::mojiSizeClick() {
  mojiSize->setChecked(!mojiSize->isChecked());
  settings_->setValue(kScaleTextKey, mojiSize->isChecked());
  view_.SetTextScaled(mojiSize->isChecked());
}

}  // namespace sorveta
