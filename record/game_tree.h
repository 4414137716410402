#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "record/game_analysis.h"
#include "rules/game_clock.h"
#include "rules/game_end.h"
#include "rules/move.h"

namespace sorveta {

struct RecordedMove {
  Move move;
  int moving = 0;    // piece code on the origin
  int captured = 0;  // piece code taken on the target, 0 for none
  std::string line;  // the record line without its trailer, e.g. "001:炮二平五"
  int number = 0;    // the half-moves before it that its line counts, which places its row
  bool byComputer = false;
  GameEnd end;  // how the game stands after it
};

// What a player or a file says of a move beyond the move itself.
struct MoveNotes {
  std::string before;              // said before the move, where a line begins with it
  std::string after;               // said after it; at the root, of the game before its first move
  std::vector<std::uint8_t> nags;  // annotation glyphs as PGN numbers them ($1 = !, $2 = ?, ...)
  std::optional<PositionEval> eval;  // an engine's verdict on the position after it
  // The mover's clock after it: its main time left, the increment added (PGN's [%clk]), and the
  // time the move took ([%emt]), from which the byoyomi periods it used follow.
  std::optional<Millis> clock = std::nullopt;
  std::optional<Millis> spent = std::nullopt;
  bool operator==(const MoveNotes&) const = default;
};

// The six move symbols and the glyph numbers PGN gives them: ! ? !! ?? !? ?!.
inline constexpr std::pair<std::uint8_t, const char*> kMoveSymbols[] = {
    {1, "!"}, {2, "?"}, {3, "!!"}, {4, "??"}, {5, "!?"}, {6, "?!"}};
// The symbol of a glyph number 1..6; nullptr for any other.
const char* MoveSymbol(std::uint8_t nag);

struct TreeNode {
  RecordedMove rec;  // nothing at the root, which stands for the start position
  MoveNotes notes;
  int parent = -1;
  std::vector<int> children;  // the first continues the main line, the others are variations
  int next = -1;  // the child the line last went along, which redo follows; -1: the first
};

// A branch cut from the tree, to be put back where it was.
struct CutBranch {
  int node = -1;
  int parent = -1;
  int index = 0;  // its place among the parent's children
};

// Every move of a game and its variations: node 0 is the start position, each other node a
// half-move from its parent's position. Nodes are never reused: a cut branch keeps its ids, so
// putting it back restores it exactly.
class GameTree {
 public:
  GameTree() : nodes_(1) {}

  static constexpr int kRoot = 0;
  const TreeNode& Node(int id) const { return nodes_[id]; }
  MoveNotes& Notes(int id) { return nodes_[id].notes; }
  RecordedMove& Rec(int id) { return nodes_[id].rec; }
  // Nodes ever made, the cut ones included.
  int Capacity() const { return static_cast<int>(nodes_.size()); }
  // Room for `count` nodes, made at once: a tree read from a file knows its size.
  void Reserve(int count) { nodes_.reserve(count); }

  // A new last child of `parent` holding `rec`.
  int Add(int parent, RecordedMove rec);
  // Moves as a line from `parent`, each a new last child holding only its move; the last node
  // (`parent` when there are none). A reader's tree, for GameRecord::FromTree.
  int AddMoves(int parent, const std::vector<Move>& moves);
  // The child of `parent` making `move`, or -1.
  int ChildWith(int parent, const Move& move) const;
  // The place of `id` among its parent's children (0: it continues its parent's line).
  int IndexInParent(int id) const;
  // Makes the child the first of its parent's: its line becomes the parent's main one.
  void MakeFirst(int id);
  // Makes every node on the path to `id` the first child of its parent.
  void MakeMainLine(int id);
  // Remembers that the line went through `id` at its parent, for redo.
  void Visit(int id);
  bool OnMainLine(int id) const;
  // The half-moves from the start to `id`.
  int Depth(int id) const;
  // The nodes from the root to `id`, both included.
  std::vector<int> PathTo(int id) const;
  // The nodes from `id` on, each the child last gone along (or each the first child), to the
  // end of that line.
  std::vector<int> LineFrom(int id, bool firstChildren = false) const;
  // The main line's nodes, the root first.
  std::vector<int> MainLine() const { return LineFrom(kRoot, true); }
  // The first move of the variation holding `id`: the nearest node from `id` up that is not its
  // parent's first child; -1 on the main line.
  int VariationOf(int id) const;
  // Takes the branch from `id` (not the root) out of the tree; Restore puts it back.
  CutBranch Cut(int id);
  void Restore(const CutBranch& cut);
  // Moves in the tree off the main line, and on it.
  int VariationMoves() const;
  int MainLineMoves() const;

 private:
  std::vector<TreeNode> nodes_;
};

}  // namespace sorveta
