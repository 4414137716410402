#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "engine/random.h"
#include "platform/file_chooser.h"
#include "platform/help_service.h"
#include "platform/message_service.h"
#include "platform/sound_service.h"

namespace sorveta::testing {

struct ShownMessage {
  QString text;
  QString caption;
  MessageButtons buttons;
};

// Answers message boxes from a script (OK when the script is empty) and keeps what was shown.
class ScriptedMessages final : public MessageService {
 public:
  int MessageBox(const QString& text, const QString& caption, MessageButtons buttons) override {
    shown.push_back({text, caption, buttons});
    if (onShow) onShow();
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowMessage(const QString& text) override {
    MessageBox(text, QString(), MessageButtons::kOk);
  }
  std::deque<int> answers;
  std::vector<ShownMessage> shown;
  std::function<void()> onShow;  // runs while the box is "open"
};

class RecordingSound final : public SoundService {
 public:
  void Play(const QString& fileName) override { played.push_back(fileName); }
  std::vector<QString> played;
};

class CountingHelp final : public HelpService {
 public:
  void ShowContents() override { ++shown; }
  int shown = 0;
};

// Draws from a script, then `fallback` for ever; with no fallback, running dry is a test
// failure, not a silent zero.
class ScriptedRandom final : public RandomSource {
 public:
  int Next() override {
    if (onDraw) onDraw();
    if (draws.empty()) {
      if (fallback < 0) throw std::logic_error("scripted random draws ran out");
      return fallback;
    }
    const int draw = draws.front();
    draws.pop_front();
    return draw;
  }
  std::deque<int> draws;
  int fallback = 0;
  std::function<void()> onDraw;  // runs inside the computer's choice
};

// Chooses files from a script (cancelled when the script is empty) and keeps what was asked.
class ScriptedFiles final : public FileChooser {
 public:
  QString OpenFileName(const QString&, const QString& folder, const QString&) override {
    lastFolder = folder;
    ++opened;
    return Next();
  }
  // The type chosen is the filter's saveType-th (from 0), as the dialog lists them.
  QString SaveFileName(const QString&, const QString& suggested, const QString& filter,
                       QString* chosenFilter) override {
    lastSuggested = suggested;
    ++saved;
    if (chosenFilter) *chosenFilter = filter.split(QStringLiteral(";;")).value(saveType);
    return Next();
  }
  std::deque<QString> names;
  int opened = 0;
  int saved = 0;
  int saveType = 0;
  QString lastSuggested;
  QString lastFolder;

 private:
  QString Next() {
    if (names.empty()) return {};
    QString name = names.front();
    names.pop_front();
    return name;
  }
};

// A clock the test moves by hand, so that a timed game runs out when the test says.
class ManualTime final : public TimeSource {
 public:
  Millis Now() const override { return now; }
  Millis now = 0;
};

// Runs the event loop, timers included, for a while.
void RunEventsFor(int milliseconds);

// Runs the event loop until the condition holds; the bound only keeps a broken build from
// hanging.
template <typename Condition>
bool RunEventsUntil(Condition condition) {
  for (int i = 0; i < 6000 && !condition(); ++i) RunEventsFor(10);
  return condition();
}

// Delivers every event already posted, such as a result sent back by a thread that has been
// joined; waits for nothing.
void DeliverPostedEvents();

// QApplication::exec() with a guard: a quit that never comes ends the loop after the given time
// with kExecGuardFired, so the test fails at once instead of hanging until its timeout.
inline constexpr int kExecGuardFired = 99;
int ExecGuarded(int milliseconds = 30000);

// A whole file written, the test failing when it cannot be; a whole file read, empty when it
// cannot be.
void WriteFile(const QString& path, const QByteArray& content);
std::string ReadFile(const QString& path);

// A window wired to the fakes, shown on the offscreen screen with the start-up client area.
struct FormFixture {
  FormFixture();
  // On a data folder of its own choosing, as the next start of the program on another's.
  explicit FormFixture(const QString& folder);
  ~FormFixture();
  void SetClientSize(int width, int height);
  // Presses the centre of a point.
  void Press(int file, int rank);
  void Click(QAction* item);  // as the user's menu choice: the mark toggles, then the handler
  // A file of that name in the data folder.
  QString PathOf(const char* name) const;

  ScriptedMessages messages;
  RecordingSound sound;
  CountingHelp help;
  ScriptedRandom random;
  ScriptedFiles files;
  ManualTime time;  // what the clocks read
  QTemporaryDir dataFolder;  // the game in progress and the options, apart from the user's
  TForm1 form;
};

}  // namespace sorveta::testing
