/*
 * Runs a board's nail checks in one pass through Checker, in this order: the rules are converted
 * to board units, then net coverage, duplicate nail names, spacing pairs on each side and distance
 * to the edge, each adding findings to a list for its kind. Run then records each kind's count and
 * moves the lists into report.findings, grouped in kind order. NameTable gives each distinct name
 * a dense id in first-seen order, and that id indexes a parallel vector (nets, uses or nailTypes).
 * CheckBoard is the entry point, and Errors and Warnings sum the stored counts by severity.
 */
#include "checks/board_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "checks/board_edge.h"
#include "checks/nail_pairs.h"
#include "checks/name_table.h"

namespace velmora {

namespace {

// Sets the four fields every finding has; kind-specific fields keep their defaults.
Finding Found(CheckKind check, const QString& name, BoardSides sides, QPointF at) {
  Finding finding;
  finding.check = check;
  finding.name = name;
  finding.sides = sides;
  finding.at = at;
  return finding;
}

// An empty string counts as blank, because the loop makes no pass and returns true.
bool IsBlank(const QString& text) {
  for (const QChar c : text) {
    if (!c.isSpace()) return false;
  }
  return true;
}

// firstPin is the position of the pin that first named the net, and firstNail that of the first
// nail found on it.
struct Net {
  QString name;
  BoardSides pinSides;
  QPointF firstPin;
  int nails = 0;
  BoardSides nailSides;
  QPointF firstNail;
};

// The nets and their pins; a through-hole pin (layer 0) is listed on both sides and counted once.
std::vector<Net> NetsOf(const BoardFileData& board, NameTable& index) {
  std::vector<Net> nets;
  // A million pins name their nets in no order: a block's names are hashed and their slots and
  // the next block's texts fetched ahead, so the waits for memory overlap.
  constexpr std::size_t kBlock = 16;
  // Hashes for one block of up to 16 pins; a block's hashes are all taken, and their slots
  // prefetched, before any of its pins is added.
  std::array<std::uint64_t, kBlock> hashes{};
  const auto addAll = [&](const std::vector<PinRow>& pins, bool bottom) {
    for (std::size_t start = 0; start < pins.size(); start += kBlock) {
      const std::size_t end = std::min(start + kBlock, pins.size());
      for (std::size_t i = start; i < end; ++i) {
        // Starts fetching the text of the pin one block ahead, so its memory is on the way when
        // the next block is hashed.
        if (i + kBlock < pins.size()) __builtin_prefetch(pins[i + kBlock].net.constData());
        hashes[i - start] = NameTable::HashOf(pins[i].net);
        index.Prefetch(hashes[i - start]);
      }
      for (std::size_t i = start; i < end; ++i) {
        const PinRow& pin = pins[i];
        // Pins with a blank net are skipped, and so are layer-0 pins in the bottom list, because
        // their top-list copy already counted for both sides.
        if ((bottom && pin.layer == 0) || IsBlank(pin.net)) continue;
        bool added = false;
        // Ids are handed out in order, so when added is true, the push_back puts the new net at
        // index id.
        const int id = index.Add(pin.net, hashes[i - start], added);
        if (added) nets.push_back({pin.net, {}, QPointF(pin.x, pin.y), 0, {}, {}});
        // A bottom-list pin marks Bottom, a top-list layer-0 pin marks both sides, and any other
        // top-list pin marks Top.
        nets[size_t(id)].pinSides |= bottom           ? BoardSides(BoardSide::Bottom)
                                     : pin.layer == 0 ? BoardSide::Top | BoardSide::Bottom
                                                      : BoardSides(BoardSide::Top);
      }
    }
  };
  addAll(board.topPins, false);
  addAll(board.bottomPins, true);
  return nets;
}

// "A/B" of two nails' types: pairs of one pair of types are many, so the text is shared.
class TypePairText {
 public:
  // The cache is hit only when both strings share storage with the previous call's, as copies of
  // the same row values do; equal text in other storage just rebuilds. The returned reference
  // stays valid until the next rebuild.
  const QString& Of(const QString& a, const QString& b) {
    if (!(a.constData() == a_.constData() && a.size() == a_.size() &&
          b.constData() == b_.constData() && b.size() == b_.size())) {
      a_ = a;
      b_ = b;
      text_ = a + '/' + b;
    }
    return text_;
  }

 private:
  QString a_;
  QString b_;
  QString text_;
};

struct SideNails {
  const std::vector<NailRow>& rows;
  BoardSide side;
};

class Checker {
 public:
  // Holds references to the board and the rules, so both must outlive Run; Run moves the report
  // out and is meant to be called once.
  Checker(const BoardFileData& board, const CheckRules& rules, const BoardUnits& units)
      : board_(board), rules_(rules) {
    report_.units = units;
  }

