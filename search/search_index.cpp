#include "search/search_index.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "search/find_commands.h"

namespace velmora {

namespace {

// Character classes for the quick "can this key hold the query at all" test: digits, ASCII
// letters and the dot each have a bit of their own, the rest share bits.
constexpr int kExactLetterBits = 37;

std::uint64_t LetterBit(char16_t c) {
  if (c >= u'0' && c <= u'9') return std::uint64_t{1} << (c - u'0');
  if (c >= u'a' && c <= u'z') return std::uint64_t{1} << (10 + c - u'a');
  if (c == u'.') return std::uint64_t{1} << 36;
  if (c < 128) return std::uint64_t{1} << (37 + c % 10);
  return std::uint64_t{1} << (47 + c % 17);
}

// The character of a letter bit that no other character shares.
char16_t ExactLetter(int bit) {
  if (bit < 10) return static_cast<char16_t>(u'0' + bit);
  if (bit < 36) return static_cast<char16_t>(u'a' + bit - 10);
  return u'.';
}

std::uint64_t PairBit(char16_t a, char16_t b) {
  const std::uint32_t mixed = std::uint32_t{a} * 2654435761u ^ std::uint32_t{b} * 40503u;
  return std::uint64_t{1} << ((mixed * 2246822519u) >> 26);
}

void AddBits(std::u16string_view text, std::uint64_t& letters, std::uint64_t& pairs) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    letters |= LetterBit(text[i]);
    if (i > 0) pairs |= PairBit(text[i - 1], text[i]);
  }
}

bool IsAscii(QStringView text) {
  for (const QChar c : text) {
    if (c.unicode() >= 128) return false;
  }
  return true;
}

// Appends text case folded; plain ASCII, the common case, without a temporary string. Folding
// goes character by character, so folding "A" then ".B" gives what folding "A.B" gives.
void AppendFolded(std::u16string& out, QStringView text) {
  if (!IsAscii(text)) {
    const QString folded = text.toString().toCaseFolded();
    out.append(reinterpret_cast<const char16_t*>(folded.utf16()), folded.size());
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(text.size()));
  char16_t* to = out.data() + at;
  for (const QChar c : text) {
    char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') u = static_cast<char16_t>(u + (u'a' - u'A'));
    *to++ = u;
  }
}

// Appends one UTF-16 unit so that comparing the bytes compares the units: below 0x80 as itself,
// above as three bytes led by 0x80-0x83.
void PutUnit(std::string& out, char16_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
    return;
  }
  out.push_back(static_cast<char>(0x80 | (u >> 14)));
  out.push_back(static_cast<char>((u >> 7) & 0x7F));
  out.push_back(static_cast<char>(u & 0x7F));
}

// A key whose plain comparison is natural order: every run of digits becomes its length (as one
// character below any letter) followed by the digits without leading zeros, so U2 < U10.
void AppendNaturalKey(std::string& out, std::u16string_view folded) {
  for (std::size_t i = 0; i < folded.size();) {
    if (folded[i] < u'0' || folded[i] > u'9') {
      PutUnit(out, folded[i++]);
      continue;
    }
    std::size_t end = i;
    while (end < folded.size() && folded[end] >= u'0' && folded[end] <= u'9') ++end;
    std::size_t start = i;
    while (start + 1 < end && folded[start] == u'0') ++start;
    out.push_back(static_cast<char>(1 + std::min<std::size_t>(end - start, 30)));
    for (std::size_t d = start; d < end; ++d) out.push_back(static_cast<char>(folded[d]));
    i = end;
  }
}

// The first eight bytes as one number that orders as they do (zeros after a short key, below
// every byte, so a key still orders before the keys it begins).
std::uint64_t Prefix(std::string_view bytes) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix = prefix << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
  }
  return prefix;
}

