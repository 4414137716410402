#include "app/texts.h"
#include "app/tform1.h"
#include "assets/pictures.h"
#include "platform/guarded_application.h"
#include "platform/help_service.h"
#include "platform/instance_lock.h"
#include "platform/message_service.h"
#include "platform/sound_service.h"
#include "platform/translations.h"
#include "platform/window_watch.h"

using namespace sorveta;

int main(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("sorveta"));  // settings in ~/.config/sorveta/
  QApplication::setApplicationName(QStringLiteral("sorveta"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(kCaption));
  QApplication::setDesktopFileName(QStringLiteral("sorveta"));
  QApplication::setWindowIcon(ProgramIcon());
  InstallQtTranslations(app);

  QtMessageService messages;
  InstanceLock lock(QStringLiteral("sorveta-AppMutex"));
  if (!lock.TryAcquire()) {
    messages.ShowMessage(QString::fromUtf8(texts::kAlreadyRunning));
    return 0;
  }

  EffectSoundService sound;
  HelpWindow help(QString::fromUtf8(texts::kHelpFile), QStringLiteral("ヘルプ"));
  TForm1 Form1(Services{messages, sound, help});
  messages.SetParent(&Form1);
  help.SetOwner(&Form1);
  // A window destroyed by another program ends the game as closing it would.
  WindowGoneWatch watch(Form1, [] { QCoreApplication::exit(0); });
  Form1.show();
  app.exec();
  return 0;
}
