#pragma once
// A label that keeps its whole text and shows as much as fits, ending in an ellipsis, with the
// whole text as its tooltip when cut (in lines that fit the screen): a long status text never
// widens the window.

#include <QLabel>

namespace velmora {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  QString WholeText() const { return whole_; }
  void SetWholeText(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();
  QString whole_;
};

}  // namespace velmora
