#include <QFileInfo>
#include <QTimer>

#include "app/texts.h"
#include "app/tform1.h"
#include "assets/pictures.h"
#include "engine/random.h"
#include "platform/file_chooser.h"
#include "platform/guarded_application.h"
#include "platform/help_service.h"
#include "platform/instance_channel.h"
#include "platform/instance_lock.h"
#include "platform/message_service.h"
#include "platform/sound_service.h"
#include "platform/translations.h"
#include "platform/window_watch.h"
#include "session/texts.h"

using namespace sorveta;

namespace {

// SORVETA_SEED fixes the computer's draws, so that a game seen once can be played again;
// without it the window seeds its own generator from the clock.
RandomSource* ReplaySeed(ClockRandom& replay) {
  if (!qEnvironmentVariableIsSet("SORVETA_SEED")) return nullptr;
  bool ok = false;
  const uint seed = qEnvironmentVariable("SORVETA_SEED").trimmed().toUInt(&ok);
  if (!ok) {
    qWarning("SORVETA_SEED is not a number from 0 to 4294967295; the clock seeds the computer");
    return nullptr;
  }
  replay.Seed(seed);
  return &replay;
}

}  // namespace

int main(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("sorveta"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(texts::kCaption));
  QApplication::setDesktopFileName(QStringLiteral("sorveta"));
  QApplication::setWindowIcon(ProgramIcon());
  InstallQtTranslations(app);

  QtMessageService messages;
  InstanceLock lock(QStringLiteral("sorveta-AppMutex"));
  InstanceChannel channel(lock.path());
  const QStringList arguments = QCoreApplication::arguments();
  // A game named on the command line; relative to where this start was made.
  const QString file =
      arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();
  if (!lock.TryAcquire()) {
    // A file goes to the copy that runs, which opens it as a file manager's double-click means;
    // without one, or when that copy cannot take it, the second start is refused.
    if (!file.isEmpty() && channel.Send(file)) return 0;
    messages.ShowMessage(QString::fromUtf8(texts::kAlreadyRunning));
    return 0;
  }

  EffectSoundService sound;
  HelpWindow help(QString::fromUtf8(texts::kHelpFile), QString::fromUtf8(texts::kHelpTitle));
  QtFileChooser files;
  ClockRandom replay;
  TForm1 Form1(Services{messages, sound, help, ReplaySeed(replay), &files, QString(),
                       FindInstalledEngines});
  messages.SetParent(&Form1);
  files.SetParent(&Form1);
  help.SetOwner(&Form1);
  // A window destroyed by another program ends the game as closing it would.
  WindowGoneWatch watch(Form1, [] { QCoreApplication::exit(0); });
  Form1.show();
  channel.onFile = [&Form1](const QString& path) { Form1.OpenHandedFile(path); };
  channel.Listen();
  // A game named on the command line opens once the window is up; a bad one leaves the new game.
  if (!file.isEmpty()) QTimer::singleShot(0, &Form1, [&Form1, file] { Form1.OpenGameFile(file); });
  app.exec();
  return 0;
}