// 0 exact, 1 prefix, 2 elsewhere, 3 no match.
int Rank(std::u16string_view key, std::u16string_view query) {
  if (key.size() < query.size()) return 3;
  if (key.substr(0, query.size()) == query) return key.size() == query.size() ? 0 : 1;
  return key.find(query, 1) != std::u16string_view::npos ? 2 : 3;
}

// Finds an entry by name. Names are copied into one buffer of the table's own, so that telling
// names apart reads memory near at hand rather than strings strewn over the board.
class NameTable {
 public:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  std::uint32_t Find(QStringView name) const {
    return slots_.empty() ? kNone : slots_[Look(name, Hash(name))].entry;
  }
  // The entry of name; make() adds it and returns its number when there is none yet.
  template <typename Make>
  std::uint32_t FindOrAdd(QStringView name, Make make) {
    if (used_ * 2 >= slots_.size()) Grow();
    const std::size_t hash = Hash(name);
    Slot& slot = slots_[Look(name, hash)];
    if (slot.entry == kNone) {
      slot = {hash, static_cast<std::uint32_t>(names_.size()),
              static_cast<std::uint32_t>(name.size()), make()};
      names_.append(reinterpret_cast<const char16_t*>(name.utf16()),
                    static_cast<std::size_t>(name.size()));
      ++used_;
    }
    return slot.entry;
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
    std::uint32_t entry = kNone;
  };
  static std::size_t Hash(QStringView name) { return qHash(name, 0); }
  std::size_t Look(QStringView name, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::u16string_view wanted(reinterpret_cast<const char16_t*>(name.utf16()),
                                     static_cast<std::size_t>(name.size()));
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.entry == kNone) return at;
      if (slot.hash == hash && std::u16string_view(names_).substr(slot.begin, slot.size) == wanted)
        return at;
    }
  }
  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.entry == kNone) continue;
      std::size_t at = slot.hash & mask;
      while (slots_[at].entry != kNone) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }
  std::vector<Slot> slots_;
  std::u16string names_;
  std::size_t used_ = 0;
};

// Starts work on another thread, or runs it here and now when no thread can be had (a process at
// its limit of threads): the index comes either way. Join the result only if joinable.
template <typename Work>
std::jthread Beside(Work&& work) {
  try {
    return std::jthread(std::forward<Work>(work));
  } catch (const std::system_error&) {
    work();
    return std::jthread();
  }
}

// Runs work(begin, end) over [0, count) in two halves, one on another thread, when there is
// enough to share: the index is built off the window's thread on a machine of two cores or more.
template <typename Work>
void OnTwoThreads(std::size_t count, Work work) {
  if (count < 50000) {
    work(std::size_t{0}, count);
    return;
  }
  const std::size_t middle = count / 2;
  std::jthread other = Beside([&] { work(std::size_t{0}, middle); });
  work(middle, count);
}

// Sorts on two threads when there is enough to share.
template <typename T, typename Less>
void SortOnTwoThreads(std::vector<T>& items, Less less) {
  const auto begin = items.begin();
  const std::size_t middle = items.size() < 50000 ? items.size() : items.size() / 2;
  OnTwoThreads(items.size(), [&](std::size_t from, std::size_t to) {
    std::sort(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(to),
              less);
  });
  std::inplace_merge(begin, begin + static_cast<std::ptrdiff_t>(middle), items.end(), less);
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
  std::u16string staged;
  std::vector<Key> stagedKeys;
  Collect(board, staged, stagedKeys);
  Sort(staged, stagedKeys);
  Lay(staged, stagedKeys);
}

