#include "session/game_session.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "engine/movegen.h"
#include "engine/threat.h"
#include "record/pgn.h"
#include "rules/legality.h"
#include "rules/position_checks.h"
#include "session/engine_texts.h"
#include "session/game_files.h"
#include "session/texts.h"

namespace sorveta {
namespace {

constexpr char kAutosaveName[] = "current.pgn";
constexpr char kPreviousName[] = "previous.pgn";
constexpr char kGamesFolderName[] = "games";
const std::string kBlankRow(21, ' ');

}  // namespace

GameSession::GameSession(GameOutput& output, RandomSource& random, const QString& dataFolder)
    : out_(output), random_(random), dataFolder_(dataFolder) {
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &GameSession::Timer1Timer);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(100);
  connect(Timer2, &QTimer::timeout, this, &GameSession::Timer2Timer);
  KeepPreviousGame();
}

// The thinker stops its thread as it goes; the output may already be gone, so nothing is shown.
GameSession::~GameSession() = default;

void GameSession::ShowStatus(const char* text) {
  point_.statusText = text;
  out_.ShowStatus(point_.statusText);
}

void GameSession::PlaySound(const char* fileName) {
  if (soundOn_) out_.PlaySound(fileName);
}

void GameSession::Start() {
  GameState& s = point_.state;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      s.board[f][r] = kEmpty;
      s.history1[f][r] = kEmpty;
      s.history2[f][r] = kEmpty;
    }
  NewGame();
  // The last run's game could not be moved aside: the folder cannot be written.
  TellSaveProblem();
}

void GameSession::NewGame() {
  ++games_;
  setup_.reset();
  fromPosition_ = false;
  levelPlayer_->Stop();
  RenewOpponent();
  Timer1->stop();
  Timer2->stop();
  GameState& s = point_.state;
  ResetGame(s, conditions_.handicap);

  if (conditions_.twoPlayers) {
    ShowStatus(texts::kRedToMove);
  } else if (!conditions_.computerFirst) {
    ShowStatus(texts::kYourTurnNewGame);
  } else {
    s.plyCount = -1;
    ShowStatus(texts::kWaitForRestart);
  }

  ShowFirstPoint();
  StartRecord();
  ShowLastMove();
  out_.CommandsChanged();
}

void GameSession::ShowFirstPoint() {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) out_.ShowCell(f, r, point_.state.board[f][r]);
  for (int i = 1; i <= 10; ++i) point_.recordLines[i].clear();
  for (int i = 1; i <= 10; ++i) out_.ShowRecordRow(i, kBlankRow);
}

int GameSession::CommitMove(const HalfMove& m, int movesBefore, OriginDrawn origin) {
  PushMove(m, movesBefore);
  const Committed done = CommitHalfMove(point_, m, movesBefore, notation_);
  for (int i = 1; i <= done.row; ++i) out_.ShowRecordRow(i, point_.recordLines[i]);
  const int moving = point_.state.board[m.toFile][m.toRank];
  if (origin == OriginDrawn::kFirst) out_.ShowCell(m.fromFile, m.fromRank, kEmpty);
  out_.ShowCell(m.toFile, m.toRank, moving);
  if (origin == OriginDrawn::kLast) out_.ShowCell(m.fromFile, m.fromRank, kEmpty);
  ShowLastMove();
  Autosave();
  return done.outcome;
}

// The thinking of a stronger level stands between the two timers, as the search itself does.
bool GameSession::TimerRunning() const {
  return Timer1->isActive() || Timer2->isActive() || Thinking();
}

bool GameSession::PressOpen() const {
  const GameState& s = point_.state;
  return s.computerTurn == 0 && s.plyCount >= 0 && !TimerRunning() && !setup_;
}

