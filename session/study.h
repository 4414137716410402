#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "session/engine_client.h"

namespace sorveta {

class GameSession;

// The words of an engine's report on a position: the verdict from red's side ("+0.35", or who
// mates in how many moves), the depth, and the line it expects, each move written as the
// record writes it ("炮八平五 馬２進３ …").
std::string AnalysisLineText(const EnginePosition& position, const EngineReport& report,
                             bool bookNotation);
// A half-move as the record writes it, without its number: "炮八平五".
std::string MoveWords(const Grid& board, const Move& move, bool bookNotation);

// Hints and the analysis line for the position the game shows, from the engine the player chose
// or the built-in 上級 search. Neither ever changes the game.
class Study final : public QObject {
 public:
  explicit Study(const GameSession& session);
  ~Study() override;

  // The outside engine asked from now on; nullopt: 上級.
  void SetEngine(const std::optional<EngineConfig>& config);
  std::string EngineName() const;

  // ヒント: the best move for the side to move, given to onHint with its words; the analysis
  // line, when shown, carries on after it.
  void Hint();
  bool HintPending() const { return hintPending_; }
  // 検討モード: the line follows the position shown, updated as the engine thinks.
  void SetAnalysing(bool on);
  bool Analysing() const { return analysing_; }
  // The position shown may have changed: a hint of another position goes, the line starts
  // again.
  void Follow();
  // The analysis line's last report and the position it is of; nothing before the first.
  struct Line {
    EnginePosition position;
    EngineReport report;
  };
  const std::optional<Line>& LastLine() const { return lastLine_; }
  void Stop();

  std::function<void(const Move* move, const std::string& words)> onHint;  // null: gone
  std::function<void(const std::string& line)> onLine;
  // The engine failed; the message names it, and 上級 has taken its place.
  std::function<void(const std::string& message)> onFailed;

 private:
  void Ask();
  void Failed(const std::string& message);
  Engine& engine();

  const GameSession& session_;
  std::optional<EngineConfig> config_;
  std::unique_ptr<Engine> engine_;
  bool analysing_ = false;
  bool hintPending_ = false;
  int asks_ = 0;
  std::optional<EnginePosition> asked_;   // the position the engine thinks about now
  std::optional<EnginePosition> hinted_;  // the position a hint shown is for
  std::optional<Line> lastLine_;
};

}  // namespace sorveta
