#pragma once
// The find-as-you-type index: every part, pin, nail and net name of one board, folded for
// case-insensitive substring matching and kept in natural name order. It holds copies of the
// names, so it can be built on another thread and outlives the board it was made from.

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

class SearchIndex {
 public:
  SearchIndex() = default;
  // Collects every name of the board once; parts and pins seen on both sides are one entry.
  explicit SearchIndex(const BoardLists& board);

  std::int64_t size() const { return static_cast<std::int64_t>(entries_.size()); }
  const SearchEntry& entry(std::uint32_t i) const { return entries_[i]; }

  // The text a query is matched as: blanks trimmed, case folded.
  static QString FoldQuery(const QString& text);

  // Matches of a folded query among candidates (all entries when null), in the order above.
  // matched receives every matching entry number, in index order, for narrowing the next query.
  SearchMatches Find(const QString& folded, std::size_t limit,
                     const std::vector<std::uint32_t>* candidates = nullptr,
                     std::vector<std::uint32_t>* matched = nullptr) const;

 private:
  struct Key {
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
    std::uint32_t altBegin = 0;  // pins: part.pinName
    std::uint32_t altLength = 0;
    std::uint64_t letters = 0;  // one bit per character class present in either key
  };
  void Add(SearchEntry entry, const QString& key, const QString& altKey);
  void SortByName();

  std::vector<SearchEntry> entries_;
  std::vector<Key> keys_;
  std::u16string folded_;  // every key, case folded, end to end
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
