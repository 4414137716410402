/*
 * Turns game records into PGN files and files back into records, and words for the player what
 * goes wrong on the way. Writing gathers tags from the record's start and the caller's info,
 * renders the whole text and hands it to the file writer. Reading goes from a size-limited load of
 * bytes through the PGN or collection reader to a check that the game can be played on. A load
 * that fails with an empty error string means the file was too large, so the string must come in
 * empty and be tested before the result is used.
 */
#include "session/game_files.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "record/pgn.h"
#include "session/setup_texts.h"
#include "session/texts.h"

namespace sorveta {

// Filled by position: the order here must match the order of the fields in StatusTexts.
StatusTexts SessionStatusTexts() {
  return {texts::kRedToMove, texts::kBlackToMove, texts::kYourTurnNewGame,
          texts::kYourTurnAfterComputer, texts::kCheck};
}

namespace {

// The pattern with {n} and {token} filled in.
std::string Filled(std::string_view pattern, const PgnError& error) {
  std::string text(pattern);
  auto fill = [&text](std::string_view name, const std::string& value) {
    // Only the first occurrence is replaced, and a pattern without the placeholder stays as it is,
    // so one set of fills serves patterns that use different placeholders.
    if (const std::size_t at = text.find(name); at != std::string::npos)
      text.replace(at, name.size(), value);
  };
  fill("{n}", std::to_string(error.halfMove));
  fill("{token}", error.token);
  // Number, side mark and token are joined: line number 12 with token X gives "12.X", or "12…X"
  // when lineBlack is set.
  fill("{line}",
       std::to_string(error.lineNumber) + (error.lineBlack ? "…" : ".") + error.lineToken);
  return text;
}

// The variations told one by one; the rest are counted.
constexpr std::size_t kDroppedShown = 5;

}  // namespace

// With 7 dropped, five get a line each, a sixth line counts the other 2, and the closing sentence
// for several follows on its own line.
std::string DroppedVariationsText(const std::vector<PgnError>& dropped) {
  std::string text;
  for (std::size_t i = 0; i < dropped.size() && i < kDroppedShown; ++i) {
    const PgnError& error = dropped[i];
    const char* pattern = error.kind == PgnErrorKind::kBadToken       ? texts::kDroppedBadToken
                          : error.kind == PgnErrorKind::kMoveAfterEnd ? texts::kDroppedAfterEnd
                                                                      : texts::kDroppedIllegal;
    if (i > 0) text += "\n";
    text += Filled(pattern, error);
  }
  if (dropped.size() > kDroppedShown) {
    std::string more = texts::kDroppedMore;
    // The 3 is the length of "{n}". The text must contain it: find would otherwise give npos, and
    // replace throws on that.
    more.replace(more.find("{n}"), 3, std::to_string(dropped.size() - kDroppedShown));
    text += "\n" + more;
  }
  // For a single variation the closing text is joined straight on, so any separator has to be part
  // of the text itself.
  if (dropped.size() == 1) text += texts::kDroppedOpensWithout;
  if (dropped.size() > 1) {
    text += '\n';
    text += texts::kDroppedOpensWithoutAll;
  }
  return text;
}

std::string PgnErrorText(const PgnError& error) {
  switch (error.kind) {
    case PgnErrorKind::kTooLarge:
      return texts::kPgnTooLarge;
    case PgnErrorKind::kNotUtf8:
      return texts::kPgnNotUtf8;
    case PgnErrorKind::kNotPgn:
      return texts::kPgnNotPgn;
    case PgnErrorKind::kNotXiangqi:
      return texts::kPgnNotXiangqi;
    case PgnErrorKind::kBadTag:
      return Filled(texts::kPgnBadTag, error);
    case PgnErrorKind::kBadFen:
      return texts::kPgnBadFen;
    case PgnErrorKind::kBadStart:
      // The setup problem is optional and must be tested before it is dereferenced; without it the
      // message for a bad FEN is given.
      if (!error.setup) return texts::kPgnBadFen;
      return texts::kPgnBadStart + SetupProblemText(*error.setup);
    case PgnErrorKind::kBadToken:
      return Filled(texts::kPgnBadToken, error);
    case PgnErrorKind::kIllegalMove:
      return Filled(texts::kPgnIllegalMove, error);
    case PgnErrorKind::kMoveAfterEnd:
      return Filled(texts::kPgnMoveAfterEnd, error);
    case PgnErrorKind::kTooLong:
      return texts::kPgnTooLong;
    case PgnErrorKind::kTooManyMoves:
      return texts::kPgnTooManyMoves;
    case PgnErrorKind::kTooDeep:
      return texts::kPgnTooDeep;
    case PgnErrorKind::kTruncated:
      return texts::kPgnTruncated;
    case PgnErrorKind::kDamaged:
      return texts::kPgnDamaged;
    case PgnErrorKind::kEncoding:
      return texts::kPgnEncoding;
  }
  // Reached only by a value outside the cases above. With no default in the switch, a compiler can
  // warn when a new kind has no message.
  return texts::kPgnNotPgn;
}

namespace {

// The names and the date are for a game started here: WritePgn keeps a file's own tags.
PgnTags FileTags(const GameRecord& record, const GameFileInfo& info) {
  PgnTags tags;
  // One moment serves both the Date and the Time tag, so the two cannot fall on different sides of
  // midnight.
  const QDateTime when = info.when.isValid() ? info.when : QDateTime::currentDateTime();
  // The list of kept games parses Date and Time with this same layout; a change here must be made
  // there too, or it falls back to the file's own time.
  tags.date = when.toString(QStringLiteral("yyyy.MM.dd")).toStdString();
  if (record.Start().mode == GameMode::kComputer) {
    std::string computer =
        info.engineName.isEmpty() ? texts::kComputerName : info.engineName.toStdString();
    tags.red = texts::kPlayerName;
    tags.black = std::move(computer);
    // The names were set as if the player had red; a player with black trades places with the
    // computer.
    if (record.Start().playerBlack) std::swap(tags.red, tags.black);
  } else {
    tags.red = info.redName.isEmpty() ? texts::kRedPlayerName : info.redName.toStdString();
    tags.black = info.blackName.isEmpty() ? texts::kBlackPlayerName : info.blackName.toStdString();
  }
  if (info.withTime)
    tags.more.emplace_back("Time", when.toString(QStringLiteral("HH:mm:ss")).toStdString());
  if (!info.termination.isEmpty())
    tags.more.emplace_back("Termination", info.termination.toStdString());
  if (!info.runningClock.isEmpty()) tags.more.emplace_back("Clock", info.runningClock.toStdString());
  // An outside engine is named in the player tags instead, so it gets no Level. The enum's value
  // indexes the names, whose order must follow Level.
  if (info.level && info.engineName.isEmpty() && record.Start().mode == GameMode::kComputer)
    tags.more.emplace_back("Level", texts::kLevelNames[static_cast<int>(*info.level)]);
  return tags;
}

}  // namespace

GameTags GameFileTags(const GameRecord& record, const GameFileInfo& info) {
  return WrittenTags(record, FileTags(record, info));
}

FileWrite WriteGameFile(const GameRecord& record, const QString& path, const GameFileInfo& info,
                        PgnMoveStyle style) {
  const std::string text = WritePgn(record, FileTags(record, info), style);
  return WriteWholeFile(path, QByteArray::fromStdString(text));
}

namespace {

// A file's bytes, up to one past the limit; nothing when the file cannot be read (the player's
// message in `error`) or is larger than the limit (`error` left empty). The size is checked
// before anything is read; a file that grows meanwhile is cut one byte past the limit, which the
// readers refuse as too large.
std::optional<QByteArray> ReadBytes(const QString& path, std::size_t limit, QString* error) {
  const QFileInfo info(path);
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    *error = QString::fromUtf8(texts::kCannotOpenFile);
    return std::nullopt;
  }
  if (info.size() > static_cast<qint64>(limit)) return std::nullopt;
  QByteArray data = file.read(static_cast<qint64>(limit) + 1);
  // A failed read can still hand back an array, empty or short, so the file's state is checked
  // before the bytes are taken as the whole content.
  if (file.error() != QFileDevice::NoError) {
    *error = QString::fromUtf8(texts::kCannotOpenFile);
    return std::nullopt;
  }
  return data;
}

// The view borrows the array's bytes: the array must outlive it and stay unchanged meanwhile.
std::string_view View(const QByteArray& data) {
  return std::string_view(data.constData(), static_cast<std::size_t>(data.size()));
}

// A game read to play on: it must have a point where the player may move.
GameFileRead Playable(PgnReadResult result) {
  GameFileRead read;
  if (result.error) {
    read.error = QString::fromStdString(PgnErrorText(*result.error));
    return read;
  }
  // With no error set, the reader must have delivered a record; this dereference relies on it.
  const GameRecord& game = *result.record;
  bool playable = false;
  // A game of Size() half-moves has Size() + 1 points, hence the <=. The last point also counts
  // when the game does not end there, even if it is not a player point.
  for (int k = 0; k <= game.Size() && !playable; ++k)
    playable = game.IsPlayerPoint(k) || (k == game.Size() && !game.EndsAt(k));
  if (!playable) {
    read.error = QString::fromUtf8(texts::kNothingToPlay);
    return read;
  }
  // Moved only now, because `game` refers into result.record during the search above.
  read.record = std::move(result.record);
  read.dropped = std::move(result.dropped);
  return read;
}

}  // namespace

