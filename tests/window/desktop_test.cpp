// What a player expects of a desktop program beyond the board's own rules: dragging pieces, the
// keyboard's mark giving way to the mouse, file dialogs that remember their folder, windows
// placed and sized to be read, and a file handed over by a second start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <thread>

#include "app/player_names.h"
#include "app/record_list.h"
#include "platform/instance_channel.h"
#include "platform/message_service.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

class DesktopTest : public ::testing::Test {
 protected:
  QPoint Centre(int file, int rank) const {
    const int c = form.view().cellSize();
    return form.view().PointRect(file, rank).topLeft() + QPoint(c / 2, c / 2);
  }
  // A press on one point let go on another, as the window receives it.
  void Drag(int fromFile, int fromRank, int toFile, int toRank) {
    const QPoint from = Centre(fromFile, fromRank);
    const QPoint to = Centre(toFile, toRank);
    form.FormMouseDown(from.x(), from.y());
    form.FormMouseUp(to.x(), to.y());
  }
  void Click(int file, int rank) { Drag(file, rank, file, rank); }
  void Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(form.clientArea(), &press);
  }

  FormFixture f;
  TForm1& form = f.form;
  GameState& s = form.state();
};

TEST_F(DesktopTest, APieceDraggedToAPointMovesAsTwoPressesWould) {
  f.Click(form.ningen);
  // The hand closes on a piece while the button is held, and opens again when it is let go.
  const QPoint cannon = Centre(2, 8);
  form.FormMouseDown(cannon.x(), cannon.y());
  EXPECT_EQ(form.clientArea()->cursor().shape(), Qt::ClosedHandCursor);
  form.FormMouseUp(cannon.x(), cannon.y());
  EXPECT_EQ(form.clientArea()->cursor().shape(), Qt::ArrowCursor);
  Click(2, 8);
  Drag(2, 8, 5, 8);  // 炮二平五
  EXPECT_EQ(s.board[5][8], kRedCannon);
  EXPECT_EQ(s.board[2][8], kEmpty);
  EXPECT_EQ(s.turnSide, 1);

  // A piece already selected is dragged too: its press takes the selection away, the release
  // elsewhere makes the move all the same.
  Click(2, 1);
  ASSERT_EQ(std::pair(s.selFile, s.selRank), std::pair(2, 1));
  Drag(2, 1, 3, 3);  // 馬８進７
  EXPECT_EQ(s.board[3][3], kBlackHorse);
  EXPECT_EQ(s.turnSide, 0);

  // Dropped where the piece may not go: nothing moves, and the piece stays selected for a
  // second try, as after a press on that point.
  Drag(1, 10, 2, 9);
  EXPECT_EQ(s.board[1][10], kRedChariot);
  EXPECT_EQ(std::pair(s.selFile, s.selRank), std::pair(1, 10));
  // A plain click works as it always has: it releases the selection.
  Click(1, 10);
  EXPECT_EQ(s.selFile, 0);
  // Dragging from an empty point or the opponent's piece does nothing.
  Drag(5, 5, 5, 6);
  Drag(1, 1, 1, 2);
  EXPECT_EQ(s.selFile, 0);
  EXPECT_EQ(s.board[1][1], kBlackChariot);
  EXPECT_EQ(form.record().Size(), 2);
}

TEST_F(DesktopTest, AgainstTheComputerADragHandsOverTheTurnOnce) {
  Drag(8, 8, 5, 8);  // 炮八平五 as a book counts it
  EXPECT_EQ(s.board[5][8], kRedCannon);
  EXPECT_EQ(s.computerTurn, 1);
  // The computer's turn: a second drag is refused like any press.
  Drag(1, 7, 1, 6);
  EXPECT_EQ(s.board[1][7], kRedSoldier);
  EXPECT_EQ(form.record().Size(), 1);
}

TEST_F(DesktopTest, TheKeyboardsMarkGivesWayToTheMouseAndToANewGame) {
  BoardView& view = form.view();
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  ASSERT_TRUE(view.focusMarkShown());
  const std::pair where(view.focusFile(), view.focusRank());
  Click(1, 7);
  EXPECT_FALSE(view.focusMarkShown());
  // The next arrow shows it where it stood, without moving it.
  Key(Qt::Key_Left);
  EXPECT_TRUE(view.focusMarkShown());
  EXPECT_EQ(std::pair(view.focusFile(), view.focusRank()), where);
  // Keys that press a point keep it: the keyboard is still in use.
  Key(Qt::Key_Space);
  EXPECT_TRUE(view.focusMarkShown());

  form.syokiClick();
  EXPECT_FALSE(view.focusMarkShown());
}

