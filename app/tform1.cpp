#include "app/tform1.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "app/setup_panel.h"
#include "app/texts.h"
#include "assets/pictures.h"
#include "platform/help_service.h"
#include "platform/message_service.h"
#include "platform/screen_cursor.h"
#include "platform/sound_service.h"
#include "rules/notation.h"
#include "session/game_analyzer.h"
#include "session/setup_texts.h"
#include "view/hint_arrow.h"
#include "view/last_move_mark.h"
#include "view/play_aid_mark.h"

namespace sorveta {
namespace {

struct SubMenu;

// One item of a drop-down, a separator when it has no caption, or a drop-down of its own when
// it names one.
struct MenuItem {
  const char* name;
  const char* caption;
  QAction* TForm1::*slot = nullptr;
  void (TForm1::*handler)() = nullptr;
  bool checkable = false;
  QKeySequence::StandardKey key = QKeySequence::UnknownKey;
  const SubMenu* submenu = nullptr;
  const char* keys = nullptr;  // a shortcut no standard key names, in portable text
};

struct SubMenu {
  QMenu* TForm1::*slot;
  std::initializer_list<MenuItem> items;
};

const SubMenu kNotationMenu = {
    &TForm1::hyouki,
    {{"gamen", texts::kScreenFilesItem, &TForm1::gamen, &TForm1::gamenClick, true},
     {"kisyo", texts::kBookFilesItem, &TForm1::kisyo, &TForm1::kisyoClick, true}}};

const SubMenu kRulesMenu = {
    &TForm1::ruru,
    {{"toreba", texts::kTakeTheGeneralItem, &TForm1::toreba, &TForm1::torebaClick, true},
     {"kousiki", texts::kAsianRulesItem, &TForm1::kousiki, &TForm1::kousikiClick, true}}};

// The move symbols, each on Ctrl and its place in the list (Ctrl+0: none).
const SubMenu kSymbolMenu = {
    &TForm1::kigou,
    {{"kigou1", kMoveSymbols[0].second, &TForm1::kigou1, &TForm1::kigou1Click, true,
      QKeySequence::UnknownKey, nullptr, "Ctrl+1"},
     {"kigou2", kMoveSymbols[1].second, &TForm1::kigou2, &TForm1::kigou2Click, true,
      QKeySequence::UnknownKey, nullptr, "Ctrl+2"},
     {"kigou3", kMoveSymbols[2].second, &TForm1::kigou3, &TForm1::kigou3Click, true,
      QKeySequence::UnknownKey, nullptr, "Ctrl+3"},
     {"kigou4", kMoveSymbols[3].second, &TForm1::kigou4, &TForm1::kigou4Click, true,
      QKeySequence::UnknownKey, nullptr, "Ctrl+4"},
     {"kigou5", kMoveSymbols[4].second, &TForm1::kigou5, &TForm1::kigou5Click, true,
      QKeySequence::UnknownKey, nullptr, "Ctrl+5"},
     {"kigou6", kMoveSymbols[5].second, &TForm1::kigou6, &TForm1::kigou6Click, true,
      QKeySequence::UnknownKey, nullptr, "Ctrl+6"},
     {"kigouNasi", texts::kNoSymbolItem, &TForm1::kigouNasi, &TForm1::kigouNasiClick, true,
      QKeySequence::UnknownKey, nullptr, "Ctrl+0"}}};

struct MenuTable {
  const char* name;
  const char* caption;
  QMenu* TForm1::*slot;
  void (TForm1::*opened)();  // called as the drop-down opens
  std::initializer_list<MenuItem> items;
};

// The menu bar from left to right. Plain check marks, not radio groups: the session keeps each
// group exclusive, and the marks show what it holds.
const MenuTable kMenus[] = {
    {"game", texts::kGameMenu, &TForm1::game, &TForm1::gameClick,
     {{"syoki", texts::kRestartItem, &TForm1::syoki, &TForm1::syokiClick},
      {"S1", nullptr},
      {"ningen", texts::kTwoPlayersItem, &TForm1::ningen, &TForm1::ningenClick, true},
      {"sente", texts::kAgainstComputerItem, &TForm1::sente, &TForm1::senteClick, true},
      {"S2", nullptr},
      {"oto", texts::kSoundItem, &TForm1::oto, &TForm1::otoClick, true},
      {"owari", texts::kQuitItem, &TForm1::owari, &TForm1::owariClick},
      {"s7", nullptr},
      {"hensyu", texts::kSetupItem, &TForm1::hensyu, &TForm1::hensyuClick},
      {"kokokara", texts::kStartHereItem, &TForm1::kokokara, &TForm1::kokokaraClick},
      {"s9", nullptr},
      {"touryou", texts::kResignItem, &TForm1::touryou, &TForm1::touryouClick},
      {"hikiwake", texts::kOfferDrawItem, &TForm1::hikiwake, &TForm1::hikiwakeClick},
      {"itiziteisi", texts::kPauseItem, &TForm1::itiziteisi, &TForm1::itiziteisiClick, true}}},
    {"zyouken", texts::kConditionsMenu, &TForm1::zyouken, &TForm1::zyoukenClick,
     {{"sen", texts::kHumanFirstItem, &TForm1::sen, &TForm1::senClick, true},
      {"gote", texts::kComputerFirstItem, &TForm1::gote, &TForm1::goteClick, true},
      {"s3", nullptr},
      {"hirate", texts::kEvenItem, &TForm1::hirate, &TForm1::hirateClick, true},
      {"syaoti", texts::kLeftChariotItem, &TForm1::syaoti, &TForm1::syaotiClick, true},
      {"ryousya", texts::kBothChariotsItem, &TForm1::ryousya, &TForm1::ryousyaClick, true},
      {"s6", nullptr},
      {"hanten", texts::kFlipBoardItem, &TForm1::hanten, &TForm1::hantenClick, true},
      {"teban", texts::kMoverAtBottomItem, &TForm1::teban, &TForm1::tebanClick, true},
      {"s10", nullptr},
      {.name = "hyouki", .caption = texts::kNotationMenu, .submenu = &kNotationMenu},
      {"s15", nullptr},
      {.name = "ruru", .caption = texts::kRulesMenu, .submenu = &kRulesMenu},
      {"kuromotu", texts::kPlayBlackItem, &TForm1::kuromotu, &TForm1::kuromotuClick, true},
      {"motizikan", texts::kTimeControlItem, &TForm1::motizikan, &TForm1::motizikanClick}}},
    {"kifu", texts::kRecordMenu, &TForm1::kifu, &TForm1::kifuClick,
     {{"matta", texts::kUndoItem, &TForm1::matta, &TForm1::mattaClick, false,
       QKeySequence::Undo},
      {"yarinaosi", texts::kRedoItem, &TForm1::yarinaosi, &TForm1::yarinaosiClick, false,
       QKeySequence::Redo},
      {"itiran", texts::kRecordListItem, &TForm1::itiran, &TForm1::itiranClick},
      {"s4", nullptr},
      {"hiraku", texts::kOpenItem, &TForm1::hiraku, &TForm1::hirakuClick, false,
       QKeySequence::Open},
      {"hozon", texts::kSaveItem, &TForm1::hozon, &TForm1::hozonClick, false,
       QKeySequence::Save},
      {"taikyokusya", texts::kPlayerNamesItem, &TForm1::taikyokusya, &TForm1::taikyokusyaClick},
      {"zenkai", texts::kResumeItem, &TForm1::zenkai, &TForm1::zenkaiClick},
      {"rireki", texts::kHistoryItem, &TForm1::rireki, &TForm1::rirekiClick},
      {"s8", nullptr},
      {"kyokumenCopy", texts::kCopyFenItem, &TForm1::kyokumenCopy, &TForm1::kyokumenCopyClick,
       false, QKeySequence::Copy},
      {"kyokumenPaste", texts::kPasteFenItem, &TForm1::kyokumenPaste,
       &TForm1::kyokumenPasteClick, false, QKeySequence::Paste},
      {"s13", nullptr},
      {"henka", texts::kEnterVariationItem, &TForm1::henka, &TForm1::henkaClick},
      {"honpu", texts::kBackToMainLineItem, &TForm1::honpu, &TForm1::honpuClick},
      {"syoukaku", texts::kPromoteItem, &TForm1::syoukaku, &TForm1::syoukakuClick},
      {"henkaSakuzyo", texts::kDeleteVariationItem, &TForm1::henkaSakuzyo,
       &TForm1::henkaSakuzyoClick},
      {"ikouSakuzyo", texts::kDeleteFromHereItem, &TForm1::ikouSakuzyo,
       &TForm1::ikouSakuzyoClick},
      {"sakuzyoModosi", texts::kUndoDeletionItem, &TForm1::sakuzyoModosi,
       &TForm1::sakuzyoModosiClick},
      {"komento", texts::kCommentItem, &TForm1::komento, &TForm1::komentoClick},
      {.name = "kigou", .caption = texts::kSymbolMenu, .submenu = &kSymbolMenu},
      {"taikyokuZyouhou", texts::kGameInfoItem, &TForm1::taikyokuZyouhou,
       &TForm1::taikyokuZyouhouClick}}},
    {"strength", texts::kLevelMenu, &TForm1::strength, nullptr,
     {{"nyumon", texts::kNoviceItem, &TForm1::nyumon, &TForm1::nyumonClick, true},
      {"syokyu", texts::kBeginnerItem, &TForm1::syokyu, &TForm1::syokyuClick, true},
      {"tyukyu", texts::kIntermediateItem, &TForm1::tyukyu, &TForm1::tyukyuClick, true},
      {"zyokyu", texts::kAdvancedItem, &TForm1::zyokyu, &TForm1::zyokyuClick, true},
      {"s11", nullptr},
      // The outside engines come here, between the two separators.
      {"s12", nullptr},
      {"engineKanri", texts::kEngineManagerItem, &TForm1::engineKanri,
       &TForm1::engineKanriClick}}},
    {"kentou", texts::kAnalysisMenu, &TForm1::kentou, &TForm1::kentouOpened,
     {{"hint", texts::kHintItem, &TForm1::hint, &TForm1::hintClick},
      {"kentouMode", texts::kAnalysisModeItem, &TForm1::kentouMode, &TForm1::kentouModeClick,
       true},
      {"kaiseki", texts::kAnalyseGameItem, &TForm1::kaiseki, &TForm1::kaisekiClick},
      {"s14", nullptr},
      {"yomisuzi", texts::kEngineLineItem, &TForm1::yomisuzi, &TForm1::yomisuziClick},
      {"sirusi", texts::kMarksToSymbolsItem, &TForm1::sirusi, &TForm1::sirusiClick}}},
    {"hyouji", texts::kViewMenu, &TForm1::hyouji, nullptr,
     {{"ikisaki", texts::kDestinationsItem, &TForm1::ikisaki, &TForm1::ikisakiClick, true},
      {"outeMark", texts::kCheckMarkItem, &TForm1::outeMark, &TForm1::outeMarkClick, true},
      {"saigo", texts::kLastMoveItem, &TForm1::saigo, &TForm1::saigoClick, true},
      {"s9", nullptr},
      {"mojiSize", texts::kScaleTextItem, &TForm1::mojiSize, &TForm1::mojiSizeClick, true}}},
};

}  // namespace

TForm1::TForm1(const Services& services)
    : services_(services),
      preferences_(services.dataFolder),
      random_(services.random ? *services.random : static_cast<RandomSource&>(clockRandom_)),
      client_(new ClientArea(*this)),
      session_(*this, random_, services.dataFolder, services.time),
      study_(session_),
      view_([this]() -> const Grid& { return session_.ShownBoard(); }, *client_),
      files_(services.files ? *services.files : static_cast<FileChooser&>(qtFiles_)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(texts::kCaption));
  preferences_.SetOnCannotKeep([this](const QString& file) {
    services_.messages.MessageBox(
        QString::fromUtf8(texts::kCannotKeepSettings).arg(QDir::toNativeSeparators(file)),
        QString::fromUtf8(texts::kCaption), MessageButtons::kOk);
  });
  setWindowIcon(ProgramIcon());
  QFont windowFont(QStringLiteral("IPAPGothic"));
  windowFont.setPixelSize(16);
  setFont(windowFont);

