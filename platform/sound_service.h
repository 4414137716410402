#pragma once

#include <QHash>
#include <QString>

class QSoundEffect;

namespace sorveta {

// Plays a WAV file by its bare name without waiting for it. Silent when the file or an audio
// device is missing.
class SoundService {
 public:
  virtual ~SoundService() = default;
  virtual void Play(const QString& fileName) = 0;
};

class EffectSoundService final : public SoundService {
 public:
  EffectSoundService();
  ~EffectSoundService() override;
  void Play(const QString& fileName) override;

 private:
  QHash<QString, QSoundEffect*> effects_;  // loaded once per file; null for a missing file
};

}  // namespace sorveta
