#pragma once

#include <deque>
#include <map>
#include <string>

namespace sorveta::testing {

struct MonkeyOptions {
  unsigned seed = 1;
  long events = 1000;
  // Events, per thousand, that let the real timers run for a while (mostly up to 150 ms, now and
  // then up to 1.1 s). With 0 a run depends on its seed alone.
  int realTimePerMille = 10;
  bool pictures = true;  // compare every point's picture after every event
};

struct MonkeyResult {
  long events = 0;                   // events run, a failing one included
  std::string failure;               // the first broken rule; empty when all held after every event
  std::deque<std::string> trail;     // the last events before the end, oldest first
  std::map<std::string, long> seen;  // how often each kind of event and outcome occurred
  int highestPly = 0;
};

// Drives a window on the offscreen platform with random user events drawn from the seed and
// checks the window's rules after every event, the board and the turn against the record among
// them. The events: presses on and off the board, the timers' ticks, every command of every
// drop-down of the menu bar and of the bar itself (walked from the bar, so a new command is in
// by construction; a drop-down opens through its aboutToShow, a disabled item is chosen too),
// the board's keys and every shortcut the window defines (through Qt's shortcut map), the
// record list's lines, file dialogs answered from a seeded set of good and bad files, message
// boxes, resizes and window states, 終了 and a new start with the game as the previous one. A
// stronger level thinks on its thread; the monkey waits for its choice at points of its own.
MonkeyResult RunMonkey(const MonkeyOptions& options);

// The trail and the failure as one text, for a test's message or a report.
std::string Describe(const MonkeyResult& result);

}  // namespace sorveta::testing