  Timer1 = session_.Timer1;
  Timer2 = session_.Timer2;
  session_.SetLevel(preferences_.level());
  MatchConditions conditions = session_.conditions();
  conditions.rules = preferences_.rules();
  conditions.playerBlack = preferences_.playerBlack();
  conditions.timeControl = preferences_.timeControl();
  session_.SetConditions(conditions);
  session_.SetMoveOverhead(preferences_.moveOverhead());
  flipBoard_ = preferences_.flipBoard();
  moverAtBottom_ = preferences_.moverAtBottom();
  const bool book = preferences_.bookNotation();
  session_.SetNotation(book ? RecordNotation::kBook : RecordNotation::kScreen);
  view_.SetBookFiles(book);
  CreateMenus();

  setCentralWidget(client_);
  client_->setFocus();
  SetUpRecord();
  SetUpViewOptions();
  SetUpStudy();
  setupPanel_ = new SetupPanel(session_, client_);
  SetUpClocks();
  // A client area of 536 x 327 below the menu bar at start-up, so that cellSize starts at 27.
  move(192, 109);
  // The analysis line, when it was left on, comes below the client area, not out of it.
  const int line = statusBar()->isHidden() ? 0 : statusBar()->sizeHint().height();
  resize(536, 327 + menuBar()->sizeHint().height() + line);

