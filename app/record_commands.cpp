// The game record's part of the window: the commands of the record's menu, the list of moves,
// the file dialogs and the last move's mark.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <utility>

#include "app/game_chooser.h"
#include "app/history_list.h"
#include "app/player_names.h"
#include "app/record_list.h"
#include "app/texts.h"
#include "app/tform1.h"
#include "platform/message_service.h"
#include "session/game_files.h"
#include "session/game_history.h"
#include "session/texts.h"
#include "view/last_move_mark.h"

namespace sorveta {
// Ties the record's windows and commands to session_, which holds the game. SetUpRecord makes the
// list, the history and the mark that later methods rely on, and joins their choices to the
// session or to LoadGame. The open commands, the history and a handed file all end in LoadGame,
// which gives the session a record only after its questions are answered. UpdateRecordCommands
// greys the commands by RecordCommandsOpen, and those that read or write a file ask it again when
// they run.
void TForm1::SetUpRecord() {
  mark_ = new LastMoveMark(view_, *client_);
  list_ = new RecordList(this);
  list_->onChosen = [this](int point) { session_.GoTo(point); };
  SetUpTreeCommands();
  history_ = new HistoryList(this);
  history_->onChosen = [this](const QString& path) { LoadGame(path, true); };
  saigo->setChecked(preferences_.lastMoveMark());
  mark_->setVisible(saigo->isChecked());
  session_.SetPlayerNames(preferences_.redName(), preferences_.blackName());
}

void TForm1::UpdateRecordCommands() {
  if (!list_) return;
  const bool open = session_.RecordCommandsOpen();
  const GameRecord& record = session_.record();
  // Undo has a condition of its own in the session, so it may be enabled when the commands below
  // are not.
  matta->setEnabled(session_.UndoOpen());
  yarinaosi->setEnabled(open && record.CanRedo());
  hiraku->setEnabled(open);
  hozon->setEnabled(open);
  zenkai->setEnabled(open && QFileInfo::exists(PreviousGamePath()));
  list_->SetChoosable(open);
  // A hidden list is left as it was; itiranClick fills it again before showing it.
  if (list_->isVisible()) ShowRecordList();
  history_->SetChoosable(open);
  // The folder is read again only when a game has been kept since.
  if (history_->isVisible() && historyKept_ != session_.KeptGames()) ShowHistory();
  UpdateTreeCommands();
}

void TForm1::ShowHistory() {
  // Noted before the folder is read, so that a game kept from here on makes the numbers differ and
  // the next update reads again.
  historyKept_ = session_.KeptGames();
  int leftOut = 0;
  const std::vector<KeptGame> games = ListKeptGames(session_.GamesFolder(), &leftOut);
  history_->ShowGames(games, leftOut);
}

void TForm1::rirekiClick() {
  ShowHistory();
  history_->SetChoosable(session_.RecordCommandsOpen());
  history_->show();
  history_->raise();
  history_->activateWindow();
}

void TForm1::taikyokusyaClick() {
  if (!names_) {
    names_ = new PlayerNamesDialog(this);
    names_->onChosen = [this](const QString& red, const QString& black) {
      // The preferences serve the next start, when SetUpRecord reads them; the session takes the
      // names for now.
      preferences_.SetPlayerNames(red, black);
      session_.SetPlayerNames(red, black);
    };
  }
  names_->Open(preferences_.redName(), preferences_.blackName());
}

void TForm1::kifuClick() { UpdateRecordCommands(); }
void TForm1::mattaClick() { session_.Undo(); }
void TForm1::yarinaosiClick() { session_.Redo(); }

void TForm1::ShowRecordList() {
  const GameRecord& game = record();
  const std::vector<std::optional<PositionEval>> evals = game.Evals();
  // The verdicts go first: ShowRecord then fills the rows with the new marks and moves the graph
  // to the record's cursor, while ShowAnalysis alone knows just the cursor of the rows shown
  // before.
  list_->ShowAnalysis(evals, MarkMoves(evals, !game.Start().blackFirst));
  list_->ShowRecord(game);
}

void TForm1::itiranClick() {
  ShowRecordList();
  list_->SetChoosable(session_.RecordCommandsOpen());
  list_->ShowBeside(*this, view_.textFont());
}

void TForm1::saigoClick() {
  saigo->setChecked(!saigo->isChecked());
  preferences_.SetLastMoveMark(saigo->isChecked());
  mark_->setVisible(saigo->isChecked());
}

// The last folder may have gone since, for instance with a removed drive; it then fails isDir and
// the documents folder is tried, then the home folder.
QString TForm1::DialogFolder() const {
  // Never the working folder, which for a program started from a menu is of no use.
  for (const QString& folder :
       {preferences_.lastFolder(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QDir::homePath();
}

void TForm1::RememberFolder(const QString& path) {
  preferences_.SetLastFolder(QFileInfo(path).absolutePath());
}

void TForm1::hozonClick() {
  if (!session_.RecordCommandsOpen()) return;
  const QString suggested =
      QDir(DialogFolder())
          .filePath(QStringLiteral("sorveta-") +
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")) +
                    QStringLiteral(".pgn"));
  QString type;
  const QString path = files_.SaveFileName(QString::fromUtf8(texts::kSaveTitle), suggested,
                                           QString::fromUtf8(texts::kSaveFilter), &type);
  if (path.isEmpty()) return;
  RememberFolder(path);
  // The filter picked in the dialog decides the notation, not the file's extension; any other
  // filter, or none reported, gives ICCS moves.
  const PgnMoveStyle style = type == QString::fromUtf8(texts::kChinesePgnFilter)
                                 ? PgnMoveStyle::kChinese
                                 : PgnMoveStyle::kIccs;
  QString error;
  if (!session_.WriteGame(path, &error, style))
    Refuse(path, QString::fromUtf8(texts::kCannotSaveFile).arg(error));
}

void TForm1::hirakuClick() {
  if (!session_.RecordCommandsOpen()) return;
  const QString path = files_.OpenFileName(QString::fromUtf8(texts::kOpenTitle), DialogFolder(),
                                           QString::fromUtf8(texts::kOpenFilter));
  if (path.isEmpty()) return;
  RememberFolder(path);
  LoadGame(path, true);
}

void TForm1::zenkaiClick() {
  if (!session_.RecordCommandsOpen() || !QFileInfo::exists(PreviousGamePath())) return;
  LoadGame(PreviousGamePath(), true);
}

// Leaves out the question about discarding the game, but the dialogs for the encoding, the choice
// of game and faults still come.
bool TForm1::OpenGameFile(const QString& path) { return LoadGame(path, false); }

void TForm1::OpenHandedFile(const QString& path) {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  // Holds one path: a second file handed over while the first still waits takes its place.
  handedFile_ = path;
  TryHandedFile();
}

void TForm1::TryHandedFile() {
  if (handedFile_.isEmpty()) return;
  if (!session_.RecordCommandsOpen() || QApplication::activeModalWidget()) {
    // The computer's turn or an open dialog: asked again shortly, as the game allows.
    if (!handedFileRetry_) {
      handedFileRetry_ = new QTimer(this);
      handedFileRetry_->setInterval(250);
      connect(handedFileRetry_, &QTimer::timeout, this, &TForm1::TryHandedFile);
    }
    // The timer repeats, so a file that has to wait is tried every 250 ms until the game and the
    // dialogs let it through.
    handedFileRetry_->start();
    return;
  }
  if (handedFileRetry_) handedFileRetry_->stop();
  // Emptied before LoadGame, whose dialogs let events run, so that the same file is not taken
  // twice. A file handed over during those dialogs meets a modal widget and waits for the timer.
  const QString path = std::exchange(handedFile_, QString());
  RememberFolder(path);
  LoadGame(path, true);
}

void TForm1::Refuse(const QString& path, const QString& why) {
  // Both values go in through one arg call, so a file name that itself contains %2 is not mistaken
  // for the place of the reason.
  services_.messages.MessageBox(
      QString::fromUtf8(texts::kFileRefused).arg(QFileInfo(path).fileName(), why),
      QString::fromUtf8(texts::kCaption), MessageButtons::kOk);
}

// A false result means the session's game is untouched: every refusal and cancelled question
// returns before Adopt, the last step.
bool TForm1::LoadGame(const QString& path, bool askFirst) {
  if (!session_.RecordCommandsOpen()) return false;
  // Qualified, since the member function of the same name would otherwise be found first.
  GameFileOpen open = sorveta::OpenGameFile(path);
  if (!open.choices.empty()) {
    const std::optional<TextEncoding> encoding = AskEncoding(this, path, open.choices);
    if (!encoding) return false;
    open = sorveta::OpenGameFile(path, encoding);
  }
  if (!open.collection) {
    Refuse(path, open.error);
    return false;
  }
  std::size_t index = 0;
  const bool many = open.collection->games.size() > 1;
  if (many) {
    const std::optional<std::size_t> chosen = ChooseGame(this, path, *open.collection);
    if (!chosen) return false;
    index = *chosen;
  }
  GameFileRead read = ReadGameOf(*open.collection, index);
  if (!read.record) {
    // The game's number is counted from 1 for the player, so index 0 is named as game 1; a file
    // with a single game shows the bare error.
    Refuse(path, many ? QString::fromUtf8(texts::kGameOfFile).arg(index + 1) + read.error
                      : read.error);
    return false;
  }
  // Variations with a faulty move are left out; the player may open the game without them.
  if (!read.dropped.empty() &&
      services_.messages.MessageBox(QString::fromStdString(DroppedVariationsText(read.dropped)),
                                    QString::fromUtf8(texts::kCaption),
                                    MessageButtons::kOkCancel) != IDOK)
    return false;
  // The dialogs above let time pass; the game may have moved on meanwhile.
  if (!session_.RecordCommandsOpen()) return false;
  // With no move played there is nothing to lose, so the game is replaced without asking.
  if (askFirst && state().plyCount > 0 && MessageBox(texts::kDiscardPosition, true) != IDOK)
    return false;
  session_.Adopt(std::move(*read.record));
  return true;
}

}  // namespace sorveta
