// Files written on a disk that fails: the old file stays whole, the game goes on in memory, and
// the player is told once, until the disk works again.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "session/game_files.h"
#include "session/game_history.h"
#include "session/game_session.h"
#include "session/safe_write.h"
#include "tests/support/failing_disk.h"

namespace sorveta {
namespace {

using testing::FailDisk;
using testing::HealDisk;

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FailingDiskTest : public ::testing::Test {
 protected:
  // Heals the disk even when an ASSERT ends a test early. This body runs before root is destroyed,
  // so the temporary folder is removed with the disk working again.
  ~FailingDiskTest() override { HealDisk(); }
  QTemporaryDir root;
  // Nothing makes this folder here, so in the first test the first healthy write has to make it.
  const QString folder = root.filePath(QStringLiteral("data"));
};

struct Failure {
  int error;
  WriteFault fault;
  const char* reason;
};
constexpr Failure kFailures[] = {
    {ENOSPC, WriteFault::kDiskFull, "ディスクがいっぱいです"},
    {EROFS, WriteFault::kReadOnly, "読み取り専用のディスクです"},
};

TEST_F(FailingDiskTest, AFailedWriteLeavesTheFileAsItWasAndSaysWhy) {
  const QString path = QDir(folder).filePath(QStringLiteral("game.pgn"));
  for (const Failure& failure : kFailures) {
    // The old-file pass comes first: its healthy write makes the folder, so the new-file pass
    // fails on the file and not for want of a folder.
    for (const bool existed : {true, false}) {  // over an old file, or a new one
      SCOPED_TRACE(std::string(failure.reason) + (existed ? ", over a file" : ", a new file"));
      QFile::remove(path);
      const QByteArray old = "the old game, whole\n";
      if (existed) {
        ASSERT_TRUE(WriteWholeFile(path, old).ok());
      }

      FailDisk(folder.toStdString(), failure.error);
      const FileWrite written = WriteWholeFile(path, QByteArray(4096, 'x'));
      EXPECT_FALSE(written.ok());
      EXPECT_EQ(written.fault, failure.fault) << written.error.toStdString();
      EXPECT_EQ(written.Reason().toStdString(), failure.reason);
      EXPECT_EQ(QFile::exists(path), existed);
      // Bytes gives an empty array for a missing file and for an empty one alike; the exists check
      // above is what rules out an empty file left behind.
      EXPECT_EQ(Bytes(path), existed ? old : QByteArray());
      // Nothing is left beside it either.
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                existed ? QStringList{QStringLiteral("game.pgn")} : QStringList{});

      HealDisk();
      ASSERT_TRUE(WriteWholeFile(path, "the new game\n").ok());
      EXPECT_EQ(Bytes(path), "the new game\n");
    }
  }
}

// Keeps what the session says of saving; the rest of its output is not looked at here.
class SaveOutput final : public GameOutput {
 public:
  void ShowCell(int, int, int) override {}
  void ShowSelected(int, int, int) override {}
  void ShowStatus(const std::string&) override {}
  void ShowRecordRow(int, const std::string&) override {}
  void ShowLastMove(int, int, int, int) override {}
  bool ShowMessage(const char*, bool) override { return true; }
  void PlaySound(const char*) override {}
  void ShowBusy(bool) override {}
  void CommandsChanged() override {}
  void ShowSaveProblem(const std::string& text, const std::string& folder) override {
    told.emplace_back(text, folder);
  }
  // One pair for each call, in order: the text, then the folder. Two empty strings are the word
  // that saving works again.
  std::vector<std::pair<std::string, std::string>> told;
};

// Two players' half-moves, red's soldiers and black's in turn.
constexpr Move kMoves[] = {
    {3, 7, 3, 6}, {1, 4, 1, 5}, {7, 7, 7, 6}, {9, 4, 9, 5}, {1, 7, 1, 6}, {3, 4, 3, 5},
};

const std::pair<std::string, std::string> kNoProblem;

class FailingAutosaveTest : public FailingDiskTest {
 protected:
  // Plays half-moves from up to but not including to, two presses each: the piece, then its
  // target. The record must already hold from half-moves, or the size check fails; Play(session,
  // 2, 5) takes it from 2 to 5.
  void Play(GameSession& session, int from, int to) {
    for (int k = from; k < to; ++k) {
      session.Press(kMoves[k].fromFile, kMoves[k].fromRank);
      session.Press(kMoves[k].toFile, kMoves[k].toRank);
    }
    ASSERT_EQ(session.record().Size(), to);
  }
  // Gives -1 when no record can be read, which keeps an unreadable file apart from a game of 0
  // moves.
  int MovesIn(const QString& path) {
    const GameFileRead read = ReadGameFile(path);
    return read.record ? read.record->Size() : -1;
  }
  void StartTwoPlayers(GameSession& session) {
    session.SetConditions({.twoPlayers = true});
    session.Start();
  }
  SaveOutput out;
  ClockRandom random;
};

TEST_F(FailingAutosaveTest, TheGameGoesOnInMemoryAndThePlayerIsToldOnce) {
  GameSession session(out, random, folder);
  StartTwoPlayers(session);
  Play(session, 0, 2);
  const QByteArray kept = Bytes(session.AutosavePath());
  ASSERT_EQ(MovesIn(session.AutosavePath()), 2);
  EXPECT_TRUE(out.told.empty());

  FailDisk(folder.toStdString(), ENOSPC);
  Play(session, 2, 5);
  ASSERT_EQ(out.told.size(), 1u);
  EXPECT_EQ(out.told[0].first, "対局を保存できません（ディスクがいっぱいです）");
  EXPECT_EQ(out.told[0].second, QDir::toNativeSeparators(folder).toStdString());
  EXPECT_EQ(session.SaveProblem(), out.told[0].first);
  EXPECT_EQ(Bytes(session.AutosavePath()), kept);
  // Take-back still works on the game in memory, and is not told again.
  EXPECT_TRUE(session.Undo());
  EXPECT_EQ(out.told.size(), 1u);

  HealDisk();
  // Undo took the game from 5 half-moves to 4, and this brings back the fifth. It is the first
  // change after the disk heals, so its save sends the empty pair and writes the whole record,
  // with the moves that failed to reach the disk before.
  EXPECT_TRUE(session.Redo());
  ASSERT_EQ(out.told.size(), 2u);
  EXPECT_EQ(out.told[1], kNoProblem);
  EXPECT_TRUE(session.SaveProblem().empty());
  EXPECT_EQ(MovesIn(session.AutosavePath()), 5);
}

TEST_F(FailingAutosaveTest, AFolderReadOnlyAtStartStillOffersTheLastGame) {
  {
    GameSession last(out, random, folder);
    StartTwoPlayers(last);
    Play(last, 0, 3);
  }
  const QString current = QDir(folder).filePath(QStringLiteral("current.pgn"));
  const QByteArray lastGame = Bytes(current);
  ASSERT_FALSE(lastGame.isEmpty());

  // Set before the second session is built, so its start already meets the read-only folder and
  // the message comes before a move is played.
  FailDisk(folder.toStdString(), EROFS);
  GameSession session(out, random, folder);
  StartTwoPlayers(session);
  ASSERT_EQ(out.told.size(), 1u);
  EXPECT_EQ(out.told[0].first, "対局を保存できません（読み取り専用のディスクです）");
  // The last game is where it was, and is offered from there.
  EXPECT_EQ(session.PreviousGamePath(), current);
  EXPECT_EQ(MovesIn(session.PreviousGamePath()), 3);
  Play(session, 0, 2);
  EXPECT_EQ(out.told.size(), 1u);
  EXPECT_EQ(Bytes(current), lastGame);
  // Opened to play on, it is not written over either.
  GameFileRead read = ReadGameFile(session.PreviousGamePath());
  ASSERT_TRUE(read.record);
  // Replaces the two half-moves just played with the three read from the file.
  session.Adopt(std::move(*read.record));
  EXPECT_EQ(session.record().Size(), 3);
  EXPECT_EQ(Bytes(current), lastGame);

  // Once the folder can be written, the last game moves aside first.
  HealDisk();
  // Starts at index 3 because the adopted record holds three half-moves. The first save that works
  // must put the old bytes in previous.pgn before current.pgn takes the four-move game; the other
  // order would lose the last game.
  Play(session, 3, 4);
  EXPECT_EQ(out.told.back(), kNoProblem);
  EXPECT_EQ(session.PreviousGamePath(), QDir(folder).filePath(QStringLiteral("previous.pgn")));
  EXPECT_EQ(Bytes(session.PreviousGamePath()), lastGame);
  EXPECT_EQ(MovesIn(current), 4);
}

TEST_F(FailingAutosaveTest, AFinishedGameThatCannotBeKeptIsTold) {
  GameSession session(out, random, folder);
  StartTwoPlayers(session);
  Play(session, 0, 2);
  // The games folder alone fails: the game in progress is still kept.
  FailDisk(QDir(folder).filePath(QStringLiteral("games")).toStdString(), EROFS);
  session.Resign();
  ASSERT_EQ(out.told.size(), 1u);
  EXPECT_EQ(out.told[0].first, "終わった対局を残せません（読み取り専用のディスクです）");
  EXPECT_EQ(out.told[0].second,
            QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("games"))).toStdString());
  HealDisk();
  Play(session, 0, 2);
  session.Resign();
  EXPECT_EQ(out.told.back(), kNoProblem);
  // Two resignations but one file: the first met the failing folder.
  EXPECT_EQ(QDir(session.GamesFolder()).entryList(QDir::Files).size(), 1);
}