// Gathers the entries with their folded keys, in the order found. Nets are counted on another
// thread meanwhile: looking a name up for every pin is the longest part.
void SearchIndex::Collect(const BoardLists& board, std::u16string& staged,
                          std::vector<Key>& stagedKeys) {
  using Kind = SearchEntry::Kind;
  const auto sideBit = [](bool top) { return top ? SearchEntry::kTop : SearchEntry::kBottom; };
  const auto pinSides = [&](bool top, const PinRecord& pin) {
    return top && pin.layer == 0 ? SearchEntry::kTop | SearchEntry::kBottom : sideBit(top);
  };
  // A through-hole pin stands in both lists: it is one pin, listed once, on both sides.
  const auto listed = [](bool top, const PinRecord& pin) { return top || pin.layer != 0; };

  std::u16string pinStaged;
  std::vector<Key> pinKeys;
  std::jthread netCounter = Beside([&] {
    pinKeys.reserve(board.topPins.size() + board.bottomPins.size());
    pinStaged.reserve(pinKeys.capacity() * 10);
    // The pins' folded keys, in a buffer put after the parts' once both are done.
    for (const bool top : {true, false}) {
      for (const PinRecord& pin : top ? board.topPins : board.bottomPins) {
        if (!listed(top, pin)) continue;
        char digits[8];
        const auto digitsEnd = std::to_chars(digits, digits + sizeof digits, int{pin.pin}).ptr;
        const auto digitCount = static_cast<qsizetype>(digitsEnd - digits);
        Key k;
        k.begin = static_cast<std::uint32_t>(pinStaged.size());
        AppendFolded(pinStaged, pin.part);
        const std::size_t partDot = pinStaged.size() + 1 - k.begin;
        pinStaged.push_back(u'.');
        pinStaged.append(digits, digitsEnd);
        k.length = static_cast<std::uint32_t>(pinStaged.size()) - k.begin;
        // part.pinName, unless the pin is named as its number, which adds nothing to match.
        if (!pin.name.isEmpty() && QStringView(pin.name) != QLatin1String(digits, digitCount)) {
          pinStaged.append(pinStaged, k.begin, partDot);
          AppendFolded(pinStaged, pin.name);
          k.altLength = static_cast<std::uint32_t>(pinStaged.size()) - k.begin - k.length;
        }
        pinKeys.push_back(k);
      }
    }

    NameTable table;
    const auto net = [&](const QString& name) -> SearchEntry& {
      return nets_[table.FindOrAdd(name, [&] {
        SearchEntry entry;
        entry.kind = Kind::Net;
        entry.name = name;
        nets_.push_back(std::move(entry));
        return static_cast<std::uint32_t>(nets_.size() - 1);
      })];
    };
    for (const bool top : {true, false}) {
      for (const PinRecord& pin : top ? board.topPins : board.bottomPins) {
        if (!listed(top, pin) || pin.net.isEmpty()) continue;
        SearchEntry& entry = net(pin.net);
        ++entry.pins;
        entry.sides |= pinSides(top, pin);
      }
    }
    for (const bool top : {true, false}) {
      for (const NailRecord& nail : top ? board.topNails : board.bottomNails) {
        if (nail.netName.isEmpty()) continue;
        SearchEntry& entry = net(nail.netName);
        ++entry.nails;
        entry.sides |= sideBit(top);
      }
    }
  });

  const std::size_t reserve = board.topParts.size() + board.bottomParts.size() +
                              board.topPins.size() + board.bottomPins.size() +
                              board.topNails.size() + board.bottomNails.size();
  entries_.reserve(reserve);
  stagedKeys.reserve(reserve);
  staged.reserve((reserve - board.topPins.size() - board.bottomPins.size()) * 8);
  const auto stage = [&](QStringView key) {
    Key k;
    k.begin = static_cast<std::uint32_t>(staged.size());
    AppendFolded(staged, key);
    k.length = static_cast<std::uint32_t>(staged.size()) - k.begin;
    stagedKeys.push_back(k);
  };
  // Finds or adds the entry of a name in one kind's table.
  const auto named = [&](NameTable& table, Kind kind, const QString& name) -> SearchEntry& {
    return entries_[table.FindOrAdd(name, [&] {
      SearchEntry entry;
      entry.kind = kind;
      entry.name = name;
      entries_.push_back(std::move(entry));
      stage(name);
      return static_cast<std::uint32_t>(entries_.size() - 1);
    })];
  };

  NameTable parts;
  for (const bool top : {true, false}) {
    for (const PartBox& part : top ? board.topParts : board.bottomParts) {
      if (!part.name.isEmpty()) named(parts, Kind::Part, part.name).sides |= sideBit(top);
    }
  }
  // Pins of one part stand together, so the last part looked up is usually the next one too.
  QStringView lastPart;
  std::uint32_t lastPartEntry = NameTable::kNone;
  for (const bool top : {true, false}) {
    for (const PinRecord& pin : top ? board.topPins : board.bottomPins) {
      if (!listed(top, pin)) continue;
      char digits[8];
      const auto digitsEnd = std::to_chars(digits, digits + sizeof digits, int{pin.pin}).ptr;
      SearchEntry entry;
      entry.kind = Kind::Pin;
      entry.sides = pinSides(top, pin);
      // part.number, as PinKey writes it, in one allocation.
      entry.name = QString(pin.part.size() + 1 + (digitsEnd - digits), Qt::Uninitialized);
      QChar* out = entry.name.data();
      out = std::copy(pin.part.cbegin(), pin.part.cend(), out);
      *out++ = u'.';
      for (const char* d = digits; d != digitsEnd; ++d) *out++ = QLatin1Char(*d);
      entry.pinName = pin.name;
      entries_.push_back(std::move(entry));

      if (lastPartEntry == NameTable::kNone || QStringView(pin.part) != lastPart) {
        lastPart = pin.part;
        lastPartEntry = parts.Find(pin.part);
      }
      if (lastPartEntry != NameTable::kNone) ++entries_[lastPartEntry].pins;
    }
  }
  const std::size_t firstNail = stagedKeys.size();
  NameTable nails;
  for (const bool top : {true, false}) {
    for (const NailRecord& nail : top ? board.topNails : board.bottomNails) {
      if (!nail.nail.isEmpty()) named(nails, Kind::Nail, nail.nail).sides |= sideBit(top);
    }
  }
  if (netCounter.joinable()) netCounter.join();
  const auto pinsBegin = static_cast<std::uint32_t>(staged.size());
  for (Key& k : pinKeys) k.begin += pinsBegin;
  staged.reserve(staged.size() + pinStaged.size() + nets_.size() * 8);
  staged += pinStaged;
  pinStaged = std::u16string();
  stagedKeys.insert(stagedKeys.begin() + static_cast<std::ptrdiff_t>(firstNail), pinKeys.begin(),
                    pinKeys.end());
  for (const SearchEntry& net : nets_) stage(net.name);
}

