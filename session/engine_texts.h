#pragma once

// What the player is told when an outside engine lets the game down. %1 is the engine's name,
// %2 what it said.
namespace sorveta::texts {

inline constexpr char kEngineCannotStart[] = "エンジン「%1」を起動できません。";
inline constexpr char kEngineNoUci[] = "エンジン「%1」は UCI で応答しませんでした。";
inline constexpr char kEngineNoXiangqi[] = "エンジン「%1」は象棋（シャンチー）に対応していません。";
inline constexpr char kEngineCrashed[] = "エンジン「%1」が異常終了しました。";
inline constexpr char kEngineSilent[] = "エンジン「%1」が時間内に応答しませんでした。";
inline constexpr char kEngineNonsense[] = "エンジン「%1」が理解できない応答をしました（%2）。";
inline constexpr char kEngineIllegalMove[] = "エンジン「%1」が指せない手 %2 を返しました。";

}  // namespace sorveta::texts