  FormCreate();
}

TForm1::~TForm1() {
  study_.Stop();
  session_.Stop();
}

void TForm1::CreateMenus() {
  // The items of a drop-down, and those of the drop-downs inside it.
  const auto addItems = [this](const auto& self, QMenu* menu,
                               std::initializer_list<MenuItem> items) -> void {
    for (const MenuItem& entry : items) {
      if (!entry.caption) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(entry.name));
        continue;
      }
      if (entry.submenu) {
        QMenu* submenu = menu->addMenu(QString::fromUtf8(entry.caption));
        submenu->setObjectName(QString::fromLatin1(entry.name));
        submenu->menuAction()->setObjectName(QString::fromLatin1(entry.name));
        this->*entry.submenu->slot = submenu;
        self(self, submenu, entry.submenu->items);
        continue;
      }
      QAction* item = menu->addAction(QString::fromUtf8(entry.caption));
      item->setObjectName(QString::fromLatin1(entry.name));
      item->setCheckable(entry.checkable);
      if (entry.key != QKeySequence::UnknownKey) item->setShortcuts(entry.key);
      if (entry.keys) item->setShortcut(QKeySequence(QString::fromLatin1(entry.keys)));
      this->*entry.slot = item;
      // A checkable action toggles its own mark before its handler runs; the marks show what
      // the session holds, so they are put back and shown again after the handler.
      const auto handler = entry.handler;
      connect(item, &QAction::triggered, this, [this, item, handler](bool) {
        if (item->isCheckable()) item->setChecked(!item->isChecked());
        (this->*handler)();
        ShowMarks();
      });
    }
  };
  for (const MenuTable& table : kMenus) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(table.caption));
    menu->setObjectName(QString::fromLatin1(table.name));
    this->*table.slot = menu;
    if (table.opened) connect(menu, &QMenu::aboutToShow, this, table.opened);
    addItems(addItems, menu, table.items);
  }
  levelItems[0] = nyumon;
  levelItems[1] = syokyu;
  levelItems[2] = tyukyu;
  levelItems[3] = zyokyu;
  engineKanriSeparator = strength->findChild<QAction*>(QStringLiteral("s12"));

  help = menuBar()->addAction(QString::fromUtf8(texts::kHelpItem));
  help->setObjectName(QStringLiteral("help"));
  connect(help, &QAction::triggered, this, [this](bool) { helpClick(); });

  // F2 restarts, as in other desktop games; a window shortcut, so the item itself stays as it is.
  auto* restartKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
  connect(restartKey, &QShortcut::activated, syoki, &QAction::trigger);
  ShowMarks();
}