void GameSession::Press(int file, int rank) {
  GameState& s = point_.state;
  if (!PressOpen() || !OnBoard(file, rank)) return;

  const bool red = s.turnSide == 0;
  auto ownPiece = [red](int code) { return red ? IsRed(code) : IsBlack(code); };
  const int code = s.board[file][rank];

  if (s.selFile == 0) {
    // Red selects only codes 1..7; 8 and 9 never stand on the board.
    if (red ? (code >= kRedGeneral && code <= kRedSoldier) : IsBlack(code)) {
      s.selFile = file;
      s.selRank = rank;
      out_.ShowSelected(file, rank, code);
    }
    return;
  }
  if (file == s.selFile && rank == s.selRank) {
    s.selFile = 0;
    s.selRank = 0;
    out_.ShowCell(file, rank, code);
    return;
  }
  if (ownPiece(code)) return;

  const int moving = s.board[s.selFile][s.selRank];
  const int legal =
      red ? IsLegalRed(s.board, s.selFile, s.selRank, file, rank, moving)
          : IsLegalBlack(s.board, s.selFile, s.selRank, file, rank, moving - kBlackOffset);
  if (legal == 0) return;

  const int result =
      CommitMove({s.selFile, s.selRank, file, rank}, s.plyCount, OriginDrawn::kLast);
  ++s.plyCount;

  if (result != kPlayOn) {
    EndGame(result == kGeneralMissing
                ? (red ? texts::kRedWins : texts::kBlackWins)
                : (red ? texts::kFacingBlackWins : texts::kFacingRedWins));
    return;
  }

  s.selFile = 0;
  s.selRank = 0;
  PlaySound(texts::kMoveSound);
  if (red) {
    if (conditions_.twoPlayers) {
      s.turnSide = 1;
      ShowStatus(texts::kBlackToMove);
    } else {
      s.computerTurn = 1;
      Timer2->start();
    }
  } else {
    s.turnSide = 0;
    ShowStatus(texts::kRedToMove);
  }
  out_.CommandsChanged();
}

void GameSession::Timer2Timer() {
  out_.ShowBusy(true);
  ShowStatus(texts::kThinking);
  Timer2->stop();
  Think();
}

void GameSession::Think() {
  if (opponent_) {
    AskEngine();
    return;
  }
  // The board and the repetition memory as the game keeps them, black to move.
  EnginePosition position;
  position.start = point_.state.board;
  position.blackFirst = true;
  position.history = std::array<Grid, 2>{point_.state.history1, point_.state.history2};
  levelPlayer_ = MakeLevelPlayer(level_, random_);
  EngineCallbacks callbacks;
  callbacks.finished = [this](const EngineReport& report) { TakeEngineMove(report); };
  levelPlayer_->Go(position, {}, std::move(callbacks));
  if (level_ == Level::kNovice && !Timer1->isActive()) out_.ShowBusy(false);
}

void GameSession::TakeComputerChoice(int result) {
  if (result == 0) {
    record_.SetResult(GameResult::kRedWins);
    Autosave();
    EndGame(texts::kBlackResigns);
    out_.ShowBusy(false);
    return;
  }
  animTick_ = 0;
  Timer1->start();
}

void GameSession::ChooseEngine(const std::optional<EngineConfig>& config) {
  if (config == engineConfig_) return;
  const bool thinking = Thinking();
  if (thinking) {
    levelPlayer_->Stop();
    if (opponent_) opponent_->Stop();
    ++engineAsks_;
  }
  engineConfig_ = config;
  RenewOpponent();
  if (thinking) Think();
}

void GameSession::RenewOpponent() {
  ++engineAsks_;
  opponent_ = engineConfig_ ? MakeUciEngine(*engineConfig_) : nullptr;
  // Started now, during the player's turn, so that the computer's turn does not wait for it.
  if (opponent_) opponent_->Prepare();
}

void GameSession::SetEvals(const std::vector<std::optional<PositionEval>>& evals) {
  record_.SetEvals(evals);
  Autosave();
  out_.CommandsChanged();
}

EnginePosition GameSession::PositionForEngine() const {
  EnginePosition position;
  position.start = record_.Start().board;
  position.blackFirst = record_.Start().blackFirst;
  for (int k = 0; k < record_.Cursor(); ++k) position.moves.push_back(record_.Moves()[k].move);
  // A game whose record does not lead to the board (never expected) is asked about as it stands.
  if (position.Board() != point_.state.board) {
    position.start = point_.state.board;
    position.blackFirst = point_.state.turnSide == 1 || point_.state.computerTurn == 1;
    position.moves.clear();
  }
  return position;
}

void GameSession::AskEngine() {
  const GameState& s = point_.state;
  // A general in reach is taken at once, as the levels take it: the game ends there, and no
  // engine is asked about a position its rules do not allow.
  MoveList all;
  GenerateMoves(s.board, false, all);
  for (int i = 0; i < all.size; ++i) {
    const Move& m = all.moves[i];
    if (s.board[m.toFile][m.toRank] != kRedGeneral) continue;
    EngineReport taking;
    taking.pv.push_back({m.fromFile, m.fromRank, m.toFile, m.toRank});
    TakeEngineMove(taking);
    return;
  }
  const EngineLimits limits = LimitsOf(*engineConfig_);
  const int ask = ++engineAsks_;
  EngineCallbacks callbacks;
  callbacks.finished = [this, ask](const EngineReport& report) {
    if (ask == engineAsks_) TakeEngineMove(report);
  };
  callbacks.failed = [this, ask](const std::string& message) { EngineFailedLater(ask, message); };
  opponent_->Go(PositionForEngine(), limits, std::move(callbacks));
}

