/*
 * Turns check rules into QSettings values and back, and builds default rules from a board's units.
 * Every key lives under one group. When a key is missing or unreadable, reading keeps the value
 * CheckRules() starts with. Each distance is stored as text, so an empty text can mean "not
 * checked", which is different from a missing key. Writing clears the group first, so a later read
 * sees only what was written.
 */
#include "checks/check_rules.h"

#include <QLocale>
#include <QSettings>
#include <cmath>

namespace velmora {

namespace {

constexpr char kGroup[] = "checkRules";
constexpr double kDefaultMillimetres = 2.54;  // 100 mil

// A kept distance: an empty text stands for "none", so that it differs from nothing kept.
std::optional<double> ReadDistance(const QSettings& settings, const QString& key,
                                   std::optional<double> fallback) {
  if (!settings.contains(key)) return fallback;
  const QString text = settings.value(key).toString();
  // A key that is present but empty turns the check off, while a missing key keeps the fallback.
  if (text.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = text.toDouble(&ok);
  // A text that is not a number, or is infinite, NaN or negative, keeps the fallback. For example,
  // "-1" read for minSpacing leaves 100.
  return ok && std::isfinite(value) && value >= 0 ? std::optional(value) : fallback;
}

QString DistanceText(std::optional<double> value) {
  // Shortest round-trip form, so reading the text back gives the same double. None becomes the
  // empty text that ReadDistance reads as none.
  return value ? QString::number(*value, 'g', QLocale::FloatingPointShortest) : QString();
}

}  // namespace

CheckRules DefaultCheckRules(const BoardUnits& units) {
  CheckRules rules;
  rules.unit = units.ReportedUnits();
  // When the units are unknown, a physical default can't be placed on the board, so both checks
  // are off.
  if (units.isKnown()) {
    rules.minSpacing = rules.minEdge = rules.unit.FromMillimetres(kDefaultMillimetres);
  } else {
    rules.minSpacing = rules.minEdge = std::nullopt;
  }
  return rules;
}

CheckRules ReadCheckRules(QSettings& settings) {
  CheckRules rules;
  settings.beginGroup(kGroup);
  if (settings.contains("unit")) {
    const QString unit = settings.value("unit").toString();
    // An empty unit text gives default-constructed BoardUnits. A text that doesn't parse keeps
    // Mils.
    rules.unit = unit.isEmpty() ? BoardUnits() : BoardUnits::Parse(unit).value_or(rules.unit);
  }
  rules.minSpacing = ReadDistance(settings, "minSpacing", rules.minSpacing);
  rules.minEdge = ReadDistance(settings, "minEdge", rules.minEdge);
  const int count = settings.beginReadArray("typeRules");
  for (int i = 0; i < count; ++i) {
    settings.setArrayIndex(i);
    // A row with no minimum (missing, empty or invalid) or an empty type is dropped, so the rules
    // kept may be fewer than count.
    const std::optional<double> minimum = ReadDistance(settings, "minimum", std::nullopt);
    const QString a = settings.value("typeA").toString();
    const QString b = settings.value("typeB").toString();
    if (minimum && !a.isEmpty() && !b.isEmpty()) rules.typeRules.push_back({a, b, *minimum});
  }
  settings.endArray();
  settings.endGroup();
  return rules;
}

void WriteCheckRules(QSettings& settings, const CheckRules& rules) {
  settings.beginGroup(kGroup);
  // Inside the group, remove("") removes all of the group's keys.
  settings.remove("");  // no type rule of an older, longer list stays behind
  settings.setValue("unit", rules.unit.ToText());
  settings.setValue("minSpacing", DistanceText(rules.minSpacing));
  settings.setValue("minEdge", DistanceText(rules.minEdge));
  settings.beginWriteArray("typeRules", int(rules.typeRules.size()));
  for (int i = 0; i < int(rules.typeRules.size()); ++i) {
    settings.setArrayIndex(i);
    settings.setValue("typeA", rules.typeRules[size_t(i)].typeA);
    settings.setValue("typeB", rules.typeRules[size_t(i)].typeB);
    settings.setValue("minimum", DistanceText(rules.typeRules[size_t(i)].minimum));
  }
  settings.endArray();
  settings.endGroup();
}

}  // namespace velmora
