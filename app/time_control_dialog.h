#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "rules/game_clock.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace sorveta {

// What 持ち時間 chooses: the next game's control (none: the game as it has always been), what an
// engine keeps back from its time, and whether minimising the window pauses the game.
struct ClockChoice {
  std::optional<TimeControl> control;
  Millis overhead = 100;
  bool pauseWhenMinimised = false;
  bool operator==(const ClockChoice&) const = default;
};

// The kinds the dialog offers, in its order.
enum class ClockKind { kNone, kSuddenDeath, kFischer, kByoyomi };

// The presets the dialog lists after its first entry, in the order of texts::kTimeControlPresets.
const std::array<SideControl, 9>& TimeControlPresets();

// 持ち時間: one side's fields, or each side's for a handicap by time, the presets, the engines'
// Move Overhead and the pause on minimising. Window-modal; OK hands the choice on.
class TimeControlDialog final : public QDialog {
 public:
  // One side's fields: the kind, the main time, then what the kind adds; the move cap for all.
  struct SideFields {
    QGroupBox* box = nullptr;
    QComboBox* kind = nullptr;  // black's has no なし: none is the whole game's choice
    QSpinBox* minutes = nullptr;
    QSpinBox* seconds = nullptr;
    QSpinBox* increment = nullptr;
    QSpinBox* byoyomi = nullptr;
    QSpinBox* periods = nullptr;
    QSpinBox* moveCap = nullptr;  // 0: none
  };

  explicit TimeControlDialog(QWidget* owner);

  void Open(const ClockChoice& choice);
  void SetChoice(const ClockChoice& choice);
  // What the fields say now; the control is nothing while red's kind is なし.
  ClockChoice Choice() const;
  // Whether OK would take the fields: a main time for the kinds that have only it.
  bool Acceptable() const;
  // Fills the fields with a preset, the same for both, as choosing it in the list does.
  void ChoosePreset(int index);

  QComboBox* presets() const { return presets_; }
  QCheckBox* sameForBoth() const { return same_; }
  const SideFields& side(int side) const { return sides_[side]; }
  QSpinBox* overhead() const { return overhead_; }
  QCheckBox* pauseWhenMinimised() const { return pauseWhenMinimised_; }
  QPushButton* okButton() const { return ok_; }

  std::function<void(const ClockChoice&)> onChosen;

 private:
  SideFields MakeSide(int side);
  void SetSide(int side, const SideControl& control);
  SideControl SideOf(int side) const;
  ClockKind KindOf(int side) const;
  void SetKind(int side, ClockKind kind);
  // Each field open as its kind needs it, the black side shown only when the sides differ.
  void Follow();

  QComboBox* presets_ = nullptr;
  QCheckBox* same_ = nullptr;
  std::array<SideFields, 2> sides_;
  QSpinBox* overhead_ = nullptr;
  QCheckBox* pauseWhenMinimised_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace sorveta
