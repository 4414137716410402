#include "platform/sound_service.h"

#include <QSoundEffect>
#include <QUrl>

#include "platform/data_files.h"

namespace sorveta {

EffectSoundService::EffectSoundService() = default;

EffectSoundService::~EffectSoundService() { qDeleteAll(effects_); }

void EffectSoundService::Play(const QString& fileName) {
  auto it = effects_.find(fileName);
  if (it == effects_.end()) {
    QSoundEffect* effect = nullptr;
    const QString path = DataFilePath(fileName);
    if (!path.isEmpty()) {
      effect = new QSoundEffect;
      effect->setSource(QUrl::fromLocalFile(path));
    }
    it = effects_.insert(fileName, effect);
  }
  // A new move interrupts the previous sound, as a fresh asynchronous play would.
  if (QSoundEffect* effect = *it) {
    effect->stop();
    effect->play();
  }
}

}  // namespace sorveta
