#include "rules/position_setup.h"

#include "rules/legality.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

// The points as red sees them; black's are the same with the rank turned over (11 - r).
struct Point {
  int file;
  int rank;
};
constexpr Point kAdvisorPoints[] = {{4, 10}, {6, 10}, {5, 9}, {4, 8}, {6, 8}};
constexpr Point kElephantPoints[] = {{3, 10}, {7, 10}, {1, 8}, {5, 8}, {9, 8}, {3, 6}, {7, 6}};

bool OnOneOf(const Point* points, int count, int code, int file, int rank) {
  const int r = RedViewRank(IsRed(code), rank);
  for (int i = 0; i < count; ++i)
    if (points[i].file == file && points[i].rank == r) return true;
  return false;
}

// A soldier behind its start rank, or on its own side of the river off the start files.
bool SoldierMisplaced(int code, int file, int rank) {
  const int r = RedViewRank(IsRed(code), rank);
  return r > 7 || (r >= 6 && file % 2 == 0);
}

std::optional<SetupFault> PlacementFault(int code, int file, int rank) {
  switch (TypeOf(code)) {
    case kGeneral:
      if (!InPalace(IsRed(code), file, rank)) return SetupFault::kGeneralOutsidePalace;
      break;
    case kAdvisor:
      if (!OnOneOf(kAdvisorPoints, 5, code, file, rank)) return SetupFault::kAdvisorOffPoint;
      break;
    case kElephant:
      if (!OnOneOf(kElephantPoints, 7, code, file, rank)) return SetupFault::kElephantOffPoint;
      break;
    case kSoldier:
      if (SoldierMisplaced(code, file, rank)) return SetupFault::kSoldierBehindStart;
      break;
    default:
      break;
  }
  return std::nullopt;
}

// Whether any piece of the side to move may step onto the point by the movement rules.
bool Attacked(const Grid& board, int file, int rank, bool blackToMove) {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      const int code = board[f][r];
      if (code == kEmpty || IsBlack(code) != blackToMove) continue;
      const int legal = blackToMove ? IsLegalBlack(board, f, r, file, rank, TypeOf(code))
                                    : IsLegalRed(board, f, r, file, rank, TypeOf(code));
      if (legal) return true;
    }
  return false;
}

}  // namespace

std::optional<SetupProblem> CheckSetup(const Grid& board, bool blackToMove) {
  // Where each side's general stands, and the second one found, in reading order.
  Point general[2] = {};
  Point extra[2] = {};
  for (int r = 1; r <= kRanks; ++r)
    for (int f = 1; f <= kFiles; ++f) {
      const int code = board[f][r];
      if (TypeOf(code) != kGeneral) continue;
      const int side = IsBlack(code) ? 1 : 0;
      if (general[side].file == 0) general[side] = {f, r};
      else if (extra[side].file == 0) extra[side] = {f, r};
    }
  for (int side = 0; side < 2; ++side)
    if (general[side].file == 0)
      return SetupProblem{SetupFault::kNoGeneral, 0, 0, side == 0 ? kRedGeneral : kBlackGeneral};
  for (int side = 0; side < 2; ++side)
    if (extra[side].file != 0)
      return SetupProblem{SetupFault::kExtraGeneral, extra[side].file, extra[side].rank,
                          side == 0 ? kRedGeneral : kBlackGeneral};

  for (int r = 1; r <= kRanks; ++r)
    for (int f = 1; f <= kFiles; ++f) {
      const int code = board[f][r];
      if (code == kEmpty) continue;
      if (const std::optional<SetupFault> fault = PlacementFault(code, f, r))
        return SetupProblem{*fault, f, r, code};
    }

  int count[2][8] = {};
  for (int r = 1; r <= kRanks; ++r)
    for (int f = 1; f <= kFiles; ++f) {
      const int code = board[f][r];
      if (code == kEmpty) continue;
      const int type = TypeOf(code);
      if (++count[IsBlack(code) ? 1 : 0][type] > kMostOfType[type])
        return SetupProblem{SetupFault::kTooMany, f, r, code};
    }

  // The general that could be taken is the one of the side not to move.
  const int exposed = blackToMove ? 0 : 1;
  const SetupProblem exposedGeneral{SetupFault::kGeneralsFacing, general[exposed].file,
                                    general[exposed].rank,
                                    exposed == 0 ? kRedGeneral : kBlackGeneral};
  if (CheckGenerals(board) == kGeneralsFacing) return exposedGeneral;
  if (Attacked(board, exposedGeneral.file, exposedGeneral.rank, blackToMove)) {
    SetupProblem problem = exposedGeneral;
    problem.fault = SetupFault::kSideNotToMoveInCheck;
    return problem;
  }
  return std::nullopt;
}

std::optional<SetupProblem> CheckRecordStart(const Grid& board, bool blackToMove) {
  std::optional<SetupProblem> problem = CheckSetup(board, blackToMove);
  if (problem && problem->fault == SetupFault::kSideNotToMoveInCheck) return std::nullopt;
  return problem;
}

}  // namespace sorveta
