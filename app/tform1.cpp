#include "app/tform1.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "app/texts.h"
#include "assets/pictures.h"
#include "engine/computer_move.h"
#include "engine/threat.h"
#include "platform/help_service.h"
#include "platform/message_service.h"
#include "platform/screen_cursor.h"
#include "platform/sound_service.h"
#include "rules/legality.h"
#include "rules/notation.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

QAction* AddItem(QMenu* menu, const char* name, const char* caption, bool checked) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(QString::fromLatin1(name));
  item->setCheckable(true);
  item->setChecked(checked);
  return item;
}

}  // namespace

TForm1::TForm1(const Services& services)
    : services_(services),
      settings_(OpenSettings(services.dataFolder)),
      random_(services.random ? *services.random : static_cast<RandomSource&>(clockRandom_)),
      client_(new ClientArea(*this)),
      view_(state_, *client_),
      files_(services.files ? *services.files : static_cast<FileChooser&>(qtFiles_)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowIcon(ProgramIcon());
  QFont windowFont(QStringLiteral("IPAPGothic"));
  windowFont.setPixelSize(16);
  setFont(windowFont);

  CreateMenu();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(100);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);

  setCentralWidget(client_);
  client_->setFocus();
  SetUpRecord();
  // A client area of 536 x 327 below the menu bar at start-up, so that cellSize starts at 27.
  move(192, 109);
  resize(536, 327 + menuBar()->sizeHint().height());

  FormCreate();
}

TForm1::~TForm1() { StopThinking(); }

void TForm1::CreateMenu() {
  // Plain check marks, not radio groups: the commands keep each group exclusive themselves.
  game = menuBar()->addMenu(QString::fromUtf8(texts::kGameMenu));
  game->setObjectName(QStringLiteral("game"));
  syoki = AddItem(game, "syoki", texts::kRestartItem, false);
  syoki->setCheckable(false);
  // F2 restarts, as in other desktop games; a window shortcut, so the item itself stays as it is.
  auto* restartKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
  connect(restartKey, &QShortcut::activated, syoki, &QAction::trigger);
  game->addSeparator()->setObjectName(QStringLiteral("S1"));
  ningen = AddItem(game, "ningen", texts::kTwoPlayersItem, false);
  sente = AddItem(game, "sente", texts::kAgainstComputerItem, true);
  game->addSeparator()->setObjectName(QStringLiteral("S2"));
  oto = AddItem(game, "oto", texts::kSoundItem, true);
  owari = AddItem(game, "owari", texts::kQuitItem, false);
  owari->setCheckable(false);

  zyouken = menuBar()->addMenu(QString::fromUtf8(texts::kConditionsMenu));
  zyouken->setObjectName(QStringLiteral("zyouken"));
  sen = AddItem(zyouken, "sen", texts::kHumanFirstItem, true);
  gote = AddItem(zyouken, "gote", texts::kComputerFirstItem, false);
  zyouken->addSeparator()->setObjectName(QStringLiteral("s3"));
  hirate = AddItem(zyouken, "hirate", texts::kEvenItem, true);
  syaoti = AddItem(zyouken, "syaoti", texts::kLeftChariotItem, false);
  ryousya = AddItem(zyouken, "ryousya", texts::kBothChariotsItem, false);

  CreateRecordMenu();
  CreateLevelMenu();

  help = menuBar()->addAction(QString::fromUtf8(texts::kHelpItem));
  help->setObjectName(QStringLiteral("help"));

  // A checkable action toggles its own mark before its handler runs; the handlers decide the
  // marks themselves, so each click first puts the mark back as it was.
  auto connectItem = [this](QAction* item, void (TForm1::*handler)()) {
    connect(item, &QAction::triggered, this, [this, item, handler](bool) {
      if (item->isCheckable()) item->setChecked(!item->isChecked());
      (this->*handler)();
    });
  };
  connect(game, &QMenu::aboutToShow, this, &TForm1::gameClick);
  connect(zyouken, &QMenu::aboutToShow, this, &TForm1::zyoukenClick);
  connectItem(syoki, &TForm1::syokiClick);
  connectItem(ningen, &TForm1::ningenClick);
  connectItem(sente, &TForm1::senteClick);
  connectItem(oto, &TForm1::otoClick);
  connectItem(owari, &TForm1::owariClick);
  connectItem(sen, &TForm1::senClick);
  connectItem(gote, &TForm1::goteClick);
  connectItem(hirate, &TForm1::hirateClick);
  connectItem(syaoti, &TForm1::syaotiClick);
  connectItem(ryousya, &TForm1::ryousyaClick);
  connectItem(help, &TForm1::helpClick);
}

