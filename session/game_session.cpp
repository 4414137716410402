#include "session/game_session.h"

#include <QDateTime>
#include <QTimer>

#include "rules/legality.h"
#include "rules/official_rules.h"
#include "session/game_files.h"
#include "session/texts.h"

namespace sorveta {
namespace {

// What the player is told of a game's end.
const char* EndText(const GameEnd& end, const Grid& board) {
  const bool redWon = end.RedWon();
  switch (end.reason) {
    case EndReason::kGeneralTaken:
      return redWon ? texts::kRedWins : texts::kBlackWins;
    case EndReason::kGeneralsFacing:
      return redWon ? texts::kFacingRedWins : texts::kFacingBlackWins;
    case EndReason::kCheckmate:
      return redWon ? texts::kMateRedWins : texts::kMateBlackWins;
    case EndReason::kStalemate:
      return redWon ? texts::kNoMoveRedWins : texts::kNoMoveBlackWins;
    case EndReason::kPerpetualCheck:
      return redWon ? texts::kPerpetualCheckBlackLoses : texts::kPerpetualCheckRedLoses;
    case EndReason::kPerpetualChase:
      return redWon ? texts::kPerpetualChaseBlackLoses : texts::kPerpetualChaseRedLoses;
    case EndReason::kRepetition:
      return texts::kRepetitionDraw;
    case EndReason::kMoveLimit:
      return texts::kMoveLimitDraw;
    case EndReason::kBareMaterial:
      return texts::kBareMaterialDraw;
    case EndReason::kAgreed:
      return texts::kAgreedDraw;
    case EndReason::kTimeout:
      return redWon ? texts::kTimeoutBlackLoses : texts::kTimeoutRedLoses;
    case EndReason::kTimeoutDraw:
      // The side that cannot mate is the one whose opponent's time ran out.
      return CanMate(board, false) ? texts::kTimeoutBlackDraws : texts::kTimeoutRedDraws;
    default:
      return redWon ? texts::kBlackResigns : texts::kRedResigns;
  }
}

}  // namespace

GameSession::GameSession(GameOutput& output, RandomSource& random, const QString& dataFolder,
                         TimeSource* time)
    : out_(output),
      random_(random),
      archive_(dataFolder),
      record_(RecordStart{}, SessionStatusTexts()),
      opponent_(random, [this](const std::string& message) { EngineFailed(message); }),
      time_(time ? *time : SteadyTime()) {
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &GameSession::Timer1Timer);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(100);
  connect(Timer2, &QTimer::timeout, this, &GameSession::Timer2Timer);
  ClockTimer = new QTimer(this);
  ClockTimer->setObjectName(QStringLiteral("ClockTimer"));
  ClockTimer->setSingleShot(true);
  connect(ClockTimer, &QTimer::timeout, this, &GameSession::ClockTick);
  archive_.onProblem = [this](const std::string& text, const std::string& folder) {
    out_.ShowSaveProblem(text, folder);
  };
}

// The opponent stops its thread as it goes; the output may already be gone, so nothing is shown.
GameSession::~GameSession() = default;

TurnPhase GameSession::Phase() const {
  if (setup_) return TurnPhase::kSettingUp;
  if (over_) return TurnPhase::kOver;
  if (Timer1->isActive()) return TurnPhase::kComputerMoving;
  if (TimerRunning() || state().computerTurn != 0 || Judging())
    return TurnPhase::kComputerThinking;
  if (state().plyCount < 0) return TurnPhase::kWaitingForRestart;
  return TurnPhase::kByHand;
}

void GameSession::ShowStatus(const char* text) {
  point().statusText = text;
  out_.ShowStatus(point().statusText);
}

void GameSession::PlaySound(const char* fileName) {
  if (soundOn_) out_.PlaySound(fileName);
}

void GameSession::Start() {
  GameState& s = state();
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      s.board[f][r] = kEmpty;
      s.history1[f][r] = kEmpty;
      s.history2[f][r] = kEmpty;
    }
  SetUpNewGame();
  // The last run's game could not be moved aside: the folder cannot be written.
  archive_.TellProblem();
}

void GameSession::NewGame() {
  const bool discarding = record_.Size() > 0;
  SetUpNewGame();
  // The game thrown away is no longer the one a later run offers to resume.
  if (discarding) Autosave();
}

