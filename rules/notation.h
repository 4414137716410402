#pragma once

#include <array>
#include <string>

#include "rules/game_state.h"

namespace sorveta {

// [1..9] full-width digits (black's files), [11..19] kanji numerals (red's files).
inline constexpr std::array<const char*, 20> kNumerals = {
    "",   "１", "２", "３", "４", "５", "６", "７", "８", "９",
    "",   "一", "二", "三", "四", "五", "六", "七", "八", "九"};
// [1..10] kanji for the ranks counted from the top.
inline constexpr std::array<const char*, 11> kRankNumerals = {
    "", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
// By piece code; [8..10] are the direction words 進, 退 and 平.
inline constexpr std::array<const char*, 20> kPieceNames = {
    "",   "帥", "士", "相", "馬", "車", "炮", "兵", "進", "退",
    "平", "将", "士", "象", "馬", "車", "炮", "卒", "",   ""};

// The ten rows of the record beside the board: [1..10] top to bottom; [0] unused.
using RecordRows = std::array<std::string, 11>;

// "ddd:" from the number of half-moves made before this one: at least three digits.
std::string MoveNumber(int plyCount);

// A record line without its trailer: number, piece, origin file, direction and the target file
// or the distance, for the move made after movesBefore half-moves. The moving piece must still
// stand on its origin.
std::string MoveText(const GameState& state, int movesBefore, int fromFile, int fromRank,
                     int toFile, int toRank);
// The same for the move after plyCount half-moves.
std::string MoveText(const GameState& state, int fromFile, int fromRank, int toFile, int toRank);

// Stores a line with its four-blank trailer as the line of the move made after movesBefore
// half-moves, scrolling the ten lines once they are full. Returns the number of lines now shown
// (1..10).
int StoreRecordLine(RecordRows& rows, int movesBefore, const std::string& text);

}  // namespace sorveta
