#include "search/search_index.h"

#include <QHash>
#include <algorithm>
#include <string_view>

#include "search/find_commands.h"

namespace velmora {

namespace {

// Character classes for the quick "can this key hold the query at all" test: digits, ASCII
// letters and the dot each have a bit of their own, the rest share bits.
std::uint64_t LetterBit(char16_t c) {
  if (c >= u'0' && c <= u'9') return std::uint64_t{1} << (c - u'0');
  if (c >= u'a' && c <= u'z') return std::uint64_t{1} << (10 + c - u'a');
  if (c == u'.') return std::uint64_t{1} << 36;
  if (c < 128) return std::uint64_t{1} << (37 + c % 10);
  return std::uint64_t{1} << (47 + c % 17);
}

std::uint64_t Letters(std::u16string_view text) {
  std::uint64_t bits = 0;
  for (const char16_t c : text) bits |= LetterBit(c);
  return bits;
}

// Appends text case folded; plain ASCII, the common case, without a temporary string.
void AppendFolded(std::u16string& out, const QString& text) {
  bool ascii = true;
  for (const QChar c : text) ascii = ascii && c.unicode() < 128;
  if (!ascii) {
    const QString folded = text.toCaseFolded();
    out.append(reinterpret_cast<const char16_t*>(folded.utf16()), folded.size());
    return;
  }
  for (const QChar c : text) {
    char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') u = static_cast<char16_t>(u + (u'a' - u'A'));
    out.push_back(u);
  }
}

// A key whose plain comparison is natural order: every run of digits becomes its length (as one
// character below any letter) followed by the digits without leading zeros, so U2 < U10.
std::u16string NaturalKey(std::u16string_view folded) {
  std::u16string out;
  out.reserve(folded.size() + 4);
  for (std::size_t i = 0; i < folded.size();) {
    if (folded[i] < u'0' || folded[i] > u'9') {
      out.push_back(folded[i++]);
      continue;
    }
    std::size_t end = i;
    while (end < folded.size() && folded[end] >= u'0' && folded[end] <= u'9') ++end;
    std::size_t start = i;
    while (start + 1 < end && folded[start] == u'0') ++start;
    out.push_back(static_cast<char16_t>(1 + std::min<std::size_t>(end - start, 30)));
    out.append(folded.substr(start, end - start));
    i = end;
  }
  return out;
}

// 0 exact, 1 prefix, 2 elsewhere, 3 no match.
int Rank(std::u16string_view key, std::u16string_view query) {
  if (key.size() < query.size()) return 3;
  if (key.substr(0, query.size()) == query) return key.size() == query.size() ? 0 : 1;
  return key.find(query, 1) != std::u16string_view::npos ? 2 : 3;
}

QString Plural(ListIndex n, const char* one) {
  return QString::number(n) + " " + one + (n == 1 ? "" : "s");
}

}  // namespace

QString SideText(std::uint8_t sides) {
  if (sides == (SearchEntry::kTop | SearchEntry::kBottom)) return "both";
  return sides == SearchEntry::kTop ? "top" : "bottom";
}

QString EntryText(const SearchEntry& entry) {
  const QString side = SideText(entry.sides);
  switch (entry.kind) {
    case SearchEntry::Kind::Part:
      return "Part  " + entry.name + "  " + side + "  " + Plural(entry.pins, "pin");
    case SearchEntry::Kind::Pin: {
      const QString name = entry.pinName.isEmpty() ? QString() : " (name " + entry.pinName + ")";
      return "Pin  " + entry.name + name + "  " + side;
    }
    case SearchEntry::Kind::Nail: return "Nail  " + entry.name + "  " + side;
    case SearchEntry::Kind::Net: break;
  }
  return "Net  " + entry.name + "  " + side + "  " + Plural(entry.pins, "pin") + ", " +
         Plural(entry.nails, "nail");
}

SearchIndex::SearchIndex(const BoardLists& board) {
  using Kind = SearchEntry::Kind;
  QHash<QString, std::uint32_t> parts;
  QHash<QString, std::uint32_t> nails;
  QHash<QString, std::uint32_t> nets;
  const auto sideBit = [](bool top) { return top ? SearchEntry::kTop : SearchEntry::kBottom; };
  // Finds or adds the entry of a name in one kind's table.
  const auto named = [this](QHash<QString, std::uint32_t>& table, Kind kind, const QString& name) {
    auto it = table.find(name);
    if (it != table.end()) return it.value();
    const auto i = static_cast<std::uint32_t>(entries_.size());
    table.insert(name, i);
    SearchEntry entry;
    entry.kind = kind;
    entry.name = name;
    Add(std::move(entry), name, QString());
    return i;
  };

  for (const bool top : {true, false}) {
    for (const PartBox& part : top ? board.topParts : board.bottomParts) {
      if (!part.name.isEmpty()) entries_[named(parts, Kind::Part, part.name)].sides |= sideBit(top);
    }
  }
  for (const bool top : {true, false}) {
    for (const PinRecord& pin : top ? board.topPins : board.bottomPins) {
      // A through-hole pin stands in both lists: it is one pin, listed once, on both sides.
      if (!top && pin.layer == 0) continue;
      SearchEntry entry;
      entry.kind = Kind::Pin;
      entry.sides = top && pin.layer == 0 ? SearchEntry::kTop | SearchEntry::kBottom : sideBit(top);
      entry.name = PinKey(pin);
      entry.pinName = pin.name;
      const QString alt = pin.name.isEmpty() ? QString() : pin.part + "." + pin.name;
      Add(entry, entry.name, alt);
      const std::uint8_t sides = entry.sides;
      if (auto it = parts.constFind(pin.part); it != parts.constEnd()) ++entries_[*it].pins;
      if (!pin.net.isEmpty()) {
        SearchEntry& net = entries_[named(nets, Kind::Net, pin.net)];
        ++net.pins;
        net.sides |= sides;
      }
    }
  }
  for (const bool top : {true, false}) {
    for (const NailRecord& nail : top ? board.topNails : board.bottomNails) {
      if (!nail.nail.isEmpty()) entries_[named(nails, Kind::Nail, nail.nail)].sides |= sideBit(top);
      if (!nail.netName.isEmpty()) {
        SearchEntry& net = entries_[named(nets, Kind::Net, nail.netName)];
        ++net.nails;
        net.sides |= sideBit(top);
      }
    }
  }
  SortByName();
}

void SearchIndex::Add(SearchEntry entry, const QString& key, const QString& altKey) {
  Key k;
  k.begin = static_cast<std::uint32_t>(folded_.size());
  AppendFolded(folded_, key);
  k.length = static_cast<std::uint32_t>(folded_.size()) - k.begin;
  k.altBegin = static_cast<std::uint32_t>(folded_.size());
  // A pin named as its number adds nothing to match.
  if (!altKey.isEmpty() && altKey != key) AppendFolded(folded_, altKey);
  k.altLength = static_cast<std::uint32_t>(folded_.size()) - k.altBegin;
  const std::u16string_view all(folded_);
  k.letters = Letters(all.substr(k.begin, k.length)) | Letters(all.substr(k.altBegin, k.altLength));
  entries_.push_back(std::move(entry));
  keys_.push_back(k);
}

void SearchIndex::SortByName() {
  struct Order {
    std::u16string natural;
    std::uint32_t entry;
  };
  std::vector<Order> order(entries_.size());
  const std::u16string_view all(folded_);
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    order[i] = {NaturalKey(all.substr(keys_[i].begin, keys_[i].length)), i};
  }
  // Same folded name: stored spelling, then kind, so that the order never depends on the board's.
  std::sort(order.begin(), order.end(), [this](const Order& a, const Order& b) {
    if (a.natural != b.natural) return a.natural < b.natural;
    const SearchEntry& ea = entries_[a.entry];
    const SearchEntry& eb = entries_[b.entry];
    if (ea.name != eb.name) return ea.name < eb.name;
    return ea.kind < eb.kind;
  });
  std::vector<SearchEntry> entries;
  std::vector<Key> keys;
  entries.reserve(entries_.size());
  keys.reserve(keys_.size());
  for (const Order& o : order) {
    entries.push_back(std::move(entries_[o.entry]));
    keys.push_back(keys_[o.entry]);
  }
  entries_ = std::move(entries);
  keys_ = std::move(keys);
}

