/*
 * Drives FindDialog through its widgets and checks what it shows and what Fields() returns after
 * each way of closing it. Because exec() blocks in its own event loop, each interactive test posts
 * a zero-delay single-shot timer before calling exec(); the lambda then runs inside that loop,
 * types into the fields and presses keys as a user would. The path covered: focus starts on the
 * first field with its text selected, Return or Enter steps through the three fields to OK, and OK
 * accepts. Closing by Esc or from the title bar leaves Fields() as three empty strings.
 */
#include "search/find_dialog.h"

#include <QScopeGuard>
#include <QtTest>

using namespace velmora;

class FindDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void layoutAndCaptions() {
    FindDialog dialog(15);
    QCOMPARE(dialog.firstLabel->text(), QString("1's"));
    QCOMPARE(dialog.secondLabel->text(), QString("2's"));
    QCOMPARE(dialog.thirdLabel->text(), QString("3's"));
    QCOMPARE(dialog.okButton->text(), QString("&OK"));
    // Each side is the twip count divided by 15, the number passed to the constructor: 4680 / 15 =
    // 312 and 3195 / 15 = 213.
    QCOMPARE(dialog.size(), QSize(312, 213));  // 4680 x 3195 twips
  }

  void enterMovesOnAndOkReturnsTheFields() {
    FindDialog dialog(15);
    for (QLineEdit* field : {dialog.firstField, dialog.secondField, dialog.thirdField})
      field->setText("$");
    // The timer fires only once exec() below is running its event loop. Giving &dialog as the
    // context means the lambda is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&] {
      // A failed check below must not leave the dialog waiting.
      const auto closeAnyway = qScopeGuard([&] {
        // A failing QCOMPARE or QVERIFY returns from the lambda at once; the guard then rejects
        // the dialog so that exec() returns and the failure is reported instead of the test
        // hanging.
        if (dialog.isVisible()) dialog.reject();
      });
      // QTRY_COMPARE keeps processing events until the check passes or times out, because the
      // first field gets focus only after the window is shown and activated.
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.firstField));
      // The "$" is selected, so that typing replaces it.
      QCOMPARE(dialog.firstField->selectedText(), QString("$"));
      QTest::keyClicks(dialog.firstField, "12");
      // Return in a field moves focus on instead of accepting; the next line checks that the
      // dialog is still open.
      QTest::keyClick(dialog.firstField, Qt::Key_Return);
      QVERIFY(dialog.isVisible());
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.secondField));
      QCOMPARE(dialog.secondField->selectedText(), QString("$"));
      // Keypad Enter must step forward just as Return does.
      QTest::keyClick(dialog.secondField, Qt::Key_Enter);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.thirdField));
      QTest::keyClick(dialog.thirdField, Qt::Key_Return);
      // After the last field, focus lands on OK, and the dialog is still open at this point.
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.okButton));
      QVERIFY(dialog.isVisible());
      // Space presses the focused button, which accepts and ends exec().
      QTest::keyClick(dialog.okButton, Qt::Key_Space);
    });
    dialog.exec();
    // Only the first field was retyped, so the second and third still hold their "$".
    QCOMPARE(dialog.Fields(), (std::array<QString, 3>{"12", "$", "$"}));
  }

  // clang-format off
  void aClickedFieldTakesTypingAsTheKeyboardDoes_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("atTheEnd");
    QTest::addColumn<QString>("typed");
    // Every row types "28". A field showing "$" must replace it wherever the click lands, giving
    // "28", while a real name keeps its text and the typing is added where the caret was placed,
    // so "12" becomes "1228".
    QTest::newRow("$ clicked after it")     << "$"  << true  << "28";
    QTest::newRow("$ clicked before it")    << "$"  << false << "28";
    QTest::newRow("a name keeps its text")  << "12" << true  << "1228";
  }
  // clang-format on

  // The mouse path: the click that gives the field the focus also places the caret.
  void aClickedFieldTakesTypingAsTheKeyboardDoes() {
    QFETCH(QString, shown);
    QFETCH(bool, atTheEnd);
    QFETCH(QString, typed);
    FindDialog dialog(15);
    for (QLineEdit* field : {dialog.firstField, dialog.secondField, dialog.thirdField})
      field->setText(shown);
    // show() is used instead of exec(), so the test keeps control and can click without a timer.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.firstField));
    FindField* field = dialog.secondField;
    // x is 4 px from the right edge or 2 px from the left, y is the vertical middle, so the click
    // lands after or before the text.
    const QPoint where(atTheEnd ? field->width() - 4 : 2, field->height() / 2);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, where);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    QTest::keyClicks(field, "28");
    QCOMPARE(field->text(), typed);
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
    FindDialog dialog(15);
    QTimer::singleShot(0, &dialog, [&] {
      const auto closeAnyway = qScopeGuard([&] {
        if (dialog.isVisible()) dialog.reject();
      });
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.firstField));
      QTest::keyClicks(dialog.firstField, "28");
      dialog.okButton->setFocus();
      QTest::keyClick(dialog.okButton, Qt::Key(key));
    });
    // The dialog is accepted whether OK gets Return or keypad Enter.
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
    FindDialog dialog(15);
    dialog.firstField->setText("$");
    QTimer::singleShot(0, &dialog, [&] {
      QTest::keyClicks(dialog.firstField, "7");
      if (escape) {
        QTest::keyClick(dialog.firstField, Qt::Key_Escape);
      } else {
        // close() goes through the same close event as the title-bar button.
        dialog.close();
      }
    });
    dialog.exec();
    // Whatever was typed before, a closed or escaped dialog reports all three fields empty.
    QCOMPARE(dialog.Fields(), (std::array<QString, 3>{}));
  }
};

QTEST_MAIN(FindDialogTest)
#include "find_dialog_test.moc"
