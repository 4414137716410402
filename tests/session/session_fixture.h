#pragma once

// The session played without a window: what it shows, recorded, and a fixture that starts it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "record/game_record.h"
#include "session/game_files.h"
#include "session/game_session.h"
#include "tests/support/board_text.h"

namespace sorveta {
using testing::FormatBoard;
using testing::kStartBoard;
using testing::ParseBoard;

inline std::string Point(int file, int rank) {
  return std::to_string(file) + "," + std::to_string(rank);
}

// Keeps what the session showed, as a log and as the board, status and rows now shown, and
// answers its questions from a script (OK when the script is empty).
class RecordingOutput final : public GameOutput {
 public:
  void ShowCell(int file, int rank, int code) override {
    shown[file][rank] = code;
    log.push_back("cell " + Point(file, rank) + "=" + std::to_string(code));
  }
  void ShowSelected(int file, int rank, int code) override {
    log.push_back("select " + Point(file, rank) + "=" + std::to_string(code));
  }
  void ShowStatus(const std::string& text) override {
    status = text;
    log.push_back("status " + text);
  }
  void ShowRecordRow(int row, const std::string& text) override {
    rows[row] = text;
    log.push_back("row " + std::to_string(row) + " " + text);
  }
  void ShowLastMove(int fromFile, int fromRank, int toFile, int toRank) override {
    log.push_back("last " + Point(fromFile, fromRank) + " " + Point(toFile, toRank));
  }
  bool ShowMessage(const char* text, bool withCancel) override {
    log.push_back(std::string(withCancel ? "ask " : "tell ") + text);
    if (onMessage) onMessage();
    if (answers.empty()) return true;
    const bool ok = answers.front();
    answers.pop_front();
    return ok;
  }
  void PlaySound(const char* fileName) override { log.push_back(std::string("sound ") + fileName); }
  void ShowBusy(bool busy) override {
    this->busy = busy;
    log.push_back(busy ? "busy" : "idle");
  }
  void CommandsChanged() override { log.push_back("commands"); }

  // The rows shown, without the blanks that empty a row.
  std::string Row(int row) const {
    return rows[row].find_first_not_of(' ') == std::string::npos ? "" : rows[row];
  }

  std::vector<std::string> log;
  Grid shown{};
  std::string status;
  RecordRows rows;
  bool busy = false;
  std::deque<bool> answers;
  std::function<void()> onMessage;  // runs while the message is up
};

// Runs the event loop until `done` holds: true, or false when it still does not after a minute.
inline bool RunUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(60000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    random.Seed(7);
    session.Start();
  }
  ~SessionTest() override { session.Stop(); }

  // Every point shows what the board holds, and the rows what the game's rows hold.
  void ExpectShownAsState(const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(FormatBoard(out.shown), FormatBoard(session.state().board));
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(out.Row(i), session.point().recordLines[i]) << i;
    EXPECT_EQ(out.status, session.point().statusText);
  }

  // The pieces of the last move made, by the record replayed from its start.
  Grid Replayed() const {
    const GameRecord& record = session.record();
    std::vector<Move> moves;
    for (int k = 0; k < record.Cursor(); ++k) moves.push_back(record.Moves()[k].move);
    std::optional<ReplayError> error;
    const GameRecord replay =
        GameRecord::Replay(record.Start(), moves, SessionStatusTexts(), &error);
    EXPECT_FALSE(error.has_value());
    return replay.PositionAt(replay.Size()).board;
  }

  // Plays a move by its two presses.
  void MakeMove(const Move& m) {
    session.Press(m.fromFile, m.fromRank);
    session.Press(m.toFile, m.toRank);
  }
  // A new game in the given mode from a position of its own, red to move.
  void NewGameFrom(bool twoPlayers, const char* board) {
    session.SetConditions({.twoPlayers = twoPlayers});
    session.NewGame();
    // The record begins again at the first move, from the board as it then stands.
    session.state().board = ParseBoard(board);
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r) out.ShowCell(f, r, session.state().board[f][r]);
  }

  QTemporaryDir folder;
  RecordingOutput out;
  ClockRandom random;
  GameSession session{out, random, folder.path()};
};

}  // namespace sorveta