QString SearchIndex::FoldQuery(const QString& text) { return text.trimmed().toCaseFolded(); }

SearchMatches SearchIndex::Find(const QString& folded, std::size_t limit,
                                const std::vector<std::uint32_t>* candidates,
                                std::vector<std::uint32_t>* matched) const {
  SearchMatches result;
  if (matched) matched->clear();
  if (folded.isEmpty()) return result;
  const std::u16string_view query(reinterpret_cast<const char16_t*>(folded.utf16()),
                                  static_cast<std::size_t>(folded.size()));
  const std::uint64_t need = Letters(query);
  const std::u16string_view all(folded_);
  std::vector<std::uint32_t> groups[3];
  const auto visit = [&](std::uint32_t i) {
    const Key& k = keys_[i];
    if ((k.letters & need) != need) return;
    int rank = Rank(all.substr(k.begin, k.length), query);
    if (k.altLength != 0 && rank != 0) {
      rank = std::min(rank, Rank(all.substr(k.altBegin, k.altLength), query));
    }
    if (rank == 3) return;
    ++result.total;
    if (matched) matched->push_back(i);
    if (groups[rank].size() < limit) groups[rank].push_back(i);
  };
  if (candidates) {
    for (const std::uint32_t i : *candidates) visit(i);
  } else {
    for (std::uint32_t i = 0; i < keys_.size(); ++i) visit(i);
  }
  for (const auto& group : groups) {
    for (const std::uint32_t i : group) {
      if (result.entries.size() == limit) break;
      result.entries.push_back(i);
    }
  }
  return result;
}

SearchMatches SearchSession::Find(const QString& text, std::size_t limit) {
  if (!index_) return {};
  const QString query = SearchIndex::FoldQuery(text);
  // Queries that the new one does not extend tell nothing about its matches.
  while (!levels_.empty() && !query.startsWith(levels_.back().query)) levels_.pop_back();
  if (query.isEmpty()) return {};
  const std::vector<std::uint32_t>* candidates =
      levels_.empty() ? nullptr : &levels_.back().matched;
  Level level{query, {}};
  SearchMatches matches = index_->Find(query, limit, candidates, &level.matched);
  if (!levels_.empty() && levels_.back().query == query) {
    levels_.back().matched = std::move(level.matched);
  } else {
    levels_.push_back(std::move(level));
  }
  return matches;
}

}  // namespace velmora
