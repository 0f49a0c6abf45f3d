#include "search/search_index.h"

#include <QHash>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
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

namespace {

// part.number, as PinKey writes it, in one allocation.
QString PinKeyText(const QString& part, std::int16_t number) {
  char digits[8];
  const auto digitsEnd = std::to_chars(digits, digits + sizeof digits, int{number}).ptr;
  QString name(part.size() + 1 + (digitsEnd - digits), Qt::Uninitialized);
  QChar* out = name.data();
  out = std::copy(part.cbegin(), part.cend(), out);
  *out++ = u'.';
  for (const char* d = digits; d != digitsEnd; ++d) *out++ = QLatin1Char(*d);
  return name;
}

// The stages before free what they used in many pieces and on several threads, which the
// allocator keeps for later; handing it back first keeps the peak of the next stage down.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

SearchSource::SearchSource(const BoardLists& board) {
  const auto sideBit = [](bool top) { return top ? SearchEntry::kTop : SearchEntry::kBottom; };
  parts.reserve(board.topParts.size() + board.bottomParts.size());
  for (const bool top : {true, false}) {
    for (const PartBox& part : top ? board.topParts : board.bottomParts) {
      if (!part.name.isEmpty()) parts.push_back({part.name, sideBit(top)});
    }
  }
  pins.reserve(board.topPins.size() + board.bottomPins.size());
  NameTable table;
  const auto text = [&](const QString& name) {
    return table.FindOrAdd(name, [&] {
      texts.push_back(name);
      return static_cast<std::uint32_t>(texts.size() - 1);
    });
  };
  for (const bool top : {true, false}) {
    for (const PinRecord& pin : top ? board.topPins : board.bottomPins) {
      // A through-hole pin stands in both lists: it is one pin, listed once, on both sides.
      if (!top && pin.layer == 0) continue;
      const auto sides = static_cast<std::uint8_t>(
          top && pin.layer == 0 ? SearchEntry::kTop | SearchEntry::kBottom : sideBit(top));
      pins.push_back({pin.net, text(pin.name), pin.pin, sides});
      if (pinParts.empty() || pinParts.back().part != pin.part) pinParts.push_back({pin.part, 0});
      ++pinParts.back().pins;
    }
  }
  nails.reserve(board.topNails.size() + board.bottomNails.size());
  for (const bool top : {true, false}) {
    for (const NailRecord& nail : top ? board.topNails : board.bottomNails) {
      nails.push_back({nail.nail, nail.netName, sideBit(top)});
    }
  }
}

SearchIndex::SearchIndex(const BoardLists& board) : SearchIndex(SearchSource(board)) {}

SearchIndex::SearchIndex(SearchSource&& source) {
  Staged staged;
  Collect(std::move(source), staged);
  GiveBackFreedMemory();
  Sort(staged);
  GiveBackFreedMemory();
  Lay(staged);
}

SearchIndex::Key SearchIndex::LengthOf(const Staged& staged, std::uint32_t at) const {
  if (at < partCount_) return staged.keys[at];
  at -= static_cast<std::uint32_t>(partCount_);
  if (at >= pins_.size()) return staged.keys[at - pins_.size() + partCount_];
  const PinEntry& pin = pins_[at];
  char digits[8];
  const auto digitCount =
      std::to_chars(digits, digits + sizeof digits, int{pin.number}).ptr - digits;
  const std::uint32_t part = staged.pinParts[pin.part].length + 1;
  return {0, part + static_cast<std::uint32_t>(digitCount),
          pin.named ? part + staged.pinNames[pin.name].length : 0};
}

void SearchIndex::KeyOf(const Staged& staged, std::uint32_t at, std::u16string& scratch,
                        std::u16string_view& key, std::u16string_view& alt) const {
  const std::u16string_view texts(staged.texts);
  alt = {};
  if (at < partCount_ || at - partCount_ >= pins_.size()) {
    const Key& k = staged.keys[at < partCount_ ? at : at - pins_.size()];
    key = texts.substr(k.begin, k.length);
    return;
  }
  const PinEntry& pin = pins_[at - partCount_];
  const Key& part = staged.pinParts[pin.part];
  char digits[8];
  const auto digitsEnd = std::to_chars(digits, digits + sizeof digits, int{pin.number}).ptr;
  scratch.assign(texts.substr(part.begin, part.length));
  scratch.push_back(u'.');
  scratch.append(digits, digitsEnd);
  const std::size_t length = scratch.size();
  if (pin.named) {
    const Key& name = staged.pinNames[pin.name];
    scratch.append(scratch, 0, part.length + 1);
    scratch.append(texts.substr(name.begin, name.length));
  }
  key = std::u16string_view(scratch).substr(0, length);
  alt = std::u16string_view(scratch).substr(length);
}

SearchEntry SearchIndex::At(std::uint32_t at) const {
  if (at < partCount_) return entries_[at];
  at -= static_cast<std::uint32_t>(partCount_);
  if (at < pins_.size()) {
    const PinEntry& pin = pins_[at];
    SearchEntry entry;
    entry.kind = SearchEntry::Kind::Pin;
    entry.sides = pin.sides;
    entry.name = PinKeyText(pinParts_[pin.part], pin.number);
    entry.pinName = pinNames_[pin.name];
    return entry;
  }
  at -= static_cast<std::uint32_t>(pins_.size());
  at += static_cast<std::uint32_t>(partCount_);
  return at < entries_.size() ? entries_[at] : nets_[at - entries_.size()];
}

QString SearchIndex::NameAt(std::uint32_t at) const {
  if (at >= partCount_ && at - partCount_ < pins_.size()) {
    const PinEntry& pin = pins_[at - partCount_];
    return PinKeyText(pinParts_[pin.part], pin.number);
  }
  return At(at).name;
}

SearchEntry::Kind SearchIndex::KindAt(std::uint32_t at) const {
  if (at < partCount_) return SearchEntry::Kind::Part;
  if (at - partCount_ < pins_.size()) return SearchEntry::Kind::Pin;
  at -= static_cast<std::uint32_t>(pins_.size());
  return at < entries_.size() ? entries_[at].kind : SearchEntry::Kind::Net;
}

// Gathers the entries with their folded keys, in the order found. Nets are counted on another
// thread meanwhile: looking a name up for every pin is the longest part.
void SearchIndex::Collect(SearchSource&& source, Staged& staged) {
  using Kind = SearchEntry::Kind;
  std::jthread netCounter = Beside([&] {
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
    for (const SearchSource::Pin& pin : source.pins) {
      if (pin.net.isEmpty()) continue;
      SearchEntry& entry = net(pin.net);
      ++entry.pins;
      entry.sides |= pin.sides;
    }
    for (const SearchSource::Nail& nail : source.nails) {
      if (nail.net.isEmpty()) continue;
      SearchEntry& entry = net(nail.net);
      ++entry.nails;
      entry.sides |= nail.sides;
    }
  });

  const std::size_t reserve = source.parts.size() + source.nails.size();
  entries_.reserve(reserve);
  staged.keys.reserve(reserve);
  staged.texts.reserve(reserve * 8);
  const auto fold = [&](QStringView text) {
    Key k;
    k.begin = static_cast<std::uint32_t>(staged.texts.size());
    AppendFolded(staged.texts, text);
    k.length = static_cast<std::uint32_t>(staged.texts.size()) - k.begin;
    return k;
  };
  const auto stage = [&](QStringView key) { staged.keys.push_back(fold(key)); };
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
  for (const SearchSource::Named& part : source.parts) {
    named(parts, Kind::Part, part.name).sides |= part.sides;
  }
  partCount_ = entries_.size();
  pins_.reserve(source.pins.size());
  pinParts_.reserve(source.pinParts.size());
  // The pins' names are each a different text already; the net counter does not read them.
  pinNames_ = std::move(source.texts);
  staged.pinNames.reserve(pinNames_.size());
  for (const QString& name : pinNames_) staged.pinNames.push_back(fold(name));
  staged.pinParts.reserve(source.pinParts.size());
  std::size_t pinAt = 0;
  for (const SearchSource::PartRun& run : source.pinParts) {
    const auto part = static_cast<std::uint32_t>(pinParts_.size());
    pinParts_.push_back(run.part);
    staged.pinParts.push_back(fold(run.part));
    if (const std::uint32_t box = parts.Find(run.part); box != NameTable::kNone) {
      entries_[box].pins += run.pins;
    }
    for (std::uint32_t n = 0; n < run.pins; ++n) {
      const SearchSource::Pin& pin = source.pins[pinAt++];
      const QString& pinName = pinNames_[pin.name];
      char digits[8];
      const auto digitsEnd = std::to_chars(digits, digits + sizeof digits, int{pin.number}).ptr;
      // A pin named as its number has no second key: it would add nothing to match.
      const bool named =
          !pinName.isEmpty() && QStringView(pinName) != QLatin1String(digits, digitsEnd - digits);
      pins_.push_back({part, pin.name, pin.number, pin.sides, named});
    }
  }
  NameTable nails;
  for (const SearchSource::Nail& nail : source.nails) {
    if (!nail.name.isEmpty()) named(nails, Kind::Nail, nail.name).sides |= nail.sides;
  }
  if (netCounter.joinable()) netCounter.join();
  // What remains to do reads none of the board.
  source = SearchSource();
  for (const SearchEntry& net : nets_) stage(net.name);
}

// Puts the entries in natural name order: natural keys made once, compared by their first eight
// bytes as one number, and in full only when those are equal.
void SearchIndex::Sort(const Staged& staged) {
  const std::size_t count = Count();
  std::vector<std::uint32_t> naturalBegin(count + 1);
  struct Item {
    std::uint64_t prefix;
    std::uint32_t entry;
  };
  std::vector<Item> items(count);
  // Each half into a buffer of its own, the second then put after the first.
  std::string halves[2];
  OnTwoThreads(count, [&](std::size_t from, std::size_t to) {
    std::string& natural = halves[from == 0 ? 0 : 1];
    std::size_t length = 0;
    for (std::size_t i = from; i < to; ++i) {
      length += LengthOf(staged, static_cast<std::uint32_t>(i)).length + 2;
    }
    natural.reserve(length);
    std::u16string scratch;
    std::u16string_view key;
    std::u16string_view alt;
    for (std::size_t i = from; i < to; ++i) {
      KeyOf(staged, static_cast<std::uint32_t>(i), scratch, key, alt);
      naturalBegin[i] = static_cast<std::uint32_t>(natural.size());
      AppendNaturalKey(natural, key);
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
  // Same folded name: stored spelling, then kind, then the order found (pins of one name).
  SortOnTwoThreads(items, [&](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const std::string_view ka =
        keys.substr(naturalBegin[a.entry], naturalBegin[a.entry + 1] - naturalBegin[a.entry]);
    const std::string_view kb =
        keys.substr(naturalBegin[b.entry], naturalBegin[b.entry + 1] - naturalBegin[b.entry]);
    if (const int c = ka.compare(kb); c != 0) return c < 0;
    const QString na = NameAt(a.entry);
    const QString nb = NameAt(b.entry);
    if (na != nb) return na < nb;
    const SearchEntry::Kind kindA = KindAt(a.entry);
    const SearchEntry::Kind kindB = KindAt(b.entry);
    if (kindA != kindB) return kindA < kindB;
    return a.entry < b.entry;
  });
  order_.resize(count);
  for (std::size_t i = 0; i < count; ++i) order_[i] = items[i].entry;
}

// Lays the folded keys out in name order, so that a query reads them front to back, with each
// entry's bits and the answers to one-character queries.
void SearchIndex::Lay(const Staged& staged) {
  const std::size_t count = order_.size();
  keys_.resize(count);
  masks_.resize(count);
  std::uint32_t end = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Key from = LengthOf(staged, order_[i]);
    keys_[i] = {end, from.length, from.altLength};
    end += from.length + from.altLength;
  }
  folded_.resize(end);
  // Each half's one-character answers, the second's put after the first's.
  std::vector<Single> halves[2];
  OnTwoThreads(count, [&](std::size_t from, std::size_t to) {
    std::vector<Single>& singles = halves[from == 0 ? 0 : 1];
    singles.resize(kExactLetterBits);
    std::u16string scratch;
    for (std::size_t i = from; i < to; ++i) {
      const Key& k = keys_[i];
      std::u16string_view key;
      std::u16string_view alt;
      KeyOf(staged, order_[i], scratch, key, alt);
      std::copy(key.begin(), key.end(), folded_.data() + k.begin);
      std::copy(alt.begin(), alt.end(), folded_.data() + k.begin + k.length);
      key = std::u16string_view(folded_.data() + k.begin, k.length);
      alt = std::u16string_view(folded_.data() + k.begin + k.length, k.altLength);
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