void TForm1::CreateLevelMenu() {
  strength = menuBar()->addMenu(QString::fromUtf8(texts::kLevelMenu));
  strength->setObjectName(QStringLiteral("strength"));
  static constexpr const char* kNames[] = {"nyumon", "syokyu", "tyukyu", "zyokyu"};
  static constexpr const char* kCaptions[] = {texts::kNoviceItem, texts::kBeginnerItem,
                                              texts::kIntermediateItem, texts::kAdvancedItem};
  const int saved = settings_->value(QStringLiteral("strength/level"), 0).toInt();
  level_ = static_cast<Level>(saved >= 0 && saved <= 3 ? saved : 0);
  for (int i = 0; i <= 3; ++i) {
    levelItems[i] = AddItem(strength, kNames[i], kCaptions[i], i == static_cast<int>(level_));
    connect(levelItems[i], &QAction::triggered, this,
            [this, i](bool) { LevelClick(static_cast<Level>(i)); });
  }
}

void TForm1::LevelClick(Level level) {
  for (int i = 0; i <= 3; ++i) levelItems[i]->setChecked(i == static_cast<int>(level));
  if (level == level_) return;
  level_ = level;
  settings_->setValue(QStringLiteral("strength/level"), static_cast<int>(level));
  if (thinker_.Running()) {
    thinker_.Stop();
    Think();
  }
}

void TForm1::StopThinking() {
  if (!thinker_.Running()) return;
  thinker_.Stop();
  state_.computerTurn = 0;
  SetScreenCursor(ScreenCursor::crDefault);
}

void TForm1::FormCreate() { SetupForm(); }

void TForm1::SetupForm() {
  SeedRandom(clockRandom_);
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      view_.CreateCellImage(f, r);
      state_.board[f][r] = kEmpty;
      state_.history1[f][r] = kEmpty;
      state_.history2[f][r] = kEmpty;
    }
  FillTables(state_);
  NewGame();
}

void TForm1::NewGame() {
  thinker_.Stop();
  Timer1->stop();
  Timer2->stop();
  Handicap handicap = Handicap::kNone;
  if (syaoti->isChecked()) handicap = Handicap::kLeftChariot;
  if (ryousya->isChecked()) handicap = Handicap::kBothChariots;
  ResetGame(state_, handicap);

  if (ningen->isChecked()) {
    ShowStatus(texts::kRedToMove);
  } else if (sen->isChecked()) {
    ShowStatus(texts::kYourTurnNewGame);
  } else {
    state_.plyCount = -1;
    ShowStatus(texts::kWaitForRestart);
  }

  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) view_.ShowCell(f, r, state_.board[f][r]);
  for (int i = 1; i <= 10; ++i) state_.recordLines[i].clear();
  const int c = state_.cellSize;
  for (int i = 1; i <= 10; ++i) view_.DrawText(c * 11, i * c + c / 2, std::string(21, ' '));
  StartRecord();
  ShowLastMove();
  UpdateRecordCommands();
}

int TForm1::CommitMove(int fromFile, int fromRank, int toFile, int toRank, int movesBefore,
                       OriginDrawn origin) {
  PushMove(fromFile, fromRank, toFile, toRank, movesBefore);
  Grid& board = state_.board;
  view_.RecordMove(movesBefore, fromFile, fromRank, toFile, toRank);
  const int moving = board[fromFile][fromRank];
  board[toFile][toRank] = moving;
  board[fromFile][fromRank] = kEmpty;
  if (origin == OriginDrawn::kFirst) view_.ShowCell(fromFile, fromRank, kEmpty);
  view_.ShowCell(toFile, toRank, moving);
  if (origin == OriginDrawn::kLast) view_.ShowCell(fromFile, fromRank, kEmpty);
  ShowLastMove();
  Autosave();
  return CheckGenerals(board);
}

// The thinking of a stronger level stands between the two timers, as the search itself does.
bool TForm1::TimerRunning() const {
  return Timer1->isActive() || Timer2->isActive() || thinker_.Running();
}

void TForm1::PlaySound(const char* fileName) {
  if (oto->isChecked()) services_.sound.Play(QString::fromUtf8(fileName));
}

int TForm1::MessageBox(const char* text, bool withCancel) {
  return services_.messages.MessageBox(
      QString::fromUtf8(text), QString::fromUtf8(kCaption),
      withCancel ? MessageButtons::kOkCancel : MessageButtons::kOk);
}

void TForm1::FormPaint() { view_.LayoutBoard(); }