void TForm1::ShowMarks() {
  const MatchConditions& c = session_.conditions();
  ningen->setChecked(c.twoPlayers);
  sente->setChecked(!c.twoPlayers);
  sen->setChecked(!c.computerFirst);
  gote->setChecked(c.computerFirst);
  hirate->setChecked(c.handicap == Handicap::kNone);
  syaoti->setChecked(c.handicap == Handicap::kLeftChariot);
  ryousya->setChecked(c.handicap == Handicap::kBothChariots);
  oto->setChecked(session_.soundOn());
  for (int i = 0; i <= 3; ++i)
    levelItems[i]->setChecked(i == static_cast<int>(session_.level()));
  hanten->setChecked(flipBoard_);
  teban->setChecked(moverAtBottom_);
  const bool book = session_.notation() == RecordNotation::kBook;
  gamen->setChecked(!book);
  kisyo->setChecked(book);
  toreba->setChecked(c.rules == RuleSet::kTakeTheGeneral);
  kousiki->setChecked(c.rules == RuleSet::kAsian);
  kuromotu->setChecked(c.playerBlack);
  ShowEngineMarks();
  kentouMode->setChecked(study_.Analysing());
  ShowPauseItem();
}

void TForm1::ShowOrientation() {
  const MatchConditions& game = session_.gameConditions();
  // Against the computer the player's side is at the bottom; 盤面を反転 turns it the other way.
  const bool flipped = moverAtBottom_ && game.twoPlayers
                           ? state().turnSide == 1
                           : flipBoard_ != (game.playerBlack && !game.twoPlayers);
  if (flipped == view_.flipped()) return;
  view_.SetFlipped(flipped);
  if (mark_) mark_->update();
  if (aids_) aids_->update();
  if (arrow_) arrow_->update();
}