PgnReadResult ReadPgnFile(const QString& path, QString* error) {
  const std::optional<QByteArray> data = ReadBytes(path, kMaxPgnBytes, error);
  if (!data) {
    if (!error->isEmpty()) return {};
    return {std::nullopt, PgnError{PgnErrorKind::kTooLarge, 0, {}, {}}, {}};
  }
  return ReadPgn(View(*data), SessionStatusTexts());
}

GameFileRead ReadGameFile(const QString& path) {
  GameFileRead read;
  PgnReadResult result = ReadPgnFile(path, &read.error);
  // A file that could not be read yields neither record nor error, and Playable would then
  // dereference an empty record.
  if (!read.error.isEmpty()) return read;
  return Playable(std::move(result));
}

GameFileOpen OpenGameFile(const QString& path, std::optional<TextEncoding> encoding) {
  GameFileOpen open;
  const std::optional<QByteArray> data = ReadBytes(path, kMaxCollectionBytes, &open.error);
  if (!data) {
    if (open.error.isEmpty())
      open.error = QString::fromStdString(PgnErrorText({PgnErrorKind::kTooLarge, 0, {}, {}}));
    return open;
  }
  CollectionRead read = ReadCollection(View(*data), encoding);
  // A fault of the file itself is worded here; a fault in one game is worded by Playable once
  // ReadGameOf picks that game.
  if (read.error) {
    open.error = QString::fromStdString(PgnErrorText(*read.error));
  } else {
    open.collection = std::move(read.collection);
    open.choices = std::move(read.choices);
  }
  return open;
}

GameFileRead ReadGameOf(const Collection& collection, std::size_t index) {
  return Playable(ReadCollectionGame(collection, index, SessionStatusTexts()));
}

}  // namespace sorveta
