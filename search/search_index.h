#pragma once
// The find-as-you-type index: every part, pin, nail and net name of one board, folded for
// case-insensitive substring matching and kept in natural name order. It holds copies of the
// names, so it can be built on another thread and outlives the board it was made from. A pin
// is a few numbers into shared tables; its entry is made when asked for.

#include <QString>
#include <cstdint>
#include <vector>

#include "model/board_model.h"

namespace velmora {

// One thing the user can find: its kind, the name shown, where it lies and how big it is.
struct SearchEntry {
  enum class Kind : std::uint8_t { Part, Pin, Nail, Net };
  enum Side : std::uint8_t { kTop = 1, kBottom = 2 };
  Kind kind = Kind::Part;
  std::uint8_t sides = 0;  // kTop | kBottom
  QString name;            // a part, a pin key (part.number), a nail or a net, as stored
  QString pinName;         // pins only: the pin's name
  ListIndex pins = 0;      // parts and nets: how many pins; pins: their count on both sides
  ListIndex nails = 0;     // nets only
};

// "top", "bottom" or "both".
QString SideText(std::uint8_t sides);
// "Net GND  both  3 pins, 1 nail": how the panel lists an entry.
QString EntryText(const SearchEntry& entry);

// What a query found: entry numbers, exact matches first, then prefix matches, then the rest,
// each group in natural name order; at most the limit asked for, and how many there were.
struct SearchMatches {
  std::vector<std::uint32_t> entries;
  std::int64_t total = 0;
};

// What the index reads of a board, and no more: a copy small enough to make on the window's
// thread and hand to the thread that builds the index. Pins are the listed ones only (a
// through-hole pin once), their parts kept once a run of pins of one part, their names once
// each: a board has far fewer of them than pins.
struct SearchSource {
  struct Named {
    QString name;
    std::uint8_t sides = 0;
  };
  // A pin's name is a place in texts.
  struct Pin {
    QString net;
    std::uint32_t name = 0;
    std::int16_t number = 0;
    std::uint8_t sides = 0;
  };
  struct PartRun {
    QString part;
    std::uint32_t pins = 0;
  };
  struct Nail {
    QString name;
    QString net;
    std::uint8_t sides = 0;
  };
  SearchSource() = default;
  explicit SearchSource(const BoardLists& board);
  std::vector<Named> parts;
  std::vector<QString> texts;  // the pins' names, once each
  std::vector<Pin> pins;
  std::vector<PartRun> pinParts;
  std::vector<Nail> nails;
};

class SearchIndex {
 public:
  SearchIndex() = default;
  // Collects every name of the board once; parts and pins seen on both sides are one entry.
  explicit SearchIndex(const BoardLists& board);
  // The same from the source, which is emptied as soon as it has been read.
  explicit SearchIndex(SearchSource&& source);

  std::int64_t size() const { return static_cast<std::int64_t>(order_.size()); }
  SearchEntry entry(std::uint32_t i) const { return At(order_[i]); }

  // The text a query is matched as: blanks trimmed, case folded.
  static QString FoldQuery(const QString& text);

  // Matches of a folded query among candidates (all entries when null), in the order above.
  // matched receives every matching entry number, in index order, for narrowing the next query.
  SearchMatches Find(const QString& folded, std::size_t limit,
                     const std::vector<std::uint32_t>* candidates = nullptr,
                     std::vector<std::uint32_t>* matched = nullptr) const;
  // Whether Find answers the query over all entries from lists made when the index was built,
  // without a scan (one letter, digit or dot, up to 1,000 listed).
  bool AnswersAtOnce(const QString& folded, std::size_t limit) const;

 private:
  static constexpr std::size_t kSingleLimit = 1000;
  // Where an entry's folded key lies in folded_; pins follow it with part.pinName.
  struct Key {
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
    std::uint32_t altLength = 0;
  };
  // Bits of the characters (letters) and of the adjacent pairs of characters (pairs) in either
  // key: an entry whose bits lack one of the query's cannot hold the query.
  struct Masks {
    std::uint64_t letters = 0;
    std::uint64_t pairs = 0;
  };
  // The answer to a one-character query: each group's first entries and how many matched.
  struct Single {
    std::vector<std::uint32_t> groups[3];
    std::int64_t total = 0;
  };
  // A pin: its part's run, its name in pinNames_, its number and sides, and whether the name
  // says more than the number (then part.name is matched too).
  struct PinEntry {
    std::uint32_t part = 0;
    std::uint32_t name = 0;
    std::int16_t number = 0;
    std::uint8_t sides = 0;
    bool named = false;
  };
  // The folded keys while the index is built: those of parts, nails and nets in the order found,
  // and the pieces pins' keys are made of.
  struct Staged {
    std::u16string texts;
    std::vector<Key> keys;
    std::vector<Key> pinParts;  // by run
    std::vector<Key> pinNames;  // as pinNames_
  };
  // Entries are numbered as found: parts, pins, nails, nets.
  SearchEntry At(std::uint32_t at) const;
  QString NameAt(std::uint32_t at) const;
  SearchEntry::Kind KindAt(std::uint32_t at) const;
  std::uint32_t Count() const {
    return static_cast<std::uint32_t>(entries_.size() + pins_.size() + nets_.size());
  }
  // How long an entry's key and second key are.
  Key LengthOf(const Staged& staged, std::uint32_t at) const;
  // An entry's folded key and second key, a pin's made in scratch.
  void KeyOf(const Staged& staged, std::uint32_t at, std::u16string& scratch,
             std::u16string_view& key, std::u16string_view& alt) const;
  void Collect(SearchSource&& source, Staged& staged);
  void Sort(const Staged& staged);
  void Lay(const Staged& staged);

  // Parts then nails in the order found, pins, nets; order_ lists them in name order, and entry
  // numbers are places in order_.
  std::vector<SearchEntry> entries_;
  std::size_t partCount_ = 0;
  std::vector<PinEntry> pins_;
  std::vector<QString> pinParts_;  // by run
  std::vector<QString> pinNames_;  // each name once
  std::vector<SearchEntry> nets_;
  std::vector<std::uint32_t> order_;
  std::vector<Key> keys_;     // by entry number
  std::vector<Masks> masks_;  // by entry number
  static constexpr std::uint32_t kBlock = 64;
  std::vector<Masks> blocks_;    // every kBlock entries' masks together
  std::u16string folded_;        // every key, case folded, in entry number order
  std::vector<Single> singles_;  // by the character's letter bit, for digits, a-z and the dot
};

// Remembers the last queries typed so that a query that extends one of them is matched only
// among that one's matches: typing a letter narrows, it never rescans the whole board.
class SearchSession {
 public:
  explicit SearchSession(const SearchIndex* index = nullptr) : index_(index) {}
  SearchMatches Find(const QString& text, std::size_t limit = 1000);

 private:
  struct Level {
    QString query;
    std::vector<std::uint32_t> matched;
  };
  const SearchIndex* index_;
  std::vector<Level> levels_;
};

}  // namespace velmora
