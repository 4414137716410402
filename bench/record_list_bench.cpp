// 棋譜一覧 over a tree of 200,000 moves, offscreen:
//  - the first show: the rows built and the list laid out and painted;
//  - a step along the line and a jump into a variation (the highlight and the greying move),
//    and a change to the tree (the rows built again);
//  - the event loop's longest gap while the list scrolls through the whole tree a page at a
//    time: a 1 ms timer probes the loop while another turns the pages.
// The tree is made by a seeded generator: a main line, then lines of random legal moves from
// random nodes, some with comments and symbols.
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/record_list.h"
#include "app/record_tree_model.h"
#include "engine/movegen.h"
#include "record/game_record.h"
#include "rules/game_state.h"

using namespace sorveta;

namespace {

constexpr int kNodes = 200000;

// Random legal moves from `node`, at most `count`, fewer where a position has none.
std::vector<Move> RandomLine(const GameRecord& record, int node, int count, std::mt19937& random) {
  Grid board = record.BoardAt(node);
  int k = record.Tree().Depth(node);
  std::vector<Move> moves;
  MoveList legal;
  while (static_cast<int>(moves.size()) < count) {
    GenerateLegalMoves(board, RedMovesAt(record.Start(), k), legal);
    if (legal.size == 0) break;
    const Move m = legal.moves[std::uniform_int_distribution<int>(0, legal.size - 1)(random)];
    moves.push_back(m);
    PlayMove(board, m);
    ++k;
  }
  return moves;
}

GameRecord MakeTree(int nodes, unsigned seed) {
  std::mt19937 random(seed);
  RecordStart start;
  PlaceStartPosition(start.board, Handicap::kNone);
  start.mode = GameMode::kTwoPlayers;
  GameRecord record(start);
  record.AddLine(GameTree::kRoot, RandomLine(record, GameTree::kRoot, 160, random));
  while (record.Tree().Capacity() < nodes) {
    const int from = std::uniform_int_distribution<int>(0, record.Tree().Capacity() - 1)(random);
    const int length = std::uniform_int_distribution<int>(4, 30)(random);
    const int first = record.AddLine(from, RandomLine(record, from, length, random));
    if (first < 0 || first % 7 != 0) continue;
    MoveNotes notes;
    notes.before = "a line worth a look: " + std::to_string(first);
    notes.after = "and what came of it, told at some length so that the row is elided";
    notes.nags = {static_cast<std::uint8_t>(1 + first % 6)};
    record.SetNotes(first, notes);
  }
  return record;
}

double Ms(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e6; }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QElapsedTimer clock;
  clock.start();
  GameRecord record = MakeTree(kNodes, 20261218);
  std::printf("tree: %d nodes, %d on the main line, made in %.0f ms\n", record.Tree().Capacity(),
              record.Tree().MainLineMoves(), Ms(clock));

  RecordList list(nullptr);
  list.list()->setFont(QFont(QStringLiteral("IPAPGothic"), 12));
  list.resize(260, 720);
  list.show();
  QApplication::processEvents();
  RecordView& view = *list.list();

  clock.restart();
  list.ShowRecord(record);
  const double built = Ms(clock);
  QApplication::processEvents();
  list.repaint();
  std::printf("first show: %.1f ms (rows built %.1f ms), %d rows\n", Ms(clock), built,
              view.count());

  std::vector<double> steps;
  for (int k : {1, 40, 80, 120, 20, 100, 60, 140, 10}) {
    clock.restart();
    record.GoTo(k);
    list.ShowRecord(record);
    QApplication::processEvents();
    list.repaint();
    steps.push_back(Ms(clock));
  }
  std::printf("a step along the line, shown and painted: %.2f ms (median of %zu)\n", Median(steps),
              steps.size());

  // Into variations anywhere in the tree: the line changes, the rows stay.
  std::vector<double> jumps;
  std::mt19937 nodes(11);
  for (int i = 0; i < 9; ++i) {
    const int node = std::uniform_int_distribution<int>(1, record.Tree().Capacity() - 1)(nodes);
    clock.restart();
    record.GoToNode(node);
    list.ShowRecord(record);
    QApplication::processEvents();
    list.repaint();
    jumps.push_back(Ms(clock));
  }
  std::printf("to a node in a variation, shown and painted: %.2f ms (median of %zu)\n",
              Median(jumps), jumps.size());

  std::vector<double> changes;
  std::mt19937 random(7);
  for (int i = 0; i < 5; ++i) {
    const int at = record.CurrentNode();
    clock.restart();
    record.AddLine(at, RandomLine(record, at, 1, random));
    list.ShowRecord(record);
    QApplication::processEvents();
    list.repaint();
    changes.push_back(Ms(clock));
  }
  std::printf("a move added to the tree, the rows built again: %.1f ms (median of %zu)\n",
              Median(changes), changes.size());

  // Page by page from the top to the bottom, each page painted before the next.
  QScrollBar& bar = *view.verticalScrollBar();
  bar.setValue(0);
  QApplication::processEvents();
  qint64 last = 0, gap = 0;
  int pages = 0;
  std::vector<qint64> gaps;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (last) gaps.push_back(now - last);
    gap = std::max(gap, now - last);
    last = now;
  });
  QTimer pager;
  QObject::connect(&pager, &QTimer::timeout, [&] {
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    ++pages;
  });
  clock.restart();
  probe.start(1);
  pager.start(0);
  while (bar.value() < bar.maximum()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  probe.stop();
  pager.stop();
  const double total = Ms(clock);
  std::sort(gaps.begin(), gaps.end());
  std::printf(
      "scrolled through %d pages in %.0f ms: longest event-loop gap %.2f ms, 99th centile %.2f "
      "ms\n",
      pages, total, gap / 1e6, gaps.empty() ? 0.0 : gaps[gaps.size() * 99 / 100] / 1e6);
  return 0;
}
