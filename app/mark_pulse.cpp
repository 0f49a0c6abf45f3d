/*
 * Drives the find ring's pulse: a 30 ms timer emits beat until 1200 ms have passed, and Emphasis
 * turns the elapsed time into a strength that beats three times while it fades.
 */
#include "app/mark_pulse.h"

#include <cmath>
#include <numbers>

namespace velmora {

namespace {

constexpr int kPulseMs = 1200;
constexpr int kBeats = 3;

}  // namespace

MarkPulse::MarkPulse(QObject* parent) : QObject(parent) {
  timer_.setInterval(30);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // The last tick stops the timer before its beat, so that paint then reads Emphasis 0 and draws
    // the steady ring.
    if (clock_.elapsed() >= kPulseMs) timer_.stop();
    emit beat();
  });
}

void MarkPulse::Start() {
  clock_.start();
  timer_.start();
  emit beat();
}

double MarkPulse::Emphasis() const {
  if (!timer_.isActive()) return 0;
  const double t = clock_.elapsed() / double(kPulseMs);
  if (t >= 1) return 0;
  // For example, at 200 ms t is 1/6, so the sine is 1 and the emphasis is 5/6.
  return (1 - t) * std::abs(std::sin(t * kBeats * std::numbers::pi));
}

}  // namespace velmora