TEST(FileDialogs, OpenInTheFolderLastUsedAlsoAfterARestartAndNeverInTheWorkingFolder) {
  QTemporaryDir games;
  const QString path = QDir(games.path()).filePath(QStringLiteral("a.pgn"));
  QTemporaryDir data;
  {
    FormFixture f;
    f.form.hirakuClick();
    // Nothing chosen yet: a folder of the user's, not wherever the program was started.
    EXPECT_NE(f.files.lastFolder, QDir::currentPath());
    EXPECT_TRUE(QFileInfo(f.files.lastFolder).isDir()) << f.files.lastFolder.toStdString();

    f.files.names = {path};
    f.form.hozon->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    f.form.hirakuClick();
    EXPECT_EQ(f.files.lastFolder, games.path());
  }
  // The choice is kept with the other options, in the data folder the window is given.
  ScriptedMessages messages;
  RecordingSound sound;
  CountingHelp help;
  ScriptedRandom random;
  ScriptedFiles files;
  QTemporaryDir shared;
  {
    TForm1 first(Services{messages, sound, help, &random, &files, shared.path()});
    files.names = {path};
    first.hozonClick();
  }
  TForm1 second(Services{messages, sound, help, &random, &files, shared.path()});
  second.hirakuClick();
  EXPECT_EQ(files.lastFolder, games.path());
  // A folder that has gone since is passed over.
  ASSERT_TRUE(games.remove());
  second.hirakuClick();
  EXPECT_NE(files.lastFolder, games.path());
  EXPECT_TRUE(QFileInfo(files.lastFolder).isDir());
}

// The White and Black tags of the game a window saves.
std::pair<std::string, std::string> SavedPlayers(TForm1& form, ScriptedFiles& files,
                                                 const QString& path) {
  files.names = {path};
  form.hozonClick();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const std::string text = file.readAll().toStdString();
  auto tag = [&text](const std::string& name) {
    const std::size_t at = text.find("[" + name + " \"");
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + name.size() + 3;
    return text.substr(from, text.find('"', from) - from);
  };
  return {tag("Red"), tag("Black")};
}

TEST(PlayerNames, TwoPlayersSaveUnderTheNamesTheyTypedRememberedAcrossStarts) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("names.pgn"));
  const std::pair<std::string, std::string> unnamed("赤", "黒");
  ScriptedMessages messages;
  RecordingSound sound;
  CountingHelp help;
  ScriptedRandom random;
  ScriptedFiles files;
  QTemporaryDir data;
  {
    TForm1 form(Services{messages, sound, help, &random, &files, data.path()});
    form.ningen->trigger();
    EXPECT_EQ(SavedPlayers(form, files, path), unnamed);

    form.taikyokusya->trigger();
    PlayerNamesDialog* names = form.playerNames();
    ASSERT_TRUE(names && names->isVisible());
    names->redName()->setText(QStringLiteral("山田"));
    names->reject();  // Cancel leaves the names as they were
    EXPECT_EQ(SavedPlayers(form, files, path), unnamed);

    form.taikyokusya->trigger();
    EXPECT_TRUE(names->redName()->text().isEmpty()) << "the cancelled name came back";
    names->redName()->setText(QStringLiteral("  山田   太郎 "));
    names->blackName()->setText(QStringLiteral("李"));
    QTest::keyClick(names->blackName(), Qt::Key_Return);  // OK is the default
    EXPECT_FALSE(names->isVisible());
    EXPECT_EQ(SavedPlayers(form, files, path), std::pair(std::string("山田 太郎"), std::string("李")));

    // Against the computer the player and the computer keep their names.
    form.sente->trigger();
    EXPECT_EQ(SavedPlayers(form, files, path).second, "コンピュータ");
  }
  TForm1 again(Services{messages, sound, help, &random, &files, data.path()});
  again.ningen->trigger();
  EXPECT_EQ(SavedPlayers(again, files, path), std::pair(std::string("山田 太郎"), std::string("李")));
}

