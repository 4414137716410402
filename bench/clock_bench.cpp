// How far the players' clocks stray from the wall clock: a game of two players by hand on the
// session with its real time source (the machine's steady clock), each move pressed after a
// seeded think of 0.2 to 4 s with the event loop running, 10 minutes each on the clock. It
// prints, against the time this program measured itself: what each move was charged, what
// passed on neither clock (the handling of a move: the record, the autosave), what the faces
// showed while a clock ran and how far apart they were told, and both clocks at the end.
//
//   clock_bench [seconds]   (default 600: the game's length in wall time)
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "engine/random.h"
#include "session/game_session.h"

namespace {

using namespace sorveta;

// The wall clock: the system's real time, which the session's steady clock should keep pace with.
Millis WallNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// What a face should show now, by this program's own measure, against what it shows.
struct Shown {
  int turn = 0;
  Millis at = 0;
  Millis error = 0;  // shown less expected: > 0 the face is behind, < 0 ahead
};

class Output final : public GameOutput {
 public:
  void ShowCell(int, int, int) override {}
  void ShowSelected(int, int, int) override {}
  void ShowStatus(const std::string&) override {}
  void ShowRecordRow(int, const std::string&) override {}
  void ShowLastMove(int, int, int, int) override {}
  bool ShowMessage(const char* text, bool) override {
    std::printf("message: %s\n", text);
    return true;
  }
  void PlaySound(const char*) override {}
  void ShowBusy(bool) override {}
  void CommandsChanged() override {}
  void ShowClocks(const std::optional<ClockView>& view) override {
    if (!view || view->running < 0 || !expected || pressing) return;
    const Millis now = WallNow();
    shown.push_back({turn, now, view->faces[view->running].shown - expected(view->running, now)});
  }

  std::function<Millis(int side, Millis now)> expected;  // the running face's time by the wall
  int turn = 0;
  bool pressing = false;  // a move is being handled: the turn passes, and the wall's count with it
  std::vector<Shown> shown;
};

struct Stats {
  double mean = 0;
  Millis min = 0, max = 0;
};

Stats Of(std::vector<Millis> values) {
  Stats stats;
  if (values.empty()) return stats;
  std::sort(values.begin(), values.end());
  double sum = 0;
  for (const Millis v : values) sum += static_cast<double>(v);
  stats.mean = sum / static_cast<double>(values.size());
  stats.min = values.front();
  stats.max = values.back();
  return stats;
}

void Print(const char* what, const Stats& stats) {
  std::printf("%-48s mean %8.2f ms   min %6lld   max %6lld\n", what, stats.mean,
              static_cast<long long>(stats.min), static_cast<long long>(stats.max));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  const Millis length = (argc > 1 ? std::atoll(argv[1]) : 600) * 1000;
  constexpr Millis kMain = 600000;

  QTemporaryDir folder;
  Output out;
  ClockRandom random;
  random.Seed(1);
  GameSession session(out, random, folder.path());
  session.Start();
  MatchConditions conditions;
  conditions.twoPlayers = true;
  conditions.timeControl = TimeControl::Both({kMain});
  session.SetConditions(conditions);
  session.NewGame();

  // The horses out and back, for as long as the game lasts: every move legal, no end by rule.
  const Move cycle[] = {{8, 10, 7, 8}, {8, 1, 7, 3}, {7, 8, 8, 10}, {7, 3, 8, 1}};
  std::mt19937 draws(7);
  std::uniform_int_distribution<Millis> think(200, 4000);

  std::array<Millis, 2> wallSpent{};  // each side's thinking by this program's measure
  std::vector<Millis> chargedLessMeasured, uncharged;
  Millis turnBegan = 0;  // when the last move's handling returned: the mover's clock runs since
  out.expected = [&](int side, Millis now) { return kMain - wallSpent[side] - (now - turnBegan); };
  const Millis began = WallNow();
  turnBegan = began;
  int moves = 0;

  QTimer mover;
  mover.setSingleShot(true);
  QObject::connect(&mover, &QTimer::timeout, [&] {
    const int side = moves % 2;
    const Move& m = cycle[moves % 4];
    const Millis pressed = WallNow();
    const Millis measured = pressed - turnBegan;
    out.pressing = true;
    session.Press(m.fromFile, m.fromRank);
    session.Press(m.toFile, m.toRank);
    out.pressing = false;
    const Millis handled = WallNow();
    ++moves;
    const GameRecord& record = session.record();
    if (record.Cursor() != moves) {
      std::printf("the move was not played after %d moves\n", moves - 1);
      app.exit(1);
      return;
    }
    const MoveNotes& notes = record.Tree().Node(record.NodeAt(moves)).notes;
    chargedLessMeasured.push_back(notes.spent.value_or(-1) - measured);
    uncharged.push_back(handled - pressed);
    wallSpent[side] += measured;
    turnBegan = handled;
    out.turn = moves;
    if (handled - began >= length) {
      app.quit();
      return;
    }
    mover.start(static_cast<int>(think(draws)));
  });
  mover.start(static_cast<int>(think(draws)));
  if (app.exec() != 0) return 1;

  const Millis wall = WallNow() - began;
  const std::optional<ClockView> view = session.Clocks();
  std::printf("clock_bench: %d moves in %.1f s of wall time, %lld ms on each clock\n", moves,
              static_cast<double>(wall) / 1000, static_cast<long long>(kMain));
  Print("a move's charge less its thinking by the wall", Of(chargedLessMeasured));
  Print("a move's handling, on neither clock", Of(uncharged));
  std::vector<Millis> errors, gaps;
  for (std::size_t i = 0; i < out.shown.size(); ++i) {
    errors.push_back(out.shown[i].error);
    if (i > 0 && out.shown[i].turn == out.shown[i - 1].turn)
      gaps.push_back(out.shown[i].at - out.shown[i - 1].at);
  }
  std::printf("faces told while a clock ran: %zu\n", out.shown.size());
  Print("a running face less the wall's time (<0 ahead)", Of(errors));
  Print("between two faces told within a turn", Of(gaps));
  for (int side = 0; side < 2; ++side) {
    const Millis face = view ? view->faces[side].shown : -1;
    const Millis byWall = out.expected(side, view && view->running == side ? WallNow() : turnBegan);
    std::printf("%s at the end: shows %lld ms, the wall says %lld: drift %+lld ms over %.1f s\n",
                side == 0 ? "red  " : "black", static_cast<long long>(face),
                static_cast<long long>(byWall), static_cast<long long>(face - byWall),
                static_cast<double>(wallSpent[side]) / 1000);
  }
  session.Stop();
  return 0;
}