TEST_F(FailingDiskTest, TheHistoryReadsOnlyTheNewestGames) {
  ASSERT_TRUE(QDir().mkpath(folder));
  const QDateTime start = QDateTime::currentDateTime().addDays(-1);
  for (int i = 0; i < 5; ++i) {
    const QString path = QDir(folder).filePath(QStringLiteral("game-%1.pgn").arg(i));
    ASSERT_TRUE(WriteWholeFile(path, "not a game").ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Set by hand, since files written in quick succession may get equal times and leave their
    // order open. Here they lie a minute apart, with game-4 the newest.
    ASSERT_TRUE(file.setFileTime(start.addSecs(60 * i), QFileDevice::FileModificationTime));
  }
  int leftOut = -1;
  const std::vector<KeptGame> games = ListKeptGames(folder, &leftOut, 3);
  EXPECT_EQ(leftOut, 2);
  ASSERT_EQ(games.size(), 3u);
  // Newest first: i = 0, 1, 2 stand for game-4, game-3 and game-2, and the two older files are
  // counted in leftOut. Holding no real game does not keep a file off the list.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(games[i].path.endsWith(QStringLiteral("game-%1.pgn").arg(4 - i)))
        << games[i].path.toStdString();
  // Without a limit argument the five files fit, so leftOut must go from 2 back to 0.
  ListKeptGames(folder, &leftOut);
  EXPECT_EQ(leftOut, 0);
}

}  // namespace
}  // namespace sorveta
