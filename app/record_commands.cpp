// The game record's part of the window: take-back, redo, the list of moves, saving and opening
// games, the game in progress kept on disk, and the last move's mark.
#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/record_list.h"
#include "app/texts.h"
#include "app/tform1.h"
#include "platform/message_service.h"
#include "record/pgn.h"
#include "view/last_move_mark.h"

namespace sorveta {
namespace {

constexpr char kAutosaveName[] = "current.pgn";
constexpr char kPreviousName[] = "previous.pgn";
constexpr char kLastMoveKey[] = "view/lastMoveMark";

StatusTexts WindowTexts() {
  return {texts::kRedToMove, texts::kBlackToMove, texts::kYourTurnNewGame,
          texts::kYourTurnAfterComputer, texts::kCheck};
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TForm1::CreateRecordMenu() {
  kifu = menuBar()->addMenu(QString::fromUtf8(texts::kRecordMenu));
  kifu->setObjectName(QStringLiteral("kifu"));
  auto add = [this](const char* name, const char* caption, void (TForm1::*handler)()) {
    QAction* item = kifu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(name));
    connect(item, &QAction::triggered, this, [this, item, handler](bool) {
      // As with the other menus, the handler sets the mark itself.
      if (item->isCheckable()) item->setChecked(!item->isChecked());
      (this->*handler)();
    });
    return item;
  };
  matta = add("matta", texts::kUndoItem, &TForm1::mattaClick);
  matta->setShortcuts(QKeySequence::Undo);
  yarinaosi = add("yarinaosi", texts::kRedoItem, &TForm1::yarinaosiClick);
  yarinaosi->setShortcuts(QKeySequence::Redo);
  itiran = add("itiran", texts::kRecordListItem, &TForm1::itiranClick);
  kifu->addSeparator()->setObjectName(QStringLiteral("s4"));
  hiraku = add("hiraku", texts::kOpenItem, &TForm1::hirakuClick);
  hiraku->setShortcuts(QKeySequence::Open);
  hozon = add("hozon", texts::kSaveItem, &TForm1::hozonClick);
  hozon->setShortcuts(QKeySequence::Save);
  zenkai = add("zenkai", texts::kResumeItem, &TForm1::zenkaiClick);
  kifu->addSeparator()->setObjectName(QStringLiteral("s5"));
  saigo = add("saigo", texts::kLastMoveItem, &TForm1::saigoClick);
  saigo->setCheckable(true);
  connect(kifu, &QMenu::aboutToShow, this, &TForm1::kifuClick);
}

std::unique_ptr<QSettings> TForm1::OpenSettings(const QString& dataFolder) {
  if (dataFolder.isEmpty())
    return std::make_unique<QSettings>(QStringLiteral("sorveta"), QStringLiteral("sorveta"));
  return std::make_unique<QSettings>(QDir(dataFolder).filePath(QStringLiteral("settings.ini")),
                                     QSettings::IniFormat);
}

void TForm1::SetUpRecord() {
  mark_ = new LastMoveMark(state_, *client_);
  list_ = new RecordList(this);
  list_->onChosen = [this](int point) { GoToPoint(point); };
  saigo->setChecked(settings_->value(kLastMoveKey, false).toBool());
  mark_->setVisible(saigo->isChecked());
  KeepPreviousGame();
}

QString TForm1::AutosavePath() const {
  const QString folder = services_.dataFolder.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             : services_.dataFolder;
  return QDir(folder).filePath(QString::fromLatin1(kAutosaveName));
}

QString TForm1::PreviousGamePath() const {
  return QFileInfo(AutosavePath()).dir().filePath(QString::fromLatin1(kPreviousName));
}

void TForm1::KeepPreviousGame() {
  // The game of the last run moves aside before this run's first move overwrites it.
  const std::filesystem::path current = AutosavePath().toStdString();
  std::error_code error;
  if (std::filesystem::exists(current, error))
    std::filesystem::rename(current, PreviousGamePath().toStdString(), error);
}

void TForm1::StartRecord(std::optional<bool> blackFirst) {
  RecordStart start;
  start.board = state_.board;
  const bool twoPlayers = ningen->isChecked();
  start.mode = twoPlayers ? GameMode::kTwoPlayers : GameMode::kComputer;
  // Against the computer, 後手 before the first move means the computer opens.
  start.blackFirst = blackFirst.value_or(twoPlayers ? state_.turnSide == 1 : gote->isChecked());
  record_ = GameRecord(start, WindowTexts());
}

void TForm1::PushMove(int fromFile, int fromRank, int toFile, int toRank, int movesBefore) {
  // A game's first move begins its record; so does any move the record has lost count of, which
  // then can no longer be taken back but never restores a wrong point.
  if (movesBefore == 0 || record_.Cursor() != movesBefore)
    StartRecord(IsBlack(state_.board[fromFile][fromRank]));
  GameState before = state_;
  before.plyCount = movesBefore;
  record_.Push(before, {fromFile, fromRank, toFile, toRank});
}

void TForm1::AfterSettingChange() {
  if (state_.plyCount <= 0) StartRecord();
  ShowLastMove();
  UpdateRecordCommands();
}

bool TForm1::RecordCommandsOpen() const {
  return !TimerRunning() && state_.computerTurn == 0 && state_.plyCount >= 0;
}

void TForm1::UpdateRecordCommands() {
  if (!list_) return;
  const bool open = RecordCommandsOpen();
  matta->setEnabled(open && record_.CanUndo());
  yarinaosi->setEnabled(open && record_.CanRedo());
  hiraku->setEnabled(open);
  hozon->setEnabled(open);
  zenkai->setEnabled(open && QFileInfo::exists(PreviousGamePath()));
  list_->SetChoosable(open);
  if (list_->isVisible()) list_->ShowLines(record_.Lines(), record_.Cursor());
}

void TForm1::ShowLastMove() {
  if (!mark_) return;
  const int k = record_.Cursor();
  if (k > 0 && state_.plyCount > 0) {
    const HalfMove& m = record_.Moves()[k - 1].move;
    mark_->SetMove(m.fromFile, m.fromRank, m.toFile, m.toRank);
  } else {
    mark_->Clear();
  }
}

void TForm1::ShowGame() {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) view_.ShowCell(f, r, state_.board[f][r]);
  const std::string status = state_.statusText;
  view_.ShowStatus(status);
  // The rows are blanked as a new game blanks them, then the restored lines drawn.
  const int c = state_.cellSize;
  for (int i = 1; i <= 10; ++i) view_.DrawText(c * 11, i * c + c / 2, std::string(21, ' '));
  for (int i = 1; i <= 10; ++i)
    if (!state_.recordLines[i].empty())
      view_.DrawText(c * 11, i * c + c / 2, state_.recordLines[i]);
  ShowLastMove();
  UpdateRecordCommands();
}

bool TForm1::GoToPoint(int point) {
  if (!RecordCommandsOpen() || !record_.GoTo(point, state_)) return false;
  ShowGame();
  Autosave();
  return true;
}

void TForm1::kifuClick() { UpdateRecordCommands(); }

void TForm1::mattaClick() {
  if (!RecordCommandsOpen() || !record_.Undo(state_)) return;
  ShowGame();
  Autosave();
}

void TForm1::yarinaosiClick() {
  if (!RecordCommandsOpen() || !record_.Redo(state_)) return;
  ShowGame();
  Autosave();
}

void TForm1::itiranClick() {
  list_->ShowLines(record_.Lines(), record_.Cursor());
  list_->SetChoosable(RecordCommandsOpen());
  list_->show();
  list_->raise();
  list_->activateWindow();
}

void TForm1::saigoClick() {
  saigo->setChecked(!saigo->isChecked());
  settings_->setValue(kLastMoveKey, saigo->isChecked());
  mark_->setVisible(saigo->isChecked());
  ShowLastMove();
}

bool TForm1::WriteGame(const QString& path, QString* error) const {
  PgnTags tags;
  tags.date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString();
  if (record_.Start().mode == GameMode::kComputer) {
    tags.red = texts::kPlayerName;
    tags.black = texts::kComputerName;
  }
  const std::string text = WritePgn(record_, tags);
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Written aside and renamed over the file only when complete.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

void TForm1::Autosave() {
  QString error;
  if (WriteGame(AutosavePath(), &error)) {
    autosaveFailed_ = false;
  } else if (!autosaveFailed_) {
    // Said once; the game goes on without being kept.
    qWarning("the game in progress cannot be kept in %s: %s", qPrintable(AutosavePath()),
             qPrintable(error));
    autosaveFailed_ = true;
  }
}

void TForm1::hozonClick() {
  if (!RecordCommandsOpen()) return;
  const QString folder = saveFolder_.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : saveFolder_;
  const QString suggested =
      QDir(folder).filePath(QStringLiteral("sorveta-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")) +
                            QStringLiteral(".pgn"));
  const QString path = files_.SaveFileName(QString::fromUtf8(texts::kSaveTitle), suggested,
                                           QString::fromUtf8(texts::kPgnFilter));
  if (path.isEmpty()) return;
  saveFolder_ = QFileInfo(path).absolutePath();
  QString error;
  if (!WriteGame(path, &error))
    services_.messages.MessageBox(QFileInfo(path).fileName() + QStringLiteral(": ") +
                                      QString::fromUtf8(texts::kCannotSaveFile) +
                                      QStringLiteral("（") + error + QStringLiteral("）"),
                                  QString::fromUtf8(kCaption), MessageButtons::kOk);
}

void TForm1::hirakuClick() {
  if (!RecordCommandsOpen()) return;
  const QString folder = saveFolder_.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : saveFolder_;
  const QString path = files_.OpenFileName(QString::fromUtf8(texts::kOpenTitle), folder,
                                           QString::fromUtf8(texts::kPgnFilter));
  if (path.isEmpty()) return;
  saveFolder_ = QFileInfo(path).absolutePath();
  LoadGame(path, true);
}

void TForm1::zenkaiClick() {
  if (!RecordCommandsOpen() || !QFileInfo::exists(PreviousGamePath())) return;
  LoadGame(PreviousGamePath(), true);
}

bool TForm1::OpenGameFile(const QString& path) { return LoadGame(path, false); }

bool TForm1::LoadGame(const QString& path, bool askFirst) {
  if (!RecordCommandsOpen()) return false;
  const QFileInfo info(path);
  auto refuse = [&](const QString& why) {
    services_.messages.MessageBox(info.fileName() + QStringLiteral(": ") + why,
                                  QString::fromUtf8(kCaption), MessageButtons::kOk);
    return false;
  };
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly))
    return refuse(QString::fromUtf8(texts::kCannotOpenFile));
  // The size is checked before anything is read; a file that grows meanwhile is cut one byte
  // past the limit, which the reader refuses as too large.
  if (info.size() > static_cast<qint64>(kMaxPgnBytes))
    return refuse(Utf8(PgnErrorText({PgnErrorKind::kTooLarge, 0, {}})));
  const QByteArray data = file.read(static_cast<qint64>(kMaxPgnBytes) + 1);
  if (file.error() != QFileDevice::NoError)
    return refuse(QString::fromUtf8(texts::kCannotOpenFile));

  PgnReadResult result = ReadPgn(
      std::string_view(data.constData(), static_cast<std::size_t>(data.size())), WindowTexts());
  if (result.error) return refuse(Utf8(PgnErrorText(*result.error)));
  const GameRecord& read = *result.record;
  bool playable = false;
  for (int k = 0; k <= read.Size() && !playable; ++k)
    playable = read.IsPlayerPoint(k) || (k == read.Size() && !read.EndsAt(k));
  if (!playable) return refuse(QString::fromUtf8(texts::kNothingToPlay));

  if (askFirst && state_.plyCount > 0 && MessageBox(texts::kDiscardPosition, true) != IDOK)
    return false;
  TakeRecord(std::move(*result.record));
  return true;
}