void TForm1::hantenClick() {
  flipBoard_ = !flipBoard_;
  preferences_.SetFlipBoard(flipBoard_);
  ShowOrientation();
}

void TForm1::tebanClick() {
  moverAtBottom_ = !moverAtBottom_;
  preferences_.SetMoverAtBottom(moverAtBottom_);
  ShowOrientation();
}

void TForm1::RulesClick(RuleSet rules) {
  preferences_.SetRules(rules);
  session_.ChooseRules(rules);
}

void TForm1::kuromotuClick() {
  const bool black = !session_.conditions().playerBlack;
  preferences_.SetPlayerBlack(black);
  session_.ChoosePlayerBlack(black);
}

void TForm1::hikiwakeClick() {
  if (session_.OfferDrawOpen()) session_.OfferDraw();
}

void TForm1::NotationClick(bool book) {
  preferences_.SetBookNotation(book);
  view_.SetBookFiles(book);
  session_.ChooseNotation(book ? RecordNotation::kBook : RecordNotation::kScreen);
}

void TForm1::LevelClick(Level level) {
  // A level chosen while an engine plays takes its place, even the level it had.
  if (session_.engine()) {
    preferences_.ForgetChosenEngine();
    session_.ChooseEngine(std::nullopt);
    study_.SetEngine(std::nullopt);
  }
  if (level == session_.level()) return;
  preferences_.SetLevel(level);
  session_.ChooseLevel(level);
}