  CheckReport Run() {
    ResolveRules();
    Coverage();
    Names();
    for (const SideNails side : Sides()) Pairs(side);
    Edges();
    for (auto& list : found_) {
      // The list's offset within found_ is its CheckKind value.
      report_.counts[size_t(&list - found_.data())] = int(list.size());
    }
    std::size_t total = 0;
    for (const auto& list : found_) total += list.size();
    report_.findings.reserve(total);
    for (auto& list : found_) {
      std::move(list.begin(), list.end(), std::back_inserter(report_.findings));
      // Assigning an empty vector releases the moved-from list's storage.
      list = {};
    }
    return std::move(report_);
  }

 private:
  std::array<SideNails, 2> Sides() const {
    return {SideNails{board_.topNails, BoardSide::Top},
            SideNails{board_.bottomNails, BoardSide::Bottom}};
  }

  void Add(Finding finding) { found_[size_t(finding.check)].push_back(std::move(finding)); }

  // The rules in board units; a rule in a physical unit means nothing on a board of unknown scale.
  void ResolveRules() {
    const BoardUnits& units = report_.units;
    // A distance that cannot be converted becomes 0, and every later use treats 0 as no rule.
    const auto convert = [&](double d) {
      return ConvertDistance(d, rules_.unit, units).value_or(0.0);
    };
    if (rules_.unit.isKnown() && !units.isKnown()) {
      report_.notes << QString(
                           "Spacing and edge are not checked: the rules are in %1 and the "
                           "board's units are unknown.")
                           .arg(rules_.unit.ReportedName());
    }
    report_.minSpacing = rules_.minSpacing ? convert(*rules_.minSpacing) : 0;
    report_.minEdge = rules_.minEdge ? convert(*rules_.minEdge) : 0;
    for (const TypeSpacingRule& rule : rules_.typeRules) {
      typeRules_.push_back({rule.typeA, rule.typeB, convert(rule.minimum)});
    }
    double smallest = std::numeric_limits<double>::infinity();
    for (const double d : {report_.minSpacing, report_.minEdge}) {
      if (d > 0) smallest = std::min(smallest, d);
    }
    for (const TypeSpacingRule& rule : typeRules_) {
      if (rule.minimum > 0) smallest = std::min(smallest, rule.minimum);
    }
    // Pairs closer than a hundredth of the smallest positive rule count as doubled; for example,
    // spacing 50 and edge 20 give 0.2. With no positive rule, the threshold is 0.
    report_.doubledBelow = std::isfinite(smallest) ? smallest / 100 : 0;
  }

  void Coverage() {
    // Nets have a few pins each: a guess that saves the table most of its growing.
    NameTable netIndex((board_.topPins.size() + board_.bottomPins.size()) / 8);
    std::vector<Net> nets = NetsOf(board_, netIndex);
    NameTable types;
    for (const SideNails side : Sides()) {
      for (const NailRow& nail : side.rows) {
        CountType(types, nail.type, side.side);
        // A nail with a blank net is reported as NoNet; a net name that no pin uses is reported as
        // NoPin, with the name as detail.
        if (IsBlank(nail.netName)) {
          Add(Found(CheckKind::NoNet, nail.nail, side.side, QPointF(nail.x, nail.y)));
          continue;
        }
        const int id = netIndex.Find(nail.netName);
        if (id < 0) {
          Finding finding = Found(CheckKind::NoPin, nail.nail, side.side, QPointF(nail.x, nail.y));
          finding.detail = nail.netName;
          Add(std::move(finding));
          continue;
        }
        Net& net = nets[size_t(id)];
        if (net.nails++ == 0) net.firstNail = QPointF(nail.x, nail.y);
        net.nailSides |= side.side;
      }
      (side.side == BoardSide::Top ? report_.topNails : report_.bottomNails) =
          int(side.rows.size());
    }
    report_.netsWithPins = int(nets.size());
    for (const Net& net : nets) {
      // A net with no nail is reported as Uncovered at its first pin; one with more than one nail
      // is reported as Multiple at its first nail, with the nail count.
      if (net.nails == 0) {
        Add(Found(CheckKind::Uncovered, net.name, net.pinSides, net.firstPin));
      } else {
        ++report_.coveredNets;
        if (net.nails > 1) {
          Finding finding = Found(CheckKind::Multiple, net.name, net.nailSides, net.firstNail);
          finding.count = net.nails;
          Add(std::move(finding));
        }
      }
    }
    // The sort comes after all counting, so reordering nailTypes no longer matters to the ids in
    // the local types table.
    std::sort(report_.nailTypes.begin(), report_.nailTypes.end(),
              [](const NailTypeCount& a, const NailTypeCount& b) {
                return a.type.compare(b.type, Qt::CaseInsensitive) < 0;
              });
  }

  // nailTypes is filled in the table's id order, so id indexes the entry for this type.
  void CountType(NameTable& types, const QString& type, BoardSide side) {
    bool added = false;
    const int id = types.Add(type, added);
    if (added) report_.nailTypes.push_back({type});
    NailTypeCount& count = report_.nailTypes[size_t(id)];
    ++(side == BoardSide::Top ? count.top : count.bottom);
  }