void GameSession::TakeEngineMove(const EngineReport& report) {
  GameState& s = point_.state;
  if (report.pv.empty()) {
    ++s.plyCount;
    TakeComputerChoice(0);
    return;
  }
  const HalfMove m = report.pv.front();
  if (!IsLegalMove(s.board, m, false)) {
    EngineFailedLater(engineAsks_, QString::fromUtf8(texts::kEngineIllegalMove)
                                       .arg(engineConfig_->name, QString::fromStdString(IccsText(m)))
                                       .toStdString());
    return;
  }
  // Staged as the levels stage their choice: the half-move counted, the two boards of the
  // repetition check moved on, the move left for the two beats to show.
  ++s.plyCount;
  s.compFromFile = m.fromFile;
  s.compFromRank = m.fromRank;
  s.compToFile = m.toFile;
  s.compToRank = m.toRank;
  Grid after = s.board;
  after[m.toFile][m.toRank] = after[m.fromFile][m.fromRank];
  after[m.fromFile][m.fromRank] = kEmpty;
  s.history2 = s.history1;
  s.history1 = after;
  TakeComputerChoice(1);
}

// Told after the engine's own call has returned, since telling it replaces the engine.
void GameSession::EngineFailedLater(int ask, const std::string& message) {
  failingAsk_ = ask;
  QTimer::singleShot(0, this, [this, ask, message] {
    if (ask == engineAsks_) EngineFailed(message);
  });
}

void GameSession::EngineFailed(const std::string& message) {
  ++engineAsks_;
  engineConfig_.reset();
  opponent_.reset();
  const std::string text = message + texts::kEngineFallback;
  const int game = games_;
  const int plies = point_.state.plyCount;
  out_.ShowMessage(text.c_str(), false);
  out_.CommandsChanged();
  // The game is as it was before the engine was asked; the level answers in its place, unless
  // the game moved on while the message was up.
  if (game == games_ && plies == point_.state.plyCount && !Timer1->isActive()) Think();
}

void GameSession::Timer1Timer() {
  GameState& s = point_.state;
  ++animTick_;
  if (animTick_ == 1) {
    out_.ShowSelected(s.compFromFile, s.compFromRank, s.board[s.compFromFile][s.compFromRank]);
    return;
  }
  if (animTick_ != 2) return;

  // The move was counted when it was chosen; its line carries its own number.
  const int result = CommitMove({s.compFromFile, s.compFromRank, s.compToFile, s.compToRank},
                                s.plyCount - 1, OriginDrawn::kFirst);
  s.computerTurn = 0;
  Timer1->stop();
  out_.ShowBusy(false);

  if (result != kPlayOn) {
    EndGame(result == kGeneralMissing ? texts::kBlackWins : texts::kFacingRedWins);
    return;
  }
  if (RedGeneralThreatened(s.board)) {
    PlaySound(texts::kCheckSound);
    ShowStatus(texts::kCheck);
  } else {
    PlaySound(texts::kMoveSound);
    ShowStatus(texts::kYourTurnAfterComputer);
  }
  out_.CommandsChanged();
}

void GameSession::StopThinking() {
  if (!Thinking()) return;
  levelPlayer_->Stop();
  if (opponent_) opponent_->Stop();
  ++engineAsks_;
  point_.state.computerTurn = 0;
  out_.ShowBusy(false);
}

void GameSession::Stop() {
  StopThinking();
  Timer1->stop();
  Timer2->stop();
}

void GameSession::ChooseLevel(Level level) {
  if (level == level_) return;
  level_ = level;
  if (levelPlayer_->Busy()) {
    levelPlayer_->Stop();
    Think();
  }
}

void GameSession::Restart() {
  CancelSetup();
  GameState& s = point_.state;
  if (s.plyCount > 0 && !out_.ShowMessage(texts::kDiscardPosition, true)) return;
  if (s.plyCount == -1 && conditions_.computerFirst && !conditions_.twoPlayers) {
    s.plyCount = 0;
    Timer2->start();
    out_.CommandsChanged();
    return;
  }
  NewGame();
  out_.ShowBusy(false);
}