// Puts the entries in natural name order: natural keys made once, compared by their first eight
// bytes as one number, and in full only when those are equal.
void SearchIndex::Sort(const std::u16string& staged, const std::vector<Key>& stagedKeys) {
  const std::size_t count = stagedKeys.size();
  std::vector<std::uint32_t> naturalBegin(count + 1);
  struct Item {
    std::uint64_t prefix;
    std::uint32_t entry;
  };
  std::vector<Item> items(count);
  const std::u16string_view all(staged);
  // Each half into a buffer of its own, the second then put after the first.
  std::string halves[2];
  OnTwoThreads(count, [&](std::size_t from, std::size_t to) {
    std::string& natural = halves[from == 0 ? 0 : 1];
    natural.reserve((stagedKeys[to - 1].begin - stagedKeys[from].begin) + (to - from) * 2);
    for (std::size_t i = from; i < to; ++i) {
      naturalBegin[i] = static_cast<std::uint32_t>(natural.size());
      AppendNaturalKey(natural, all.substr(stagedKeys[i].begin, stagedKeys[i].length));
      items[i] = {Prefix(std::string_view(natural).substr(naturalBegin[i])),
                  static_cast<std::uint32_t>(i)};
    }
  });
  std::string& natural = halves[0];
  if (!halves[1].empty()) {
    const auto offset = static_cast<std::uint32_t>(natural.size());
    for (std::size_t i = count / 2; i < count; ++i) naturalBegin[i] += offset;
    natural += halves[1];
    halves[1] = std::string();
  }
  naturalBegin[count] = static_cast<std::uint32_t>(natural.size());
  const std::string_view keys(natural);
  const auto at = [&](std::uint32_t i) -> const SearchEntry& {
    return i < entries_.size() ? entries_[i] : nets_[i - entries_.size()];
  };
  // Same folded name: stored spelling, then kind, then the order found (pins of one name).
  SortOnTwoThreads(items, [&](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const std::string_view ka =
        keys.substr(naturalBegin[a.entry], naturalBegin[a.entry + 1] - naturalBegin[a.entry]);
    const std::string_view kb =
        keys.substr(naturalBegin[b.entry], naturalBegin[b.entry + 1] - naturalBegin[b.entry]);
    if (const int c = ka.compare(kb); c != 0) return c < 0;
    const SearchEntry& ea = at(a.entry);
    const SearchEntry& eb = at(b.entry);
    if (ea.name != eb.name) return ea.name < eb.name;
    if (ea.kind != eb.kind) return ea.kind < eb.kind;
    return a.entry < b.entry;
  });
  order_.resize(count);
  for (std::size_t i = 0; i < count; ++i) order_[i] = items[i].entry;
}