void TForm1::FormCreate() { SetupForm(); }

void TForm1::SetupForm() {
  SeedRandom(clockRandom_);
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) view_.CreateCellImage(f, r);
  session_.Start();
}

void TForm1::ShowLastMove(int fromFile, int fromRank, int toFile, int toRank) {
  if (mark_) mark_->SetMove(fromFile, fromRank, toFile, toRank);
  study_.Follow();
}

bool TForm1::ShowMessage(const char* text, bool withCancel) {
  return MessageBox(text, withCancel) == IDOK;
}

int TForm1::MessageBox(const char* text, bool withCancel) {
  return services_.messages.MessageBox(
      QString::fromUtf8(text), QString::fromUtf8(texts::kCaption),
      withCancel ? MessageButtons::kOkCancel : MessageButtons::kOk);
}

void TForm1::PlaySound(const char* fileName) {
  services_.sound.Play(QString::fromUtf8(fileName));
}

void TForm1::ShowBusy(bool busy) {
  SetScreenCursor(busy ? ScreenCursor::crHourGlass : ScreenCursor::crDefault);
}

void TForm1::CommandsChanged() {
  // A game about to begin starts without the keyboard's mark, as at start-up.
  if (!session_.InSetup() && record().Size() == 0 && state().plyCount <= 0)
    view_.HideFocusMark();
  ShowMarks();
  if (touryou) touryou->setEnabled(session_.ResignOpen());
  if (hikiwake) hikiwake->setEnabled(session_.OfferDrawOpen());
  UpdateRecordCommands();
  UpdatePositionCommands();
  // After every move and every change of mode the side to move may have changed.
  ShowOrientation();
  ShowPlayAids();
  FollowEngineChoice();
  study_.Follow();
}

void TForm1::FormPaint() { view_.LayoutBoard(); }

void TForm1::FormResize() {
  view_.LayoutBoard();
  if (setupPanel_ && setupPanel_->isVisible()) setupPanel_->Place(view_.cellSize());
}