void GameSession::ChooseTwoPlayers() {
  if (setup_ || fromPosition_ || conditions_.twoPlayers) return;
  StopThinking();
  point_.state.plyCount = 0;
  conditions_.twoPlayers = true;
  ShowStatus(texts::kRedToMoveAfterModeChange);
  AfterSettingChange();
}

void GameSession::ChooseComputer() {
  if (setup_ || fromPosition_ || !conditions_.twoPlayers) return;
  StopThinking();
  if (conditions_.computerFirst && !TimerRunning()) point_.state.plyCount = -1;
  conditions_.twoPlayers = false;
  ShowStatus(conditions_.computerFirst ? texts::kWaitForRestart : texts::kYourTurnAfterModeChange);
  AfterSettingChange();
}

void GameSession::ChooseHumanFirst() {
  if (setup_ || fromPosition_ || !conditions_.computerFirst) return;
  StopThinking();
  point_.state.plyCount = 0;
  if (!conditions_.twoPlayers) ShowStatus(texts::kYourTurnAfterFirstMover);
  conditions_.computerFirst = false;
  AfterSettingChange();
}

void GameSession::ChooseComputerFirst() {
  if (setup_ || fromPosition_) return;
  if (conditions_.computerFirst || point_.state.plyCount > 0 || TimerRunning()) return;
  if (!conditions_.twoPlayers) {
    point_.state.plyCount = -1;
    ShowStatus(texts::kWaitForRestart);
  }
  conditions_.computerFirst = true;
  AfterSettingChange();
}

void GameSession::ChooseHandicap(Handicap handicap) {
  if (handicap == conditions_.handicap) return;
  conditions_.handicap = handicap;
  NewGame();
  out_.ShowBusy(false);
}

// The record.

void GameSession::StartRecord(std::optional<bool> blackFirst) {
  RecordStart start;
  start.board = point_.state.board;
  const bool twoPlayers = conditions_.twoPlayers;
  start.mode = twoPlayers ? GameMode::kTwoPlayers : GameMode::kComputer;
  // Against the computer, 後手 before the first move means the computer opens.
  start.blackFirst =
      blackFirst.value_or(twoPlayers ? point_.state.turnSide == 1 : conditions_.computerFirst);
  record_ = GameRecord(start, SessionStatusTexts());
  record_.SetNotation(notation_);
}

void GameSession::PushMove(const HalfMove& m, int movesBefore) {
  // The new game has begun: the finished one can no longer come back.
  finished_.reset();
  // A game's first move begins its record; so does any move the record has lost count of, which
  // then can no longer be taken back but never restores a wrong point.
  if (movesBefore == 0 || record_.Cursor() != movesBefore)
    StartRecord(IsBlack(point_.state.board[m.fromFile][m.fromRank]));
  // The point is kept as one its mover is to move at, to be taken back to. A mode or first
  // mover chosen while the computer's move was on its way can leave the count at -1 and the
  // turn with the other side; such a point must not come back as a game that takes no press.
  GamePoint before = point_;
  before.state.plyCount = std::max(movesBefore, 0);
  if (conditions_.twoPlayers)
    before.state.turnSide = IsBlack(point_.state.board[m.fromFile][m.fromRank]) ? 1 : 0;
  record_.Push(before, m);
}

void GameSession::AfterSettingChange() {
  if (point_.state.plyCount <= 0) StartRecord();
  ShowLastMove();
  out_.CommandsChanged();
}

bool GameSession::RecordCommandsOpen() const {
  return !setup_ && !TimerRunning() && point_.state.computerTurn == 0 && point_.state.plyCount >= 0;
}

void GameSession::ShowLastMove() {
  const int k = record_.Cursor();
  if (k > 0) {
    const HalfMove& m = record_.Moves()[k - 1].move;
    out_.ShowLastMove(m.fromFile, m.fromRank, m.toFile, m.toRank);
  } else {
    out_.ShowLastMove(0, 0, 0, 0);
  }
}

void GameSession::ShowGame() {
  const GameState& s = point_.state;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) out_.ShowCell(f, r, s.board[f][r]);
  out_.ShowStatus(point_.statusText);
  ShowRows();
  ShowLastMove();
  out_.CommandsChanged();
}

