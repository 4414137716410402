#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "record/game_record.h"
#include "record/iccs.h"
#include "rules/pieces.h"

// XQF files made for the reader's tests, written from the format as it is publicly described:
// the plain versions and the scrambled ones, any start position, a tree of moves with comments.
namespace sorveta::testing {

// One move of a tree and what may follow it: replies[0] continues the line, the others are its
// alternatives.
struct XqfNode {
  Move move;
  std::string comment;  // the bytes as stored
  std::vector<XqfNode> replies;
};

struct XqfGame {
  int version = 18;
  // The header's keys as stored: their sum, the squares', the origins' and the targets'. A
  // scrambled file needs the four to sum to 0 modulo 256.
  std::array<std::uint8_t, 4> keys = {0xAB, 0x37, 0x5A, 0xC4};
  std::uint8_t keyMask = 0xB7;
  std::array<std::uint8_t, 4> keyOr = {0x11, 0x00, 0x40, 0x02};
  Grid board{};
  int whoPlays = 0;  // 0 red, 1 black
  int result = 0;    // 0 unknown, 1 red wins, 2 black wins, 3 draw
  // The header's texts, as bytes (GB18030 in real files).
  std::string title, event, date, site, red, black, annotator;
  std::string rootComment;
  std::vector<XqfNode> moves;  // the first move and its alternatives
};

std::string WriteXqf(const XqfGame& game);
// The game's header with the moves of a tree in place of its own: every line of the tree, in
// its order, each node's `notes.after` as its comment in GB18030 (the root's as the game's).
std::string WriteXqf(const XqfGame& header, const GameTree& tree);

// A line of moves as a tree without alternatives.
std::vector<XqfNode> Line(const std::vector<Move>& moves);

// A random line of up to n legal moves that take no general, from a position.
std::vector<Move> RandomLine(Grid board, bool red, int n, std::mt19937& rng);

// A game's moves as the main line with, every few moves, an alternative that has its own
// replies, a comment and an alternative of its own, so that the records of each sit between the
// main line's in the file. Comments are in GB18030.
std::vector<XqfNode> TreeWithVariations(const GameRecord& record, std::mt19937& rng);

// An opening tree of `nodes` legal moves from a position, red to move: lines of up to `depth`
// half-moves, each after the first branching from a random point of one before it, most often
// near the start, as opening books branch. Moves take no general; no two children of a node
// make the same move.
GameTree RandomOpeningTree(const Grid& start, int nodes, int depth, std::mt19937& rng);

}  // namespace sorveta::testing
