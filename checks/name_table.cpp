/*
 * Numbers names in the order they are first added, and treats names that differ only in letter
 * case as one. Each name is folded one UTF-16 unit at a time, hashed, and placed by linear probing
 * in a power-of-two slot array that is kept at most half full. Find and Add remember the last
 * text, so a repeat of the same shared text skips hashing and probing.
 */
#include "checks/name_table.h"

#include <bit>

namespace velmora {

namespace {

char16_t Folded(char16_t c) {
  // ASCII is folded by hand, which skips the library call in the common case.
  if (c < 128) return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
  // One unit at a time, halves of surrogate pairs as they are: the hash and the comparison fold
  // alike, which is all a table needs.
  if (QChar::isSurrogate(c)) return c;
  return char16_t(QChar::toCaseFolded(char32_t(c)));
}

std::uint64_t Hash(const QString& name) {
  std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a, mixed at the end
  for (const QChar c : name) {
    hash = (hash ^ Folded(c.unicode())) * 0x100000001b3u;
  }
  // The slot index uses only the low bits, so the high bits are mixed down into them.
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9u;
  return hash ^ (hash >> 32);
}

bool FoldedEqual(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  // Equal sizes and shared data mean the same text, so the fold is skipped.
  if (a.constData() == b.constData()) return true;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (Folded(a[i].unicode()) != Folded(b[i].unicode())) return false;
  }
  return true;
}

}  // namespace

NameTable::NameTable(std::size_t expected) {
  // The slot count is twice the expected count rounded up to a power of two, and at least 16: 100
  // expected gives 256 slots.
  slots_.resize(std::bit_ceil(std::max<std::size_t>(16, expected * 2)));
  names_.reserve(expected);
}

bool NameTable::Matches(const Slot& slot, const QString& name) const {
  if (name.size() > kInline) return FoldedEqual(names_[std::size_t(slot.id)], name);
  if (slot.length != name.size()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (slot.folded[i] != Folded(name[i].unicode())) return false;
  }
  return true;
}

void NameTable::Fill(Slot& slot, const QString& name, std::uint64_t hash, int id) const {
  slot.hash = hash;
  slot.id = id;
  // A long name is compared with the name kept whole; length 0 never matches a long one.
  if (name.size() > kInline) return;
  slot.length = std::uint16_t(name.size());
  for (qsizetype i = 0; i < name.size(); ++i) slot.folded[i] = Folded(name[i].unicode());
}

std::size_t NameTable::Probe(const QString& name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // The loop ends because the table is never full, so an empty slot is always met.
  for (std::size_t at = std::size_t(hash) & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.id < 0) return at;
    if (slot.hash == hash && Matches(slot, name)) return at;
  }
}

int NameTable::Find(const QString& name) {
  if (Same(name)) return lastId_;
  const Slot& slot = slots_[Probe(name, Hash(name))];
  last_ = name;
  lastId_ = slot.id;
  return lastId_;
}

std::uint64_t NameTable::HashOf(const QString& name) { return Hash(name); }

int NameTable::Add(const QString& name, std::uint64_t hash, bool& added) {
  added = false;
  // A cached miss (lastId_ of -1) is not reused here, because that name must still be added.
  if (Same(name) && lastId_ >= 0) return lastId_;
  Slot& slot = slots_[Probe(name, hash)];
  int id = slot.id;
  if (id < 0) {
    added = true;
    id = int(names_.size());
    Fill(slot, name, hash, id);
    names_.push_back(name);
    // This keeps the table at most half full: with 16 slots, the 9th name makes 18 > 16 and
    // doubles the table to 32 slots.
    if (names_.size() * 2 > slots_.size()) Grow();
  }
  last_ = name;
  lastId_ = id;
  return id;
}

void NameTable::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id < 0) continue;
    // Each slot is reinserted by its stored hash; ids and names_ stay as they are.
    std::size_t at = std::size_t(slot.hash) & mask;
    while (slots_[at].id >= 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace velmora