// Lays the folded keys out in name order, so that a query reads them front to back, with each
// entry's bits and the answers to one-character queries.
void SearchIndex::Lay(const std::u16string& staged, const std::vector<Key>& stagedKeys) {
  const std::size_t count = order_.size();
  keys_.resize(count);
  masks_.resize(count);
  std::uint32_t end = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Key& from = stagedKeys[order_[i]];
    keys_[i] = {end, from.length, from.altLength};
    end += from.length + from.altLength;
  }
  folded_.resize(end);
  // Each half's one-character answers, the second's put after the first's.
  std::vector<Single> halves[2];
  OnTwoThreads(count, [&](std::size_t from, std::size_t to) {
    std::vector<Single>& singles = halves[from == 0 ? 0 : 1];
    singles.resize(kExactLetterBits);
    for (std::size_t i = from; i < to; ++i) {
      const Key& k = keys_[i];
      const Key& source = stagedKeys[order_[i]];
      std::copy_n(staged.data() + source.begin, k.length + k.altLength, folded_.data() + k.begin);
      const std::u16string_view key(folded_.data() + k.begin, k.length);
      const std::u16string_view alt(folded_.data() + k.begin + k.length, k.altLength);
      Masks& m = masks_[i];
      AddBits(key, m.letters, m.pairs);
      AddBits(alt, m.letters, m.pairs);
      for (std::uint64_t bits = m.letters & ((std::uint64_t{1} << kExactLetterBits) - 1); bits != 0;
           bits &= bits - 1) {
        const int bit = std::countr_zero(bits);
        const char16_t c = ExactLetter(bit);
        // It is in one of the keys: where decides the group.
        int rank = 2;
        if (!key.empty() && key[0] == c) rank = key.size() == 1 ? 0 : 1;
        if (rank != 0 && !alt.empty() && alt[0] == c)
          rank = std::min(rank, alt.size() == 1 ? 0 : 1);
        Single& single = singles[static_cast<std::size_t>(bit)];
        ++single.total;
        if (single.groups[rank].size() < kSingleLimit) {
          single.groups[rank].push_back(static_cast<std::uint32_t>(i));
        }
      }
    }
  });
  singles_ = std::move(halves[0]);
  if (!halves[1].empty()) {
    for (std::size_t bit = 0; bit < singles_.size(); ++bit) {
      Single& single = singles_[bit];
      const Single& more = halves[1][bit];
      single.total += more.total;
      for (int rank = 0; rank < 3; ++rank) {
        auto& group = single.groups[rank];
        for (const std::uint32_t i : more.groups[rank]) {
          if (group.size() == kSingleLimit) break;
          group.push_back(i);
        }
      }
    }
  }
  // Whole blocks that cannot hold a query are passed over at once.
  blocks_.resize((count + kBlock - 1) / kBlock);
  for (std::size_t i = 0; i < count; ++i) {
    blocks_[i / kBlock].letters |= masks_[i].letters;
    blocks_[i / kBlock].pairs |= masks_[i].pairs;
  }
}

