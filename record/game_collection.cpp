#include "record/game_collection.h"

#include <algorithm>

#include "record/playok.h"
#include "record/xqf.h"

namespace sorveta {
namespace {

int GoodGames(const Collection& collection) {
  return static_cast<int>(std::count_if(collection.games.begin(), collection.games.end(),
                                        [](const GameEntry& g) { return !g.error; }));
}

// Every format's first player is "Red", as the PGN reader names XBoard's "White".
std::map<std::string, std::string> RedNamed(std::map<std::string, std::string> tags) {
  if (const auto white = tags.find("White"); white != tags.end() && !tags.contains("Red")) {
    tags.emplace("Red", std::move(white->second));
    tags.erase(white);
  }
  return tags;
}

// A game read in full, as the list shows it.
PgnSummary SummaryOf(PgnReadResult read) {
  return {RedNamed(std::move(read.tags)), read.record ? read.record->Size() : 0, read.error};
}

GameEntry EntryOf(PgnSummary summary, std::size_t begin, std::size_t end) {
  return {0, std::move(summary.tags), summary.halfMoves, summary.error, begin, end};
}

// The games of a text in one of the text formats.
Collection IndexText(std::string text, TextEncoding encoding) {
  Collection collection;
  collection.encoding = encoding;
  collection.text = std::move(text);
  const std::string_view all = collection.text;
  if (LooksLikePlayOk(all)) {
    collection.format = GameFormat::kPlayOk;
    collection.games.push_back(EntryOf(SummaryOf(ReadPlayOk(all)), 0, all.size()));
  } else {
    collection.format = GameFormat::kPgn;
    for (const auto& [begin, end] : SplitPgnGames(all))
      collection.games.push_back(EntryOf(SummarizePgn(all.substr(begin, end - begin)), begin, end));
  }
  for (std::size_t i = 0; i < collection.games.size(); ++i)
    collection.games[i].number = static_cast<int>(i) + 1;
  return collection;
}

// How much less a reading may look like a game record than the best and still be offered: half
// the worth of an everyday character per character.
constexpr double kPlausibilityMargin = 0.5;

CollectionRead Refused(PgnErrorKind kind) {
  CollectionRead read;
  read.error = PgnError{kind, 0, {}, {}};
  return read;
}

}  // namespace

CollectionRead ReadCollection(std::string_view bytes, std::optional<TextEncoding> encoding) {
  if (bytes.size() > kMaxCollectionBytes) return Refused(PgnErrorKind::kTooLarge);
  if (LooksLikeXqf(bytes)) {
    Collection collection;
    collection.format = GameFormat::kXqf;
    collection.encoding = TextEncoding::kGb18030;
    collection.text = std::string(bytes);
    collection.games.push_back(EntryOf(SummaryOf(ReadXqf(bytes)), 0, bytes.size()));
    collection.games.front().number = 1;
    return {std::move(collection), std::nullopt, {}};
  }
  // No text holds a NUL; a binary file of another kind is not worth decoding.
  if (bytes.find('\0') != std::string_view::npos) return Refused(PgnErrorKind::kNotPgn);

  std::vector<DecodedText> candidates;
  if (encoding) {
    if (std::optional<std::string> text = DecodeAs(bytes, *encoding))
      candidates.push_back({*encoding, std::move(*text)});
  } else {
    candidates = DecodeCandidates(bytes);
  }
  if (candidates.empty()) return Refused(PgnErrorKind::kEncoding);

  // The reading under which the most games replay is the file's. Of readings that tie, those
  // that read clearly less like a game record than the best of them are dropped; the player
  // chooses among the rest. When no reading gives a game, the likeliest tells why.
  struct Reading {
    Collection collection;
    int good = 0;
    double plausibility = 0.0;
  };
  std::vector<Reading> readings;
  for (DecodedText& candidate : candidates) {
    // Once the likeliest reading replays every game, a reading clearly less likely cannot win.
    const Reading* first = readings.empty() ? nullptr : &readings.front();
    if (first && first->good == static_cast<int>(first->collection.games.size()) &&
        candidate.plausibility < first->plausibility - kPlausibilityMargin)
      break;
    Reading reading{IndexText(std::move(candidate.utf8), candidate.encoding), 0,
                    candidate.plausibility};
    reading.good = GoodGames(reading.collection);
    readings.push_back(std::move(reading));
  }
  int mostGood = 0;
  for (const Reading& reading : readings) mostGood = std::max(mostGood, reading.good);
  double mostPlausible = -1e9;
  for (const Reading& reading : readings)
    if (reading.good == mostGood) mostPlausible = std::max(mostPlausible, reading.plausibility);
  std::vector<Reading*> kept;
  for (Reading& reading : readings)
    if (reading.good == mostGood && reading.plausibility >= mostPlausible - kPlausibilityMargin)
      kept.push_back(&reading);
  if (mostGood == 0) kept = {&readings.front()};  // candidates come likeliest first
  if (kept.size() > 1) {
    CollectionRead read;
    for (const Reading* reading : kept) read.choices.push_back(reading->collection.encoding);
    return read;
  }
  Collection& chosen = kept.front()->collection;
  if (chosen.games.empty()) return Refused(PgnErrorKind::kNotPgn);
  return {std::move(chosen), std::nullopt, {}};
}

PgnReadResult ReadCollectionGame(const Collection& collection, std::size_t index,
                                 const StatusTexts& texts) {
  if (index >= collection.games.size()) return {std::nullopt, PgnError{}, {}};
  const GameEntry& entry = collection.games[index];
  const std::string_view text =
      std::string_view(collection.text).substr(entry.begin, entry.end - entry.begin);
  PgnReadResult read;
  switch (collection.format) {
    case GameFormat::kXqf:
      read = ReadXqf(text, texts);
      break;
    case GameFormat::kPlayOk:
      read = ReadPlayOk(text, texts);
      break;
    case GameFormat::kPgn:
      read = ReadPgn(text, texts);
      break;
  }
  read.tags = RedNamed(std::move(read.tags));
  return read;
}

}  // namespace sorveta