void GameSession::ShowRows() {
  for (int i = 1; i <= 10; ++i) out_.ShowRecordRow(i, kBlankRow);
  for (int i = 1; i <= 10; ++i)
    if (!point_.recordLines[i].empty()) out_.ShowRecordRow(i, point_.recordLines[i]);
}

void GameSession::ChooseNotation(RecordNotation notation) {
  if (notation == notation_) return;
  notation_ = notation;
  record_.SetNotation(notation, &point_.recordLines);
  if (finished_) finished_->record.SetNotation(notation, &finished_->point.recordLines);
  ShowRows();
  out_.CommandsChanged();
}

bool GameSession::GoTo(int point) {
  if (!RecordCommandsOpen() || !record_.GoTo(point, point_)) return false;
  // The point shown may be the one asked for, which keeps the state: its selection goes as it
  // goes from every point reached in the record, since the cells are drawn plain again.
  point_.state.selFile = 0;
  point_.state.selRank = 0;
  ShowGame();
  Autosave();
  return true;
}

bool GameSession::UndoOpen() const {
  if (setup_ || TimerRunning() || point_.state.computerTurn != 0) return false;
  if (finished_) return true;
  return point_.state.plyCount >= 0 && record_.CanUndo();
}

bool GameSession::Undo() {
  if (finished_) {
    if (!UndoOpen()) return false;
    RestoreFinishedGame();
    return true;
  }
  if (!RecordCommandsOpen() || !record_.Undo(point_)) return false;
  ShowGame();
  Autosave();
  return true;
}

bool GameSession::Redo() {
  if (!RecordCommandsOpen() || !record_.Redo(point_)) return false;
  ShowGame();
  Autosave();
  return true;
}

void GameSession::Adopt(GameRecord record) {
  ++games_;
  finished_.reset();
  setup_.reset();
  fromPosition_ = false;
  Timer1->stop();
  Timer2->stop();
  const RecordStart& start = record.Start();
  const bool twoPlayers = start.mode == GameMode::kTwoPlayers;
  conditions_.twoPlayers = twoPlayers;
  if (!twoPlayers) conditions_.computerFirst = start.blackFirst;
  if (const std::optional<Handicap> h = HandicapOf(start.board)) conditions_.handicap = *h;

  record_ = std::move(record);
  record_.SetNotation(notation_);
  RestoreSnapshot(record_.PositionAt(record_.Cursor()), point_);
  // A finished game opens at its last point where the player was to move.
  if (record_.EndsAt(record_.Cursor())) record_.GoTo(record_.Cursor(), point_);
  ShowGame();
  Autosave();
  if (!twoPlayers && !record_.IsPlayerPoint(record_.Cursor())) {
    // The file ends on the computer's turn: it takes it, as after a move of the player's.
    Timer2->start();
    out_.CommandsChanged();
  }
}

// The game in progress, kept on disk.

QString GameSession::AutosavePath() const {
  const QString folder = dataFolder_.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             : dataFolder_;
  return QDir(folder).filePath(QString::fromLatin1(kAutosaveName));
}

QString GameSession::PreviousGamePath() const {
  return previousInPlace_ ? AutosavePath() : MovedAsidePath();
}

QString GameSession::MovedAsidePath() const {
  return QFileInfo(AutosavePath()).dir().filePath(QString::fromLatin1(kPreviousName));
}

void GameSession::KeepPreviousGame() {
  // The game of the last run moves aside before this run's first move overwrites it. Where it
  // cannot (a folder that cannot be written), it stays where it is, the previous game still, and
  // nothing is written over it until it can be moved.
  const bool retrying = previousInPlace_;
  previousInPlace_ = false;
  const std::filesystem::path current = AutosavePath().toStdString();
  std::error_code error;
  if (!std::filesystem::exists(current, error)) return;
  std::filesystem::rename(current, MovedAsidePath().toStdString(), error);
  if (!error) return;
  if (!retrying)
    qWarning("the last game cannot be moved aside in %s: %s", qPrintable(AutosavePath()),
             error.message().c_str());
  previousInPlace_ = true;
  autosaveProblem_ = WriteFailure(error.value());
}

GameFileInfo GameSession::PlayersInfo() const {
  GameFileInfo info = players_;
  if (!conditions_.twoPlayers && engineConfig_) info.engineName = engineConfig_->name;
  return info;
}

bool GameSession::WriteGame(const QString& path, QString* error, PgnMoveStyle style) const {
  const FileWrite written = WriteGameFile(record_, path, PlayersInfo(), style);
  if (error) *error = written.Reason();
  return written.ok();
}

