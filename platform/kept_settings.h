#pragma once

#include <QSettings>
#include <functional>

namespace sorveta {

// The player's settings, which say once when they cannot be kept on disk (a full disk, a
// folder that cannot be written, a directory where the file should be); the program goes on
// with them in memory.
class KeptSettings final : public QSettings {
 public:
  using QSettings::QSettings;
  // Called with the file's path the first time a change cannot be written.
  std::function<void(const QString& file)> onCannotKeep;

 protected:
  bool event(QEvent* event) override;

 private:
  bool told_ = false;
};

}  // namespace sorveta
