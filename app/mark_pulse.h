#pragma once
// The beat of a find's ring: a few pulses that fade over a moment, then a steady thin ring.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace velmora {

class MarkPulse : public QObject {
  Q_OBJECT

 public:
  explicit MarkPulse(QObject* parent = nullptr);

  void Start();
  void Stop() { timer_.stop(); }
  // 0 for the steady ring, up to 1 at the top of a beat.
  double Emphasis() const;

 signals:
  // Time to paint the ring again.
  void beat();

 private:
  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace velmora
