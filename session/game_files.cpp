#include "session/game_files.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "record/pgn.h"
#include "session/texts.h"

namespace sorveta {

StatusTexts SessionStatusTexts() {
  return {texts::kRedToMove, texts::kBlackToMove, texts::kYourTurnNewGame,
          texts::kYourTurnAfterComputer, texts::kCheck};
}

bool WriteGameFile(const GameRecord& record, const QString& path, QString* error) {
  PgnTags tags;
  tags.date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString();
  if (record.Start().mode == GameMode::kComputer) {
    tags.red = texts::kPlayerName;
    tags.black = texts::kComputerName;
  }
  const std::string text = WritePgn(record, tags);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

GameFileRead ReadGameFile(const QString& path) {
  GameFileRead read;
  const QFileInfo info(path);
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    read.error = QString::fromUtf8(texts::kCannotOpenFile);
    return read;
  }
  // The size is checked before anything is read; a file that grows meanwhile is cut one byte
  // past the limit, which the reader refuses as too large.
  if (info.size() > static_cast<qint64>(kMaxPgnBytes)) {
    read.error = QString::fromStdString(PgnErrorText({PgnErrorKind::kTooLarge, 0, {}}));
    return read;
  }
  const QByteArray data = file.read(static_cast<qint64>(kMaxPgnBytes) + 1);
  if (file.error() != QFileDevice::NoError) {
    read.error = QString::fromUtf8(texts::kCannotOpenFile);
    return read;
  }
  PgnReadResult result =
      ReadPgn(std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
              SessionStatusTexts());
  if (result.error) {
    read.error = QString::fromStdString(PgnErrorText(*result.error));
    return read;
  }
  const GameRecord& game = *result.record;
  bool playable = false;
  for (int k = 0; k <= game.Size() && !playable; ++k)
    playable = game.IsPlayerPoint(k) || (k == game.Size() && !game.EndsAt(k));
  if (!playable) {
    read.error = QString::fromUtf8(texts::kNothingToPlay);
    return read;
  }
  read.record = std::move(result.record);
  return read;
}

}  // namespace sorveta