void GameSession::SetPlayerNames(const QString& red, const QString& black) {
  players_.redName = red;
  players_.blackName = black;
}

QString GameSession::GamesFolder() const {
  return QFileInfo(AutosavePath()).dir().filePath(QString::fromLatin1(kGamesFolderName));
}

// The end of a game: kept before anything else, so that a kill while the message is up loses
// nothing; then the message and the new game, as always.
void GameSession::EndGame(const char* text) {
  KeepFinishedGame(text);
  out_.ShowMessage(text, false);
  NewGame();
}

void GameSession::KeepFinishedGame(const char* text) {
  ++keptGames_;
  const QDateTime now = QDateTime::currentDateTime();
  GameFileInfo info = PlayersInfo();
  info.when = now;
  info.withTime = true;
  info.termination = QString::fromUtf8(text);
  if (!conditions_.twoPlayers) info.level = level_;
  const QDir folder(GamesFolder());
  const QString stem = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString path = folder.filePath(stem + QStringLiteral(".pgn"));
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = folder.filePath(stem + QStringLiteral("-%1.pgn").arg(n));
  const FileWrite written = WriteGameFile(record_, path, info);
  if (!written.ok() && keepProblem_.ok())
    qWarning("a finished game cannot be kept in %s: %s", qPrintable(path),
             qPrintable(written.error));
  keepProblem_ = written;
  TellSaveProblem();

  // Take-back brings it back only to a point where the player was to move.
  bool playerPoint = false;
  for (int k = 0; k <= record_.Cursor() && !playerPoint; ++k)
    playerPoint = record_.IsPlayerPoint(k);
  if (playerPoint)
    finished_ = FinishedGame{record_, point_, conditions_, fromPosition_};
  else
    finished_.reset();
}

void GameSession::RestoreFinishedGame() {
  FinishedGame game = std::move(*finished_);
  finished_.reset();
  ++games_;
  Stop();
  conditions_ = game.conditions;
  fromPosition_ = game.fromPosition;
  record_ = std::move(game.record);
  point_ = std::move(game.point);
  point_.state.selFile = 0;
  point_.state.selRank = 0;
  // As a finished game opens from a file: at the last point before its end where the player
  // was to move.
  if (!record_.IsPlayerPoint(record_.Cursor())) record_.GoTo(record_.Cursor(), point_);
  record_.SetResult(GameResult::kOngoing);
  ShowGame();
  Autosave();
}

bool GameSession::ResignOpen() const { return !setup_ && record_.Cursor() > 0; }

void GameSession::Resign() {
  if (!ResignOpen()) return;
  // The computer's turn may go on while the question is up; it may even end the game.
  const int game = games_;
  if (!out_.ShowMessage(texts::kResignQuestion, true) || game != games_ || !ResignOpen()) return;
  Stop();
  out_.ShowBusy(false);
  const bool red = !conditions_.twoPlayers || point_.state.turnSide == 0;
  record_.SetResult(red ? GameResult::kBlackWins : GameResult::kRedWins);
  Autosave();
  EndGame(red ? texts::kRedResigns : texts::kBlackResigns);
}

void GameSession::Autosave() {
  if (previousInPlace_) KeepPreviousGame();
  const FileWrite written =
      previousInPlace_ ? autosaveProblem_ : WriteGameFile(record_, AutosavePath(), PlayersInfo());
  if (!written.ok() && autosaveProblem_.ok())
    qWarning("the game in progress cannot be kept in %s: %s", qPrintable(AutosavePath()),
             qPrintable(written.error));
  autosaveProblem_ = written;
  TellSaveProblem();
}

// The games go on in memory while they cannot be kept; the player is told once when that
// begins, and again only when it ends or its reason changes.
void GameSession::TellSaveProblem() {
  std::string text;
  if (!autosaveProblem_.ok())
    text = QString::fromUtf8(texts::kCannotKeepGame).arg(autosaveProblem_.Reason()).toStdString();
  else if (!keepProblem_.ok())
    text = QString::fromUtf8(texts::kCannotKeepFinished).arg(keepProblem_.Reason()).toStdString();
  if (text == saveProblem_) return;
  saveProblem_ = text;
  const QString folder = QDir::toNativeSeparators(
      autosaveProblem_.ok() ? GamesFolder() : QFileInfo(AutosavePath()).absolutePath());
  out_.ShowSaveProblem(saveProblem_, text.empty() ? std::string() : folder.toStdString());
}

}  // namespace sorveta