void TForm1::TakeRecord(GameRecord record) {
  Timer1->stop();
  Timer2->stop();
  const RecordStart& start = record.Start();
  const bool twoPlayers = start.mode == GameMode::kTwoPlayers;
  ningen->setChecked(twoPlayers);
  sente->setChecked(!twoPlayers);
  if (!twoPlayers) {
    gote->setChecked(start.blackFirst);
    sen->setChecked(!start.blackFirst);
  }
  if (const std::optional<Handicap> h = HandicapOf(start.board)) {
    hirate->setChecked(*h == Handicap::kNone);
    syaoti->setChecked(*h == Handicap::kLeftChariot);
    ryousya->setChecked(*h == Handicap::kBothChariots);
  }

  record_ = std::move(record);
  RestoreSnapshot(record_.PositionAt(record_.Cursor()), state_);
  // A finished game opens at its last point where the player was to move.
  if (record_.EndsAt(record_.Cursor())) record_.GoTo(record_.Cursor(), state_);
  ShowGame();
  Autosave();
  if (!twoPlayers && !record_.IsPlayerPoint(record_.Cursor())) {
    // The file ends on the computer's turn: it takes it, as after a move of the player's.
    Timer2->start();
    UpdateRecordCommands();
  }
}

}  // namespace sorveta
