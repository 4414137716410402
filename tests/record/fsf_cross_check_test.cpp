#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "record/fen.h"
#include "record/pgn.h"
#include "rules/position_checks.h"
#include "tests/record/fsf_notation.h"
#include "tests/record/table.h"
#include "tests/support/moves.h"

namespace sorveta {
namespace {

std::string FsfPath() {
  for (const char* path : {"/usr/games/fairy-stockfish", "/usr/bin/fairy-stockfish"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

// Fairy-Stockfish over two pipes; it is ended by its process id when the test is done.
class Fsf {
 public:
  explicit Fsf(const std::string& path) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      close(toChild[1]);
      close(fromChild[0]);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }
  ~Fsf() {
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ok() const { return pid_ > 0 && in_ && out_; }

  void Send(const std::string& line) {
    std::fputs((line + "\n").c_str(), in_);
    std::fflush(in_);
  }
  // Lines up to and including the first that starts with `prefix`; that line, or "" at the end.
  std::string WaitFor(const std::string& prefix) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out_)) {
      std::string line(buffer);
      if (line.rfind(prefix, 0) == 0) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        return line;
      }
    }
    return {};
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

// The board and the side to move of a FEN, without the counters.
std::string Placement(const std::string& fen) {
  const std::size_t blank = fen.find(' ');
  return blank == std::string::npos ? fen : fen.substr(0, blank + 2);
}

// Whether any move of the other side could take the general of the side that just moved.
bool LeavesGeneralAttacked(const Grid& board, bool redMoved) {
  const int general = redMoved ? kRedGeneral : kBlackGeneral;
  for (const testing::Move& m : testing::LegalMoves(board, !redMoved))
    if (board[m.toFile][m.toRank] == general) return true;
  return false;
}

// Seeded games against the computer, its opening and handicaps included, agree with
// Fairy-Stockfish's xiangqi position by position as long as standard xiangqi allows every move;
// the saved file then opens as the same game.
TEST(FairyStockfish, BoardsAgreeAndSavedGamesOpenAgain) {
  const std::string path = FsfPath();
  if (path.empty()) GTEST_SKIP() << "fairy-stockfish is not installed";
  Fsf fsf(path);
  ASSERT_TRUE(fsf.ok());
  fsf.Send("uci");
  ASSERT_EQ(fsf.WaitFor("uciok"), "uciok");
  fsf.Send("setoption name UCI_Variant value xiangqi");

  int compared = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    testing::TableSetup setup{GameMode::kComputer, static_cast<Handicap>(seed % 3), seed % 4 == 1};
    if (seed % 5 == 0) setup.mode = GameMode::kTwoPlayers;
    testing::Table table(setup, 9000 + seed);
    table.Play(60);
    const GameRecord& record = table.record();
    const std::string startFen = WriteFen(record.Start().board, record.Start().blackFirst);

    std::string moves;
    for (int k = 0; k <= record.Size(); ++k) {
      if (k > 0) {
        const RecordedMove& m = record.Moves()[k - 1];
        const Grid& board = record.PositionAt(k).board;
        // Standard xiangqi forbids leaving one's general to be taken or facing the other.
        if (CheckGenerals(board) != kPlayOn || LeavesGeneralAttacked(board, IsRed(m.moving))) break;
        moves += " " + testing::FsfMove(m.move);
      }
      fsf.Send("position fen " + startFen + (moves.empty() ? "" : " moves" + moves));
      fsf.Send("d");
      const std::string line = fsf.WaitFor("Fen: ");
      ASSERT_FALSE(line.empty()) << "Fairy-Stockfish stopped";
      const bool blackToMove = (k % 2 == 1) != record.Start().blackFirst;
      EXPECT_EQ(Placement(line.substr(5)),
                Placement(WriteFen(record.PositionAt(k).board, blackToMove)))
          << "seed " << seed << " after " << k << " moves:" << moves;
      ++compared;
    }

    const PgnReadResult read = ReadPgn(WritePgn(record, {}), testing::WindowTexts());
    ASSERT_TRUE(read.record.has_value()) << PgnErrorText(*read.error);
    ASSERT_EQ(read.record->Size(), record.Size());
    for (int k = 0; k <= record.Size(); ++k) {
      GameSnapshot opened = read.record->PositionAt(k);
      GameSnapshot played = record.PositionAt(k);
      opened.searchDepth = played.searchDepth = 0;
      if (table.playerPoints()[k]) {
        EXPECT_EQ(opened, played) << "seed " << seed << " point " << k;
      }
      EXPECT_EQ(opened.board, played.board);
    }
  }
  // Most positions are compared: the random player seldom leaves its general hanging.
  EXPECT_GT(compared, 20 * 10);
}

}  // namespace
}  // namespace sorveta
