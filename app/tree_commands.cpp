// The record's tree in the window: variations entered, left, promoted and deleted, comments,
// move symbols and the game's tags, in the record's menu and in the record list's own.
#include <QAction>
#include <QMenu>

#include "app/record_dialogs.h"
#include "app/record_list.h"
#include "app/texts.h"
#include "app/tform1.h"

namespace sorveta {

void TForm1::SetUpTreeCommands() {
  list_->onNodeChosen = [this](int node) { session_.GoToNode(node); };
  list_->onStep = [this](RecordStep step) {
    switch (step) {
      case RecordStep::kFirst:
        session_.GoTo(0);
        break;
      case RecordStep::kLast:
        session_.GoTo(record().Size());
        break;
      // Along the line last gone along, as take-back and redo go.
      case RecordStep::kPrevious:
        session_.Undo();
        break;
      case RecordStep::kNext:
        session_.Redo();
        break;
      case RecordStep::kVariationUp:
        session_.SwitchVariation(-1);
        break;
      case RecordStep::kVariationDown:
        session_.SwitchVariation(1);
        break;
    }
  };
  const QList<QAction*> tree = {henka,       honpu,         syoukaku, henkaSakuzyo,
                                ikouSakuzyo, sakuzyoModosi, komento};
  QMenu* menu = list_->commandMenu();
  menu->addActions(tree);
  menu->addMenu(kigou);
  menu->addAction(taikyokuZyouhou);
  // An action added to a window fires there too: the record's keys work while the list has the
  // focus. Its own Escape and Ctrl+W are not among them.
  list_->addActions({matta, yarinaosi, hiraku, hozon});
  list_->addActions(tree);
  list_->addActions(kigou->actions());
  list_->addAction(taikyokuZyouhou);
}

void TForm1::UpdateTreeCommands() {
  henka->setEnabled(session_.EnterVariationOpen());
  honpu->setEnabled(session_.BackToMainLineOpen());
  syoukaku->setEnabled(session_.PromoteOpen());
  henkaSakuzyo->setEnabled(session_.DeleteVariationOpen());
  ikouSakuzyo->setEnabled(session_.DeleteFromHereOpen());
  sakuzyoModosi->setEnabled(session_.UndoDeletionOpen());
  const bool notes = session_.NotesOpen();
  komento->setEnabled(notes);
  taikyokuZyouhou->setEnabled(session_.RecordCommandsOpen());
  // A symbol is a move's: none at the start.
  const int node = record().CurrentNode();
  const bool onMove = notes && node != GameTree::kRoot;
  int symbol = 0;
  for (const std::uint8_t nag : record().Tree().Node(node).notes.nags)
    if (MoveSymbol(nag)) {
      symbol = nag;
      break;
    }
  QAction* const items[] = {kigouNasi, kigou1, kigou2, kigou3, kigou4, kigou5, kigou6};
  for (int nag = 0; nag <= 6; ++nag) {
    items[nag]->setEnabled(onMove);
    items[nag]->setChecked(onMove && symbol == nag);
  }
}

void TForm1::henkaClick() { session_.EnterVariation(); }
void TForm1::honpuClick() { session_.BackToMainLine(); }
void TForm1::syoukakuClick() { session_.Promote(); }
void TForm1::henkaSakuzyoClick() { session_.DeleteVariation(); }
void TForm1::ikouSakuzyoClick() { session_.DeleteFromHere(); }
void TForm1::sakuzyoModosiClick() { session_.UndoDeletion(); }

void TForm1::SymbolClick(int nag) {
  if (session_.SetMoveSymbol(nag)) UpdateRecordCommands();
  // The marks show what the move holds, whether or not it changed.
  UpdateTreeCommands();
}

void TForm1::komentoClick() {
  if (!session_.NotesOpen()) return;
  if (!comment_) {
    comment_ = new CommentDialog(this);
    comment_->onChosen = [this](int node, const QString& text) {
      // The dialog holds the program while it is open; the guard is for a game that ended
      // all the same.
      if (node != record().CurrentNode() || !session_.NotesOpen()) return;
      if (session_.SetComment(text.toStdString())) UpdateRecordCommands();
    };
  }
  const int node = record().CurrentNode();
  const TreeNode& shown = record().Tree().Node(node);
  comment_->Open(
      node,
      node == GameTree::kRoot
          ? QString::fromUtf8(texts::kCommentBeforeGame)
          : QString::fromUtf8(texts::kCommentAfterMove).arg(QString::fromStdString(shown.rec.line)),
      QString::fromStdString(shown.notes.after));
}

void TForm1::taikyokuZyouhouClick() {
  if (!session_.RecordCommandsOpen()) return;
  if (!gameInfo_) {
    gameInfo_ = new GameInfoDialog(this);
    gameInfo_->onChosen = [this](const GameTags& tags) {
      if (!session_.RecordCommandsOpen()) return;
      session_.SetTags(tags);
      UpdateRecordCommands();
    };
  }
  gameInfo_->Open(session_.GameInfoTags());
}

}  // namespace sorveta