TEST_F(DesktopTest, TheRecordListOpensBesideTheWindowInTheRecordsFontAndFitsItsTitle) {
  // A small window at the screen's left edge leaves room to its right.
  f.SetClientSize(300, 200);
  form.move(0, 0);
  QApplication::processEvents();
  form.itiran->trigger();
  RecordList* list = form.recordList();
  ASSERT_TRUE(list->isVisible());
  EXPECT_GE(list->x(), form.frameGeometry().right()) << "it hides the board";
  EXPECT_EQ(list->list()->font().pointSize(), form.view().textFont().pointSize());
  EXPECT_EQ(list->list()->font().family(), form.view().textFont().family());
  const QString title =
      list->windowTitle() + QStringLiteral(" — ") + QApplication::applicationDisplayName();
  EXPECT_GT(list->width(), QFontMetrics(QApplication::font()).horizontalAdvance(title));
}

TEST(MessageBoxes, AreWideEnoughForTheirCaption) {
  QtMessageService messages;
  const QString caption = QStringLiteral("Sorveta Ver2 — a caption longer than its text");
  int width = 0;
  QTimer::singleShot(0, [&width] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    width = box->width();
    box->accept();
  });
  messages.MessageBox(QStringLiteral("黒方勝ちです"), caption, MessageButtons::kOk);
  EXPECT_GT(width, QFontMetrics(QApplication::font()).horizontalAdvance(caption));
}

// The first copy listens; a second start sends from another process, here another thread,
// since the sender waits for the answer the listener's event loop gives.
TEST(InstanceChannel, CarriesAPathWholeToTheCopyThatListens) {
  QTemporaryDir runtime;
  const QString lock = QDir(runtime.path()).filePath(QStringLiteral("sorveta-test.lock"));
  InstanceChannel first(lock);
  EXPECT_FALSE(InstanceChannel(lock).Send(QStringLiteral("/x.pgn"), 500)) << "nobody listens";
  ASSERT_TRUE(first.Listen());
  QStringList received;
  first.onFile = [&received](const QString& path) { received << path; };

  const QString odd = QStringLiteral("/tmp/棋譜 100%\nnext line.pgn");
  for (const QString& path : {QStringLiteral("/home/u/対局.pgn"), odd}) {
    bool sent = false;
    std::thread second([&] { sent = InstanceChannel(lock).Send(path); });
    const int before = received.size();
    RunEventsUntil([&] { return received.size() > before; });
    second.join();
    EXPECT_TRUE(sent);
    ASSERT_EQ(received.size(), before + 1);
    EXPECT_EQ(received.back(), path);
  }
}

TEST(InstanceChannel, AFileHandedOverOpensAsTheOpenCommandWouldAndWaitsForTheComputer) {
  FormFixture f;
  TForm1& form = f.form;
  // A game saved by the window itself: 炮二平五 and the computer's reply.
  f.Press(2, 8);
  f.Press(5, 8);
  ASSERT_TRUE(RunEventsUntil([&] {
    return form.state().computerTurn == 0 && !form.Thinking() && !form.Timer1->isActive() &&
           !form.Timer2->isActive();
  }));
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("handed.pgn"));
  f.files.names = {path};
  form.hozon->trigger();
  ASSERT_TRUE(QFileInfo::exists(path));
  form.syokiClick();  // asks, and is answered OK
  f.messages.shown.clear();

  // Handed over while the computer is about to think: it waits for the computer's move.
  f.Press(3, 7);
  f.Press(3, 6);
  ASSERT_TRUE(form.Timer2->isActive());
  form.OpenHandedFile(path);
  EXPECT_EQ(form.record().Size(), 1);
  ASSERT_TRUE(
      RunEventsUntil([&] { return form.record().Size() == 2 && !f.messages.shown.empty(); }));
  // Moves were made: asked first, as 棋譜を開く asks.
  EXPECT_EQ(f.messages.shown.back().text.toStdString(), "現在の局面を破棄します");
  EXPECT_EQ(form.state().board[5][8], kRedCannon);
  EXPECT_EQ(form.state().board[3][7], kRedSoldier);
}

}  // namespace
}  // namespace sorveta::testing