void GameSession::SetUpNewGame() {
  ++games_;
  setup_.reset();
  fromPosition_ = false;
  game_ = conditions_;
  opponent_.Stop();
  opponent_.Renew();
  StopJudging();
  Timer1->stop();
  Timer2->stop();
  GameState& s = state();
  ResetGame(s, game_.handicap);
  s.turnSide = PlayerBlack() ? 1 : 0;

  if (game_.twoPlayers) {
    ShowStatus(texts::kRedToMove);
  } else if (!game_.computerFirst) {
    ShowStatus(texts::kYourTurnNewGame);
  } else {
    s.plyCount = -1;
    ShowStatus(texts::kWaitForRestart);
  }

  ShowFirstPoint();
  StartRecord();
  record_.SetTimeControl(conditions_.timeControl);
  paused_ = false;
  ResetClock();
  ShowLastMove();
  out_.CommandsChanged();
}

void GameSession::ShowFirstPoint() {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) out_.ShowCell(f, r, state().board[f][r]);
  for (int i = 1; i <= 10; ++i) point().recordLines[i].clear();
  for (int i = 1; i <= 10; ++i) out_.ShowRecordRow(i, texts::kBlankRow);
}

Committed GameSession::CommitMove(const Move& m, int movesBefore, OriginDrawn origin) {
  // The new game has begun: the finished one can no longer come back.
  finished_.reset();
  // A game's first move begins its record, from the board as it then stands; so does a move whose
  // count a change of mode or first mover reset while the computer's move was on its way: the
  // record begins again there, and takes back no further. A first move made again after taking
  // the game back to its start, on the same board, is the record's own: its moves stay.
  const bool blackFirst = IsBlack(state().board[m.fromFile][m.fromRank]);
  const RecordStart& start = record_.Start();
  const bool sameStart = record_.Cursor() == 0 && record_.Size() > 0 &&
                         start.board == state().board && start.blackFirst == blackFirst &&
                         (start.mode == GameMode::kTwoPlayers) == game_.twoPlayers;
  if ((movesBefore == 0 && !sameStart) || record_.Cursor() != movesBefore) StartRecord(blackFirst);
  // The computer's time was taken when it chose; the player's runs to the move.
  const Millis spent = stagedSpent_ ? *stagedSpent_ : SpentNow();
  const Committed done = *record_.Push(m, movesBefore);
  ChargeMove(spent);
  for (int i = 1; i <= done.row; ++i) out_.ShowRecordRow(i, point().recordLines[i]);
  const int moving = state().board[m.toFile][m.toRank];
  if (origin == OriginDrawn::kFirst) out_.ShowCell(m.fromFile, m.fromRank, kEmpty);
  out_.ShowCell(m.toFile, m.toRank, moving);
  if (origin == OriginDrawn::kLast) out_.ShowCell(m.fromFile, m.fromRank, kEmpty);
  ShowLastMove();
  Autosave();
  return done;
}

// The thinking of a stronger level stands between the two timers, as the search itself does.
bool GameSession::TimerRunning() const {
  return Timer1->isActive() || Timer2->isActive() || Thinking();
}

bool GameSession::PressOpen() const { return Phase() == TurnPhase::kByHand && !paused_; }