void TForm1::FormResize() { view_.LayoutBoard(); }

bool TForm1::FormKeyDown(int key) {
  const int c = state_.cellSize;
  const auto press = [this, c](int file, int rank) {
    FormMouseDown(file * c + c / 2, rank * c + c / 2);
  };
  int file = view_.focusFile();
  int rank = view_.focusRank();
  switch (key) {
    case Qt::Key_Left: --file; break;
    case Qt::Key_Right: ++file; break;
    case Qt::Key_Up: --rank; break;
    case Qt::Key_Down: ++rank; break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The first key only shows where the mark stands.
      if (view_.focusMarkShown()) {
        press(file, rank);
        return true;
      }
      break;
    case Qt::Key_Escape:
      if (state_.selFile == 0) return false;
      press(state_.selFile, state_.selRank);
      return true;
    default:
      return false;
  }
  // The first arrow shows the mark where it stands; later ones move it, up to the board's edge.
  if (!view_.focusMarkShown()) {
    file = view_.focusFile();
    rank = view_.focusRank();
  }
  view_.ShowFocusMark(std::clamp(file, 1, kFiles), std::clamp(rank, 1, kRanks));
  return true;
}

QString TForm1::StatusForReader() const {
  return QString::fromStdString(state_.statusText).trimmed();
}

QString TForm1::FocusedPointForReader() const {
  if (!view_.focusMarkShown()) return QString();
  return QString::fromStdString(PointName(state_, view_.focusFile(), view_.focusRank()));
}