bool TForm1::FormKeyDown(int key) {
  if (session_.InSetup()) {
    // Setting up: Space puts the chosen piece under the mark, Delete takes it away, Return
    // starts and Escape cancels; the arrows move the mark as in play.
    switch (key) {
      case Qt::Key_Space:
        if (view_.focusMarkShown()) session_.SetupPress(view_.focusFile(), view_.focusRank());
        return true;
      case Qt::Key_Delete:
      case Qt::Key_Backspace:
        if (view_.focusMarkShown()) session_.SetupErase(view_.focusFile(), view_.focusRank());
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        session_.StartFromSetup();
        return true;
      case Qt::Key_Escape:
        session_.CancelSetup();
        return true;
      default:
        break;
    }
  }
  // A key presses a point as the mouse does, but leaves the mark where it is.
  const auto press = [this](int file, int rank) {
    if (view_.cellSize() > 0 && !session_.InSetup() && session_.PressOpen())
      session_.Press(file, rank);
  };
  int file = view_.focusFile();
  int rank = view_.focusRank();
  // The arrows move the mark on screen, whichever way the board is turned.
  const int step = view_.flipped() ? -1 : 1;
  switch (key) {
    case Qt::Key_Left: file -= step; break;
    case Qt::Key_Right: file += step; break;
    case Qt::Key_Up: rank -= step; break;
    case Qt::Key_Down: rank += step; break;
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
      if (state().selFile == 0) return false;
      press(state().selFile, state().selRank);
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
  return QString::fromStdString(view_.statusText()).trimmed();
}

QString TForm1::FocusedPointForReader() const {
  if (!view_.focusMarkShown()) return QString();
  return QString::fromStdString(
      PointName(session_.ShownBoard(), view_.focusFile(), view_.focusRank()));
}

void TForm1::FormMouseDown(int x, int y) {
  // The mouse is in use: the keyboard's mark goes until the next arrow key.
  view_.HideFocusMark();
  pressFile_ = 0;
  pressRank_ = 0;
  // A client area under 12 pixels high has no board to press on.
  if (view_.cellSize() <= 0) return;
  int file = 0;
  int rank = 0;
  view_.PointAt(x, y, &file, &rank);
  pressFile_ = file;
  pressRank_ = rank;
  if (session_.InSetup()) {
    if (OnBoard(file, rank) && session_.setup()->board[file][rank] != kEmpty) ShowGrab();
    return;
  }
  if (!session_.PressOpen()) return;
  session_.Press(file, rank);
  const GameState& s = state();
  // A piece of the side still to move: not the one a move just put there.
  if (session_.PressOpen() && OnBoard(file, rank) &&
      (s.turnSide == 0 ? IsRed(s.board[file][rank]) : IsBlack(s.board[file][rank])))
    ShowGrab();
}

// The hand closes on a piece that may be dragged while the button is held.
void TForm1::ShowGrab() { client_->setCursor(Qt::ClosedHandCursor); }

void TForm1::FormMouseUp(int x, int y) {
  client_->unsetCursor();
  const int fromFile = pressFile_;
  const int fromRank = pressRank_;
  pressFile_ = 0;
  pressRank_ = 0;
  if (!OnBoard(fromFile, fromRank) || view_.cellSize() <= 0) return;
  int file = 0;
  int rank = 0;
  view_.PointAt(x, y, &file, &rank);
  if (session_.InSetup()) {
    // Let go where it was pressed: a click; elsewhere: the piece is dragged there.
    if (file == fromFile && rank == fromRank)
      session_.SetupPress(file, rank);
    else
      session_.SetupMove(fromFile, fromRank, file, rank);
    return;
  }
  // In play the press has done its work; a release on another point is the second press of a
  // move. A press that took its own piece's selection away selects it again first, so that a
  // selected piece can be dragged as well.
  if ((file == fromFile && rank == fromRank) || !OnBoard(file, rank) || !session_.PressOpen())
    return;
  const GameState& s = state();
  if (s.selFile != fromFile || s.selRank != fromRank) {
    if (s.selFile != 0) return;
    session_.Press(fromFile, fromRank);
    if (s.selFile != fromFile || s.selRank != fromRank) return;
  }
  session_.Press(file, rank);
}

void TForm1::gameClick() {
  const bool open = session_.ModeOpen();
  ningen->setEnabled(open);
  sente->setEnabled(open);
  touryou->setEnabled(session_.ResignOpen());
  hikiwake->setEnabled(session_.OfferDrawOpen());
  ShowPauseItem();
  UpdatePositionCommands();
}

void TForm1::zyoukenClick() {
  if (session_.TimerRunning()) return;
  const bool open = session_.ModeOpen();
  for (QAction* item : {sen, gote, hirate, syaoti, ryousya}) item->setEnabled(open);
}

void TForm1::syokiClick() { session_.Restart(); }
void TForm1::ningenClick() { session_.ChooseTwoPlayers(); }
void TForm1::senteClick() { session_.ChooseComputer(); }
void TForm1::otoClick() { session_.ToggleSound(); }
void TForm1::touryouClick() { session_.Resign(); }

void TForm1::owariClick() {
  // Leave the event loop with exit code 0; the window and the lock go with main().
  session_.Stop();
  QCoreApplication::exit(0);
}

void TForm1::senClick() { session_.ChooseHumanFirst(); }
void TForm1::goteClick() { session_.ChooseComputerFirst(); }
void TForm1::hirateClick() { session_.ChooseHandicap(Handicap::kNone); }
void TForm1::syaotiClick() { session_.ChooseHandicap(Handicap::kLeftChariot); }
void TForm1::ryousyaClick() { session_.ChooseHandicap(Handicap::kBothChariots); }

void TForm1::helpClick() { services_.help.ShowContents(); }

}  // namespace sorveta