void GameSession::Press(int file, int rank) {
  GameState& s = state();
  if (!PressOpen() || !OnBoard(file, rank)) return;

  const bool red = s.turnSide == 0;
  const int code = s.board[file][rank];

  if (s.selFile == 0) {
    if (IsOwn(code, red)) {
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
  const Move m{s.selFile, s.selRank, file, rank};
  if (!IsLegalMove(s.board, m, red)) return;
  if (!MoveAllowed(m)) {
    out_.ShowStatus(texts::kMoveRefused);
    return;
  }
  // A move made after the time ran out, before its tick came, is too late.
  if (FlagIfOut()) return;

  const Committed done = CommitMove(m, s.plyCount, OriginDrawn::kLast);
  if (done.end.Over()) {
    EndGame(done.end);
    return;
  }
  const std::optional<GameEnd> byRules = JudgeByRules();
  if (byRules) {
    EndGame(*byRules);
    return;
  }
  PlaySound(texts::kMoveSound);
  PassTurn(point(), red, false, game_.twoPlayers, SessionStatusTexts(), PlayerBlack());
  if (s.computerTurn != 0)
    Timer2->start();
  else
    ShowTurnStatus();
  StartClockIfDue();
  ShowClocks();
  out_.CommandsChanged();
}

void GameSession::Timer2Timer() {
  // Paused: the computer's turn waits for play to resume.
  if (paused_) {
    Timer2->stop();
    return;
  }
  out_.ShowBusy(true);
  ShowStatus(texts::kThinking);
  Timer2->stop();
  Think();
}

void GameSession::Think() {
  // An outside engine is told the game's moves; the level needs only the board before it and
  // the positions it made last, which the game keeps across games.
  EnginePosition position;
  if (opponent_.engine() || game_.rules == RuleSet::kAsian) {
    position = PositionForEngine();
  } else {
    position.start = state().board;
    position.blackFirst = !PlayerBlack();
  }
  position.history = {state().history1, state().history2};
  const int game = games_;
  // The computer's clock runs from the start of its thinking, and on through a new start of it.
  StartClock();
  opponent_.Ask(
      position,
      [this, game](const std::optional<Move>& move) {
        if (game == games_) TakeComputerChoice(move);
      },
      ComputerClock());
  // 入門 has answered already.
  if (!Timer1->isActive() && !opponent_.Busy()) out_.ShowBusy(false);
}

void GameSession::TakeComputerChoice(const std::optional<Move>& m) {
  if (FlagIfOut()) return;
  GameState& s = state();
  // Its clock stops with the choice; the two beats that show the move are not charged.
  if (Timed()) {
    stagedSpent_ = SpentNow();
    StopClock();
  }
  // The half-move is counted as the choice of one counts it, resigning or not.
  ++s.plyCount;
  if (!m) {
    EndGame(Resignation(PlayerBlack()));
    out_.ShowBusy(false);
    return;
  }
  StageComputerMove(s, *m);
  animTick_ = 0;
  Timer1->start();
}

void GameSession::ChooseEngine(const std::optional<EngineConfig>& config) {
  if (config == opponent_.engine()) return;
  const bool thinking = Thinking();
  if (thinking) opponent_.Stop();
  opponent_.SetEngine(config);
  if (thinking) Think();
}

void GameSession::EngineFailed(const std::string& text) {
  const int game = games_;
  const int plies = state().plyCount;
  // The computer's clock waits while the player reads why.
  HoldClock();
  out_.ShowMessage(text.c_str(), false);
  out_.CommandsChanged();
  // The game is as it was before the engine was asked; the level answers in its place, unless
  // the game moved on while the message was up.
  if (game == games_ && plies == state().plyCount && !Timer1->isActive()) Think();
}

EnginePosition GameSession::PositionForEngine() const {
  EnginePosition position;
  position.start = record_.Start().board;
  position.blackFirst = record_.Start().blackFirst;
  for (int k = 0; k < record_.Cursor(); ++k) position.moves.push_back(record_.Moves()[k].move);
  position.rules = game_.rules;
  return position;
}

void GameSession::Timer1Timer() {
  GameState& s = state();
  ++animTick_;
  if (animTick_ == 1) {
    out_.ShowSelected(s.compFromFile, s.compFromRank, s.board[s.compFromFile][s.compFromRank]);
    return;
  }
  if (animTick_ != 2) return;

  // The move was counted when it was chosen; its line carries its own number.
  const Move m{s.compFromFile, s.compFromRank, s.compToFile, s.compToRank};
  const Committed done = CommitMove(m, s.plyCount - 1, OriginDrawn::kFirst);
  s.computerTurn = 0;
  Timer1->stop();
  out_.ShowBusy(false);

  if (done.end.Over()) {
    EndGame(done.end);
    return;
  }
  const std::optional<GameEnd> byRules = JudgeByRules();
  if (byRules) {
    EndGame(*byRules);
    return;
  }
  PassTurn(point(), PlayerBlack(), true, game_.twoPlayers, SessionStatusTexts(), PlayerBlack());
  PlaySound(PlayerGeneralThreatened(s.board, PlayerBlack()) ? texts::kCheckSound
                                                            : texts::kMoveSound);
  ShowTurnStatus();
  StartClockIfDue();
  ShowClocks();
  out_.CommandsChanged();
}

void GameSession::StopThinking() {
  if (!Thinking()) return;
  opponent_.Stop();
  state().computerTurn = 0;
  out_.ShowBusy(false);
}

void GameSession::Stop() {
  // The time spent on the move under way is kept with the game, as the program ends.
  if (runningSince_) {
    HoldClock();
    Autosave();
  }
  StopThinking();
  levelJudge_.Stop();
  engineJudge_.reset();
  Timer1->stop();
  Timer2->stop();
}

void GameSession::ChooseLevel(Level level) {
  if (level == opponent_.level()) return;
  const bool thinking = Thinking() && !opponent_.engine();
  opponent_.SetLevel(level);
  if (thinking) Think();
}

void GameSession::Restart() {
  CancelSetup();
  GameState& s = state();
  if (s.plyCount > 0 && !out_.ShowMessage(texts::kDiscardPosition, true)) return;
  if (s.plyCount == -1 && game_.computerFirst && !game_.twoPlayers) {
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
  state().plyCount = 0;
  SetPressingSide(0);
  conditions_.twoPlayers = game_.twoPlayers = true;
  ShowStatus(texts::kRedToMoveAfterModeChange);
  AfterSettingChange();
}

void GameSession::ChooseComputer() {
  if (setup_ || fromPosition_ || !conditions_.twoPlayers) return;
  StopThinking();
  if (conditions_.computerFirst && !TimerRunning()) state().plyCount = -1;
  conditions_.twoPlayers = game_.twoPlayers = false;
  SetPressingSide(PlayerBlack() ? 1 : 0);
  ShowStatus(conditions_.computerFirst ? texts::kWaitForRestart : texts::kYourTurnAfterModeChange);
  AfterSettingChange();
}

void GameSession::ChooseHumanFirst() {
  if (setup_ || fromPosition_ || !conditions_.computerFirst) return;
  StopThinking();
  state().plyCount = 0;
  if (!conditions_.twoPlayers) ShowStatus(texts::kYourTurnAfterFirstMover);
  conditions_.computerFirst = game_.computerFirst = false;
  AfterSettingChange();
}

void GameSession::ChooseComputerFirst() {
  if (setup_ || fromPosition_) return;
  if (conditions_.computerFirst || state().plyCount > 0 || TimerRunning()) return;
  if (!conditions_.twoPlayers) {
    state().plyCount = -1;
    ShowStatus(texts::kWaitForRestart);
  }
  conditions_.computerFirst = game_.computerFirst = true;
  AfterSettingChange();
}

void GameSession::ChooseHandicap(Handicap handicap) {
  if (handicap == conditions_.handicap) return;
  conditions_.handicap = handicap;
  NewGame();
  out_.ShowBusy(false);
}

// The games kept on disk.

GameFileInfo GameSession::PlayersInfo(bool withRunningClock) const {
  GameFileInfo info = players_;
  info.runningClock = RunningClockTag(withRunningClock);
  if (!game_.twoPlayers && opponent_.engine()) info.engineName = opponent_.engine()->name;
  return info;
}

bool GameSession::WriteGame(const QString& path, QString* error, PgnMoveStyle style) const {
  const FileWrite written = WriteGameFile(record_, path, PlayersInfo(true), style);
  if (error) *error = written.Reason();
  return written.ok();
}

void GameSession::SetPlayerNames(const QString& red, const QString& black) {
  players_.redName = red;
  players_.blackName = black;
}

void GameSession::Autosave() { archive_.Autosave(record_, PlayersInfo()); }

// The end of a game: kept before anything else, so that a kill while the message is up loses
// nothing; then the message and the new game, as always. A move's end the record knows already;
// any other (a resignation, the rules' judgement, a draw agreed) is the record's result.
void GameSession::EndGame(const GameEnd& end) {
  StopClock();
  if (end.reason != EndReason::kGeneralTaken && end.reason != EndReason::kGeneralsFacing) {
    record_.SetResult(end.result);
    Autosave();
  }
  const char* text = EndText(end, state().board);
  KeepFinishedGame(text);
  over_ = true;
  out_.ShowMessage(text, false);
  over_ = false;
  SetUpNewGame();
}

void GameSession::KeepFinishedGame(const char* text) {
  GameFileInfo info = PlayersInfo();
  info.when = QDateTime::currentDateTime();
  info.withTime = true;
  info.termination = QString::fromUtf8(text);
  if (!game_.twoPlayers) info.level = opponent_.level();
  archive_.KeepFinished(record_, info);

  // Take-back brings it back only to a point where the player was to move.
  bool playerPoint = false;
  for (int k = 0; k <= record_.Cursor() && !playerPoint; ++k)
    playerPoint = record_.IsPlayerPoint(k);
  if (playerPoint)
    finished_ = FinishedGame{record_, game_, fromPosition_};
  else
    finished_.reset();
}

bool GameSession::ResignOpen() const {
  const TurnPhase phase = Phase();
  return phase != TurnPhase::kSettingUp && phase != TurnPhase::kOver && record_.Cursor() > 0;
}

void GameSession::Resign() {
  if (!ResignOpen()) return;
  // The computer's turn may go on while the question is up; it may even end the game.
  const int game = games_;
  if (!out_.ShowMessage(texts::kResignQuestion, true) || game != games_ || !ResignOpen()) return;
  Stop();
  out_.ShowBusy(false);
  EndGame(Resignation(game_.twoPlayers ? state().turnSide == 0 : !PlayerBlack()));
}

}  // namespace sorveta