  // A nail name met again: one finding for each use after the first, which it points to.
  void Names() {
    struct Use {
      int count = 0;
      QPointF at;
    };
    NameTable names(board_.topNails.size() + board_.bottomNails.size());
    std::vector<Use> uses;
    struct Again {
      const NailRow* nail;
      BoardSide side;
      int id;
    };
    std::vector<Again> again;
    for (const SideNails side : Sides()) {
      for (const NailRow& nail : side.rows) {
        if (IsBlank(nail.nail)) continue;
        bool added = false;
        const int id = names.Add(nail.nail, added);
        if (added) uses.push_back({0, QPointF(nail.x, nail.y)});
        // Each use after the first is queued; the findings are built after every nail has been
        // seen, so their count is the name's final total.
        if (uses[size_t(id)].count++ > 0) again.push_back({&nail, side.side, id});
      }
    }
    // For a name used three times, this gives two findings, each with count 3 and pointing to the
    // first use's position.
    for (const auto& [nail, side, id] : again) {
      const Use& use = uses[size_t(id)];
      Finding finding = Found(CheckKind::Duplicate, nail->nail, side, QPointF(nail->x, nail->y));
      finding.otherAt = use.at;
      finding.count = use.count;
      Add(std::move(finding));
    }
  }

  void Pairs(const SideNails& side) {
    std::vector<NailPair> pairs;
    // complete is false when the search stopped early, which leads to the note below.
    const bool complete =
        NailPairSearch(side.rows, report_.minSpacing, typeRules_, report_.doubledBelow).Run(pairs);
    const auto doubled = std::count_if(pairs.begin(), pairs.end(),
                                       [](const NailPair& pair) { return pair.doubled; });
    // Sizes each kind's list before the loop, since doubled and spacing pairs land in separate
    // lists.
    found_[size_t(CheckKind::Doubled)].reserve(size_t(doubled));
    found_[size_t(CheckKind::Spacing)].reserve(pairs.size() - size_t(doubled));
    TypePairText types;
    for (const NailPair& pair : pairs) {
      const NailRow& a = side.rows[pair.first];
      const NailRow& b = side.rows[pair.second];
      Finding finding = Found(pair.doubled ? CheckKind::Doubled : CheckKind::Spacing, a.nail,
                              side.side, QPointF(a.x, a.y));
      finding.other = b.nail;
      finding.otherAt = QPointF(b.x, b.y);
      finding.distance = pair.distance;
      finding.limit = pair.limit;
      // Only spacing findings carry the "A/B" type pair as detail.
      if (!pair.doubled) finding.detail = types.Of(a.type, b.type);
      Add(std::move(finding));
    }
    if (!complete) {
      report_.notes << QString(
                           "The %1 side's spacing check stopped after %2 close pairs: the "
                           "rules are far looser than the nails allow (are the units right?).")
                           .arg(side.side == BoardSide::Top ? "top" : "bottom")
                           .arg(pairs.size());
    }
  }

  void Edges() {
    // A zero or negative edge rule, including one that could not be converted, skips the edge
    // check entirely.
    if (report_.minEdge <= 0) return;
    const BoardEdge edge(board_.layout, report_.minEdge);
    for (const SideNails side : Sides()) {
      for (const NailRow& nail : side.rows) {
        const EdgeDistance near = edge.Near(nail.x, nail.y);
        if (!near.tooNear) continue;
        Finding finding = Found(CheckKind::Edge, nail.nail, side.side, QPointF(nail.x, nail.y));
        // The detail is "outside" for a nail beyond the outline, and the nail's type otherwise.
        finding.detail = near.outside ? QString("outside") : nail.type;
        finding.distance = near.distance;
        finding.limit = report_.minEdge;
        Add(std::move(finding));
      }
    }
  }

  const BoardFileData& board_;
  const CheckRules& rules_;
  CheckReport report_;
  std::vector<TypeSpacingRule> typeRules_;  // in board units
  // One list per CheckKind, indexed by the kind's value.
  std::array<std::vector<Finding>, kCheckKindCount> found_;
};

}  // namespace

// Uses the counts that Run stores, so it returns 0 on a report that did not come from Run.
int CheckReport::Errors() const {
  int errors = 0;
  for (int i = 0; i < kCheckKindCount; ++i) {
    if (SeverityOf(CheckKind(i)) == Severity::Error) errors += counts[size_t(i)];
  }
  return errors;
}

int CheckReport::Warnings() const {
  int warnings = 0;
  for (int i = 0; i < kCheckKindCount; ++i) {
    if (SeverityOf(CheckKind(i)) == Severity::Warning) warnings += counts[size_t(i)];
  }
  return warnings;
}

// Builds a temporary Checker and returns its report by moving it out.
CheckReport CheckBoard(const BoardFileData& board, const CheckRules& rules,
                       const BoardUnits& units) {
  return Checker(board, rules, units).Run();
}

}  // namespace velmora