QString SearchIndex::FoldQuery(const QString& text) { return text.trimmed().toCaseFolded(); }

bool SearchIndex::AnswersAtOnce(const QString& folded, std::size_t limit) const {
  return folded.size() == 1 && limit <= kSingleLimit && !singles_.empty() &&
         (LetterBit(folded[0].unicode()) & ((std::uint64_t{1} << kExactLetterBits) - 1)) != 0;
}

SearchMatches SearchIndex::Find(const QString& folded, std::size_t limit,
                                const std::vector<std::uint32_t>* candidates,
                                std::vector<std::uint32_t>* matched) const {
  SearchMatches result;
  if (matched) matched->clear();
  if (folded.isEmpty()) return result;
  const auto assemble = [&](const std::vector<std::uint32_t>(&groups)[3]) {
    for (const auto& group : groups) {
      for (const std::uint32_t i : group) {
        if (result.entries.size() >= limit) return;
        result.entries.push_back(i);
      }
    }
  };
  if (!candidates && !matched && AnswersAtOnce(folded, limit)) {
    const Single& single =
        singles_[static_cast<std::size_t>(std::countr_zero(LetterBit(folded[0].unicode())))];
    result.total = single.total;
    assemble(single.groups);
    return result;
  }
  const std::u16string_view query(reinterpret_cast<const char16_t*>(folded.utf16()),
                                  static_cast<std::size_t>(folded.size()));
  Masks need;
  AddBits(query, need.letters, need.pairs);
  const char16_t* all = folded_.data();
  std::vector<std::uint32_t> groups[3];
  const auto visit = [&](std::uint32_t i) {
    const Masks& m = masks_[i];
    if ((m.letters & need.letters) != need.letters || (m.pairs & need.pairs) != need.pairs) return;
    const Key& k = keys_[i];
    int rank = Rank({all + k.begin, k.length}, query);
    if (k.altLength != 0 && rank != 0) {
      rank = std::min(rank, Rank({all + k.begin + k.length, k.altLength}, query));
    }
    if (rank == 3) return;
    ++result.total;
    if (matched) matched->push_back(i);
    if (groups[rank].size() < limit) groups[rank].push_back(i);
  };
  if (candidates) {
    for (const std::uint32_t i : *candidates) visit(i);
  } else {
    const auto count = static_cast<std::uint32_t>(keys_.size());
    for (std::uint32_t block = 0; block < blocks_.size(); ++block) {
      const Masks& m = blocks_[block];
      if ((m.letters & need.letters) != need.letters || (m.pairs & need.pairs) != need.pairs) {
        continue;
      }
      const std::uint32_t end = std::min(count, (block + 1) * kBlock);
      for (std::uint32_t i = block * kBlock; i < end; ++i) visit(i);
    }
  }
  assemble(groups);
  return result;
}

SearchMatches SearchSession::Find(const QString& text, std::size_t limit) {
  if (!index_) return {};
  const QString query = SearchIndex::FoldQuery(text);
  // Queries that the new one does not extend tell nothing about its matches.
  while (!levels_.empty() && !query.startsWith(levels_.back().query)) levels_.pop_back();
  if (query.isEmpty()) return {};
  // Such a query costs nothing, and its matches would be most of the board: not kept.
  if (levels_.empty() && index_->AnswersAtOnce(query, limit)) return index_->Find(query, limit);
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
