/*
 * Runs the same checks as the FindDialog tests against frmFind, whose widgets are Text1 to Text3,
 * Label1 to Label3 and Command1. Interactive cases post a zero-delay timer before exec() so that
 * keys are sent from inside the modal loop, and a scope guard rejects the dialog if a check fails
 * so that exec() still returns. Covered: captions and size, Return or Enter stepping field by
 * field to the OK button, Return or Enter on the focused button confirming, and Esc or a plain
 * close returning three empty fields.
 */
#include "search/frm_find.h"

#include <QScopeGuard>
#include <QtTest>

using namespace velmora;

class FrmFindTest : public QObject {
  Q_OBJECT

 private slots:
  void layoutAndCaptions() {
    frmFind dialog(15);
    QCOMPARE(dialog.Label1->text(), QString("1's"));
    QCOMPARE(dialog.Label2->text(), QString("2's"));
    QCOMPARE(dialog.Label3->text(), QString("3's"));
    QCOMPARE(dialog.Command1->text(), QString("&OK"));
    // 4680 / 15 = 312 and 3195 / 15 = 213.
    QCOMPARE(dialog.size(), QSize(312, 213));  // 4680 x 3195 twips
  }

  void enterMovesOnAndOkReturnsTheFields() {
    frmFind dialog(15);
    for (QLineEdit* field : {dialog.Text1, dialog.Text2, dialog.Text3}) field->setText("$");
    QTimer::singleShot(0, &dialog, [&] {
      // A failed check below must not leave the dialog waiting.
      const auto closeAnyway = qScopeGuard([&] {
        if (dialog.isVisible()) dialog.reject();
      });
      // Focus reaches Text1 only after activation, so this waits for it while processing events.
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Text1));
      // The "$" is selected, so that typing replaces it.
      QCOMPARE(dialog.Text1->selectedText(), QString("$"));
      QTest::keyClicks(dialog.Text1, "12");
      // Return must not accept while a text field has focus; it moves on to Text2.
      QTest::keyClick(dialog.Text1, Qt::Key_Return);
      QVERIFY(dialog.isVisible());
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Text2));
      QCOMPARE(dialog.Text2->selectedText(), QString("$"));
      QTest::keyClick(dialog.Text2, Qt::Key_Enter);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Text3));
      QTest::keyClick(dialog.Text3, Qt::Key_Return);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Command1));
      QVERIFY(dialog.isVisible());
      // Space on the focused Command1 is what accepts here.
      QTest::keyClick(dialog.Command1, Qt::Key_Space);
    });
    dialog.exec();
    // Text2 and Text3 were passed over untouched and keep their "$".
    QCOMPARE(dialog.Fields(), (std::array<QString, 3>{"12", "$", "$"}));
  }

  // clang-format off
  void enterOnTheFocusedOkConfirms_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter")  << int(Qt::Key_Enter);
  }
  // clang-format on

  void enterOnTheFocusedOkConfirms() {
    QFETCH(int, key);
    frmFind dialog(15);
    QTimer::singleShot(0, &dialog, [&] {
      const auto closeAnyway = qScopeGuard([&] {
        if (dialog.isVisible()) dialog.reject();
      });
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Text1));
      QTest::keyClicks(dialog.Text1, "28");
      dialog.Command1->setFocus();
      // The int from the data column is cast back to a key code.
      QTest::keyClick(dialog.Command1, Qt::Key(key));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.Fields()[0], QString("28"));
  }

  // clang-format off
  void closedFromTheTitleBarReturnsEmptyFields_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("title bar") << false;
    QTest::newRow("Esc") << true;
  }
  // clang-format on

  void closedFromTheTitleBarReturnsEmptyFields() {
    QFETCH(bool, escape);
    frmFind dialog(15);
    dialog.Text1->setText("$");
    QTimer::singleShot(0, &dialog, [&] {
      QTest::keyClicks(dialog.Text1, "7");
      if (escape) {
        QTest::keyClick(dialog.Text1, Qt::Key_Escape);
      } else {
        // Same path as a click on the title-bar close button.
        dialog.close();
      }
    });
    dialog.exec();
    // Closing without OK discards the "7" typed into Text1.
    QCOMPARE(dialog.Fields(), (std::array<QString, 3>{}));
  }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(FrmFindTest)
#include "frm_find_test.moc"
