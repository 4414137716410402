#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/game_record.h"
#include "record/iccs.h"

namespace sorveta {
namespace {

Move M(const char* iccs) { return *ParseIccs(iccs); }

RecordStart TwoPlayers() {
  RecordStart start;
  start.mode = GameMode::kTwoPlayers;
  PlaceStartPosition(start.board, Handicap::kNone);
  return start;
}

const StatusTexts kTexts{"red", "black", "new", "yours", "check"};

std::vector<std::string> Iccs(const GameRecord& record) {
  std::vector<std::string> moves;
  for (const RecordedMove& m : record.Moves()) moves.push_back(IccsText(m.move));
  return moves;
}

// The line's points are those a replay of its moves makes, whichever way the line was reached.
void ExpectPointsOfReplay(const GameRecord& record, const char* where) {
  SCOPED_TRACE(where);
  std::vector<Move> moves;
  for (const RecordedMove& m : record.Moves()) moves.push_back(m.move);
  const GameRecord replay = GameRecord::Replay(record.Start(), moves, kTexts, nullptr);
  for (int k = 0; k <= record.Size(); ++k) {
    if (k == record.Cursor()) continue;  // the game stands there, selection and all
    EXPECT_EQ(record.PointAt(k), replay.PointAt(k)) << k;
  }
}

GameRecord Played(const std::vector<const char*>& moves) {
  std::vector<Move> parsed;
  for (const char* m : moves) parsed.push_back(M(m));
  std::optional<ReplayError> error;
  GameRecord record = GameRecord::Replay(TwoPlayers(), parsed, kTexts, &error);
  EXPECT_FALSE(error);
  return record;
}

void PushPlayed(GameRecord& record, const char* iccs) {
  const bool red = RedMovesAt(record.Start(), record.Cursor());
  ASSERT_TRUE(record.Push(M(iccs), record.Cursor()));
  PassTurn(record.Current(), red, false, true, kTexts);
}

// Taking back and playing another move keeps the old continuation as a variation; the new line
// is the main line, redo follows the line last gone along, and the points of either line are
// the replay's.
TEST(GameTree, AMoveOverAnotherLineKeepsItAsAVariation) {
  GameRecord record = Played({"h2e2", "h9g7", "h0g2", "i9h9"});
  ASSERT_TRUE(record.Undo());
  ASSERT_TRUE(record.Undo());
  PushPlayed(record, "b0c2");
  EXPECT_EQ(Iccs(record), (std::vector<std::string>{"H2-E2", "H9-G7", "B0-C2"}));
  EXPECT_FALSE(record.CanRedo());
  const GameTree& tree = record.Tree();
  const int branch = record.NodeAt(2);
  ASSERT_EQ(tree.Node(branch).children.size(), 2u);
  EXPECT_EQ(tree.Node(branch).children.front(), record.NodeAt(3));  // the new line is main
  EXPECT_EQ(tree.VariationMoves(), 2);
  EXPECT_EQ(tree.MainLineMoves(), 3);
  ExpectPointsOfReplay(record, "the new line");

  // Into the old line at its last move, then back along it and forward by redo.
  const int old = tree.Node(branch).children[1];
  const int oldEnd = tree.Node(old).children.front();
  ASSERT_TRUE(record.GoToNode(oldEnd));
  EXPECT_EQ(Iccs(record), (std::vector<std::string>{"H2-E2", "H9-G7", "H0-G2", "I9-H9"}));
  EXPECT_EQ(record.Cursor(), 4);
  ExpectPointsOfReplay(record, "the old line");
  ASSERT_TRUE(record.GoTo(1));
  ASSERT_TRUE(record.Redo());
  ASSERT_TRUE(record.Redo());
  EXPECT_EQ(record.CurrentNode(), old);  // the line last gone along, not the main line

  // The same move again goes along what follows it; it becomes the main line.
  ASSERT_TRUE(record.GoTo(2));
  PushPlayed(record, "h0g2");
  EXPECT_EQ(record.CurrentNode(), old);
  EXPECT_TRUE(record.CanRedo());
  EXPECT_TRUE(tree.OnMainLine(oldEnd));
  EXPECT_EQ(tree.VariationMoves(), 1);
}

// A tree read from a file: every variation's moves are checked on their own boards, a faulty
// variation is left out and told, and a fault on the main line is an error.
TEST(GameTree, FromTreeChecksEveryVariation) {
  GameTree source;
  auto add = [&source](int parent, const char* iccs) { return source.AddMoves(parent, {M(iccs)}); };
  const int a = add(GameTree::kRoot, "h2e2");
  const int b = add(a, "h9g7");
  add(b, "h0g2");
  const int alt = add(a, "b9c7");    // a sound variation
  const int bad = add(alt, "h2e2");  // a red move on black's turn, two deep
  add(bad, "a9a8");
  add(GameTree::kRoot, "e3e5");  // a soldier two points at once
  source.Notes(alt).before = "or";
  source.Notes(GameTree::kRoot).after = "game";

  std::optional<ReplayError> error;
  std::vector<DroppedLine> dropped;
  const GameRecord record = GameRecord::FromTree(TwoPlayers(), source, kTexts, &error, &dropped);
  EXPECT_FALSE(error);
  ASSERT_EQ(dropped.size(), 2u);
  // Found as the tree is walked, the start's moves first.
  EXPECT_EQ(IccsText(dropped[0].first), "E3-E5");
  EXPECT_EQ(dropped[0].halfMove, 1);
  EXPECT_EQ(IccsText(dropped[1].first), "B9-C7");
  EXPECT_EQ(dropped[1].firstHalfMove, 2);
  EXPECT_EQ(IccsText(dropped[1].bad), "H2-E2");
  EXPECT_EQ(dropped[1].halfMove, 3);
  EXPECT_EQ(Iccs(record), (std::vector<std::string>{"H2-E2", "H9-G7", "H0-G2"}));
  EXPECT_EQ(record.Cursor(), 3);
  EXPECT_EQ(record.Tree().VariationMoves(), 0);
  EXPECT_EQ(record.Tree().Node(GameTree::kRoot).notes.after, "game");
  EXPECT_EQ(record.Moves()[2].line, "003:馬八進七");
  ExpectPointsOfReplay(record, "read");

  GameTree broken;
  broken.AddMoves(GameTree::kRoot, {M("h2e2"), M("h2e2")});  // red again: the cannon has left
  const GameRecord cut = GameRecord::FromTree(TwoPlayers(), broken, kTexts, &error, &dropped);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->halfMove, 2);
  EXPECT_EQ(cut.Size(), 1);
}

// Promote, cut and put back, an engine's line, and notes: the structure changes while the
// point shown stays where it can, and each change is seen in the revision.
TEST(GameTree, EditsKeepTheLineAndThePoint) {
  GameRecord record = Played({"h2e2", "h9g7", "h0g2"});
  ASSERT_TRUE(record.GoTo(1));
  const int engine = record.AddLine(record.CurrentNode(), {M("b9c7"), M("b0c2"), M("a9a8")});
  ASSERT_GE(engine, 0);
  EXPECT_EQ(record.Cursor(), 1);
  EXPECT_EQ(record.Size(), 3);  // the line is still the main one
  EXPECT_EQ(record.AddLine(record.CurrentNode(), {M("b9c7")}), -1);  // there already
  EXPECT_EQ(record.AddLine(record.CurrentNode(), {M("h2e2")}), -1);  // not black's move
  EXPECT_EQ(record.Tree().VariationMoves(), 3);

  int revision = record.Revision();
  ASSERT_TRUE(record.GoToNode(engine));
  EXPECT_EQ(record.Revision(), revision);  // a step is no change
  EXPECT_EQ(Iccs(record), (std::vector<std::string>{"H2-E2", "B9-C7", "B0-C2", "A9-A8"}));
  record.MakeMainLine(record.Line().back());
  EXPECT_GT(record.Revision(), revision);
  EXPECT_TRUE(record.Tree().OnMainLine(engine));
  EXPECT_EQ(record.Cursor(), 2);

  // Cutting the line shown goes back to the point before it, on the line that remains.
  revision = record.Revision();
  const std::optional<CutBranch> cut = record.CutBranchAt(engine);
  ASSERT_TRUE(cut);
  EXPECT_GT(record.Revision(), revision);
  EXPECT_EQ(record.Cursor(), 1);
  EXPECT_EQ(Iccs(record), (std::vector<std::string>{"H2-E2", "H9-G7", "H0-G2"}));
  EXPECT_FALSE(record.GoToNode(engine));  // gone from the tree
  ExpectPointsOfReplay(record, "after the cut");
  record.RestoreBranch(*cut);
  EXPECT_EQ(record.CurrentNode(), engine);
  EXPECT_EQ(record.Tree().Node(record.NodeAt(1)).children.front(), engine);
  EXPECT_FALSE(record.CutBranchAt(GameTree::kRoot));

  MoveNotes notes;
  notes.after = "good";
  notes.nags = {1};
  revision = record.Revision();
  record.SetNotes(engine, notes);
  EXPECT_GT(record.Revision(), revision);
  EXPECT_EQ(record.Tree().Node(engine).notes, notes);
}

// The notation and the verdicts belong to every node: a variation's lines are written again,
// and a line's verdicts are its own nodes'.
TEST(GameTree, NotationAndVerdictsFollowTheNodes) {
  GameRecord record = Played({"h2e2", "h9g7"});
  ASSERT_TRUE(record.GoTo(1));
  PushPlayed(record, "b9c7");
  record.SetEvals({PositionEval{10, 0}, PositionEval{20, 0}, PositionEval{30, 0}});
  ASSERT_TRUE(record.GoToNode(record.Tree().Node(record.NodeAt(1)).children[1]));
  EXPECT_EQ(record.Evals(), (std::vector<std::optional<PositionEval>>{
                                PositionEval{10, 0}, PositionEval{20, 0}, std::nullopt}));
  record.SetNotation(RecordNotation::kBook);
  EXPECT_EQ(record.Lines(), (std::vector<std::string>{"001:炮二平五", "002:馬８進７"}));
  EXPECT_EQ(record.Current().recordLines[2], "002:馬８進７    ");
  EXPECT_EQ(record.Tree().Node(record.Tree().MainLine()[2]).rec.line, "002:馬２進３");
}

}  // namespace
}  // namespace sorveta
