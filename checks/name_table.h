#pragma once
// Names compared as the database compares them, letter case aside, numbered in the order first
// met. Built for a million look-ups: an open-addressed table whose slot, one cache line, holds a
// short name's folded characters, so that a look-up touches one line of memory for most names;
// the reader shares equal texts, so a run of rows naming the same thing is looked up once.

#include <QString>
#include <cstdint>
#include <vector>

namespace velmora {

class NameTable {
 public:
  explicit NameTable(std::size_t expected = 0);

  // The number of name, or -1 when it was never added.
  int Find(const QString& name);
  // The number of name, given the next number when new; added tells which.
  int Add(const QString& name, bool& added) { return Add(name, HashOf(name), added); }

  // For a run of look-ups: hash the names of a block first and fetch their slots ahead, so that
  // the block's slots come from memory together rather than one after another.
  static std::uint64_t HashOf(const QString& name);
  void Prefetch(std::uint64_t hash) const {
    __builtin_prefetch(&slots_[std::size_t(hash) & (slots_.size() - 1)]);
  }
  int Add(const QString& name, std::uint64_t hash, bool& added);

  std::size_t size() const { return names_.size(); }
  // The name as first met.
  const QString& Name(int id) const { return names_[std::size_t(id)]; }

 private:
  static constexpr int kInline = 24;

  struct alignas(64) Slot {
    std::uint64_t hash = 0;
    std::int32_t id = -1;
    std::uint16_t length = 0;  // of folded when the name is short enough to be held here
    char16_t folded[kInline] = {};
  };

  bool Matches(const Slot& slot, const QString& name) const;

  std::size_t Probe(const QString& name, std::uint64_t hash) const;
  void Fill(Slot& slot, const QString& name, std::uint64_t hash, int id) const;
  void Grow();
  bool Same(const QString& name) const {
    return !last_.isNull() && name.constData() == last_.constData() && name.size() == last_.size();
  }

  std::vector<Slot> slots_;  // a power of two, at most half full
  std::vector<QString> names_;
  QString last_;
  int lastId_ = -1;
};

}  // namespace velmora
