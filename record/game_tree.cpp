/*
 * Keeps a game's moves and variations as nodes in one vector, linked by indices: each node knows
 * its parent and an ordered list of children. The first child continues the main line, so
 * promoting, cutting and restoring a branch only edit child lists and leave ids as they were.
 * Visit leaves a mark in the parent that LineFrom later follows, while walks towards the start
 * stop at kRoot.
 */
#include "record/game_tree.h"

#include <algorithm>

namespace sorveta {

const char* MoveSymbol(std::uint8_t nag) {
  for (const auto& [number, symbol] : kMoveSymbols)
    if (number == nag) return symbol;
  return nullptr;
}

// The id is taken before the append, as the new node's index. The reference into nodes_ holds only
// until the vector next grows.
int GameTree::Add(int parent, RecordedMove rec) {
  const int id = Capacity();
  TreeNode& node = nodes_.emplace_back();
  node.rec = std::move(rec);
  node.parent = parent;
  nodes_[parent].children.push_back(id);
  return id;
}

// Each move hangs under the one before it, with no look for a child that already makes it. Returns
// the last node added, or `parent` itself for no moves.
int GameTree::AddMoves(int parent, const std::vector<Move>& moves) {
  for (const Move& m : moves) {
    RecordedMove rec;
    rec.move = m;
    parent = Add(parent, std::move(rec));
  }
  return parent;
}

int GameTree::ChildWith(int parent, const Move& move) const {
  for (int child : nodes_[parent].children)
    if (nodes_[child].rec.move == move) return child;
  return -1;
}

int GameTree::IndexInParent(int id) const {
  const std::vector<int>& siblings = nodes_[nodes_[id].parent].children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
}

void GameTree::MakeFirst(int id) {
  std::vector<int>& siblings = nodes_[nodes_[id].parent].children;
  const auto at = std::find(siblings.begin(), siblings.end(), id);
  // Rotating keeps the other siblings in order: {a, b, c} with c moved gives {c, a, b}.
  std::rotate(siblings.begin(), at, at + 1);
}

void GameTree::MakeMainLine(int id) {
  for (; id != kRoot; id = nodes_[id].parent) MakeFirst(id);
}

void GameTree::Visit(int id) { nodes_[nodes_[id].parent].next = id; }

bool GameTree::OnMainLine(int id) const { return VariationOf(id) < 0; }

int GameTree::Depth(int id) const {
  int depth = 0;
  for (; id != kRoot; id = nodes_[id].parent) ++depth;
  return depth;
}

std::vector<int> GameTree::PathTo(int id) const {
  std::vector<int> path;
  for (; id != kRoot; id = nodes_[id].parent) path.push_back(id);
  path.push_back(kRoot);
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<int> GameTree::LineFrom(int id, bool firstChildren) const {
  std::vector<int> line{id};
  while (!nodes_[id].children.empty()) {
    const TreeNode& node = nodes_[id];
    // A child gone along last may have been cut since; the line then goes on by the first.
    const bool kept =
        !firstChildren && node.next >= 0 &&
        std::find(node.children.begin(), node.children.end(), node.next) != node.children.end();
    id = kept ? node.next : node.children.front();
    line.push_back(id);
  }
  return line;
}

// Climbing from `id`, gives the nearest node that is not a first child, so the innermost
// variation's start; -1 on the main line.
int GameTree::VariationOf(int id) const {
  for (; id != kRoot; id = nodes_[id].parent)
    if (nodes_[nodes_[id].parent].children.front() != id) return id;
  return -1;
}

CutBranch GameTree::Cut(int id) {
  // The index must be read before the erase. The node keeps its slot, parent and subtree, which
  // lets Restore link it again by id.
  CutBranch cut{id, nodes_[id].parent, IndexInParent(id)};
  std::vector<int>& siblings = nodes_[cut.parent].children;
  siblings.erase(siblings.begin() + cut.index);
  return cut;
}

void GameTree::Restore(const CutBranch& cut) {
  std::vector<int>& siblings = nodes_[cut.parent].children;
  // Siblings may have gone since the cut, so the index is capped: index 2 with one sibling left
  // inserts at 1.
  siblings.insert(siblings.begin() + std::min<int>(cut.index, static_cast<int>(siblings.size())),
                  cut.node);
}

int GameTree::MainLineMoves() const {
  int moves = 0;
  for (int id = kRoot; !nodes_[id].children.empty(); id = nodes_[id].children.front()) ++moves;
  return moves;
}

int GameTree::VariationMoves() const {
  // Every node reachable from the root, less the main line's; an explicit stack, since a line
  // may run to thousands of moves.
  int reachable = 0;
  std::vector<int> stack{kRoot};
  while (!stack.empty()) {
    const int id = stack.back();
    stack.pop_back();
    reachable += id == kRoot ? 0 : 1;
    for (int child : nodes_[id].children) stack.push_back(child);
  }
  // Cut branches are unreachable from the root, so they don't count.
  return reachable - MainLineMoves();
}

}  // namespace sorveta