void TForm1::FormMouseDown(int x, int y) {
  GameState& s = state_;
  if (s.computerTurn == 1 || s.plyCount < 0 || TimerRunning()) return;
  // A client area under 12 pixels high has no board to press on.
  if (s.cellSize <= 0) return;
  const int file = x / s.cellSize;
  const int rank = y / s.cellSize;
  if (!OnBoard(file, rank)) return;

  const bool red = s.turnSide == 0;
  auto ownPiece = [red](int code) { return red ? IsRed(code) : IsBlack(code); };
  const int code = s.board[file][rank];

  if (s.selFile == 0) {
    // Red selects only codes 1..7; 8 and 9 never stand on the board.
    if (red ? (code >= kRedGeneral && code <= kRedSoldier) : IsBlack(code)) {
      s.selFile = file;
      s.selRank = rank;
      view_.ShowSelected(file, rank, code);
    }
    return;
  }
  if (file == s.selFile && rank == s.selRank) {
    s.selFile = 0;
    s.selRank = 0;
    view_.ShowCell(file, rank, code);
    return;
  }
  if (ownPiece(code)) return;

  const int moving = s.board[s.selFile][s.selRank];
  const int legal =
      red ? IsLegalRed(s.board, s.selFile, s.selRank, file, rank, moving)
          : IsLegalBlack(s.board, s.selFile, s.selRank, file, rank, moving - kBlackOffset);
  if (legal == 0) return;

  const int result = CommitMove(s.selFile, s.selRank, file, rank, s.plyCount, OriginDrawn::kLast);
  ++s.plyCount;

  if (result != kPlayOn) {
    const char* text = result == kGeneralMissing
                           ? (red ? texts::kRedWins : texts::kBlackWins)
                           : (red ? texts::kFacingBlackWins : texts::kFacingRedWins);
    MessageBox(text);
    NewGame();
    return;
  }

  s.selFile = 0;
  s.selRank = 0;
  PlaySound(texts::kMoveSound);
  if (red) {
    if (ningen->isChecked()) {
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
  UpdateRecordCommands();
}

void TForm1::Timer2Timer() {
  SetScreenCursor(ScreenCursor::crHourGlass);
  ShowStatus(texts::kThinking);
  Timer2->stop();
  Think();
}

void TForm1::Think() {
  if (level_ != Level::kNovice) {
    thinker_.Start(state_, random_, level_, [this](int result, const GameState& staged) {
      CopyStagedMove(staged);
      TakeComputerChoice(result);
    });
    return;
  }
  ComputerMove();
  if (!Timer1->isActive()) SetScreenCursor(ScreenCursor::crDefault);
}

void TForm1::ComputerMove() { TakeComputerChoice(ChooseComputerMove(state_, random_)); }

void TForm1::CopyStagedMove(const GameState& staged) {
  state_.plyCount = staged.plyCount;
  state_.searchDepth = staged.searchDepth;
  state_.compFromFile = staged.compFromFile;
  state_.compFromRank = staged.compFromRank;
  state_.compToFile = staged.compToFile;
  state_.compToRank = staged.compToRank;
  state_.history1 = staged.history1;
  state_.history2 = staged.history2;
}

void TForm1::TakeComputerChoice(int result) {
  if (result == 0) {
    record_.SetResult(GameResult::kRedWins);
    Autosave();
    MessageBox(texts::kBlackResigns);
    NewGame();
    SetScreenCursor(ScreenCursor::crDefault);
    return;
  }
  state_.animTick = 0;
  Timer1->start();
}

void TForm1::Timer1Timer() {
  GameState& s = state_;
  ++s.animTick;
  if (s.animTick == 1) {
    view_.ShowSelected(s.compFromFile, s.compFromRank, s.board[s.compFromFile][s.compFromRank]);
    return;
  }
  if (s.animTick != 2) return;

  // The move was counted when it was chosen; its line carries its own number.
  const int result = CommitMove(s.compFromFile, s.compFromRank, s.compToFile, s.compToRank,
                                s.plyCount - 1, OriginDrawn::kFirst);
  s.computerTurn = 0;
  Timer1->stop();
  SetScreenCursor(ScreenCursor::crDefault);

  if (result != kPlayOn) {
    MessageBox(result == kGeneralMissing ? texts::kBlackWins : texts::kFacingRedWins);
    NewGame();
    return;
  }
  if (FindGeneralCapture(s) == 1) {
    PlaySound(texts::kCheckSound);
    ShowStatus(texts::kCheck);
  } else {
    PlaySound(texts::kMoveSound);
    ShowStatus(texts::kYourTurnAfterComputer);
  }
  UpdateRecordCommands();
}

void TForm1::gameClick() {
  const bool open = state_.plyCount <= 0;
  ningen->setEnabled(open);
  sente->setEnabled(open);
}

void TForm1::zyoukenClick() {
  if (TimerRunning()) return;
  const bool open = state_.plyCount <= 0;
  for (QAction* item : {sen, gote, hirate, syaoti, ryousya}) item->setEnabled(open);
}

void TForm1::syokiClick() {
  if (state_.plyCount > 0 && MessageBox(texts::kDiscardPosition, true) != IDOK) return;
  if (state_.plyCount == -1 && gote->isChecked() && sente->isChecked()) {
    state_.plyCount = 0;
    Timer2->start();
    UpdateRecordCommands();
    return;
  }
  NewGame();
  SetScreenCursor(ScreenCursor::crDefault);
}

void TForm1::ningenClick() {
  if (ningen->isChecked()) return;
  StopThinking();
  state_.plyCount = 0;
  ningen->setChecked(true);
  sente->setChecked(false);
  ShowStatus(texts::kRedToMoveAfterModeChange);
  AfterSettingChange();
}

void TForm1::senteClick() {
  if (sente->isChecked()) return;
  StopThinking();
  if (gote->isChecked() && !TimerRunning()) state_.plyCount = -1;
  sente->setChecked(true);
  ningen->setChecked(false);
  ShowStatus(gote->isChecked() ? texts::kWaitForRestart : texts::kYourTurnAfterModeChange);
  AfterSettingChange();
}

void TForm1::otoClick() { oto->setChecked(!oto->isChecked()); }

void TForm1::owariClick() {
  // Leave the event loop with exit code 0; the window and the lock go with main().
  thinker_.Stop();
  Timer1->stop();
  Timer2->stop();
  QCoreApplication::exit(0);
}

void TForm1::senClick() {
  if (sen->isChecked()) return;
  StopThinking();
  state_.plyCount = 0;
  if (sente->isChecked()) ShowStatus(texts::kYourTurnAfterFirstMover);
  sen->setChecked(true);
  gote->setChecked(false);
  AfterSettingChange();
}

void TForm1::goteClick() {
  if (gote->isChecked() || state_.plyCount > 0 || TimerRunning()) return;
  if (sente->isChecked()) {
    state_.plyCount = -1;
    ShowStatus(texts::kWaitForRestart);
  }
  gote->setChecked(true);
  sen->setChecked(false);
  AfterSettingChange();
}

void TForm1::SetHandicap(QAction* chosen) {
  if (chosen->isChecked()) return;
  for (QAction* item : {hirate, syaoti, ryousya}) item->setChecked(item == chosen);
  NewGame();
  SetScreenCursor(ScreenCursor::crDefault);
}

void TForm1::hirateClick() { SetHandicap(hirate); }
void TForm1::syaotiClick() { SetHandicap(syaoti); }
void TForm1::ryousyaClick() { SetHandicap(ryousya); }

void TForm1::helpClick() { services_.help.ShowContents(); }

}  // namespace sorveta
