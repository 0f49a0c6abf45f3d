/*
 * Opens the help window and the About dialog from the main window and checks their texts. Each
 * test gets fresh fake prompts and a new main window. A modal window blocks inside the action that
 * opens it, so the checks are queued beforehand with a zero-delay timer, run on whatever modal
 * window is open, and close it with a key. Other tests cover a help window that throws while
 * opening, a missing system-information tool, and finding that tool through an environment
 * variable or through PATH.
 */
#include <QScopeGuard>
#include <QtTest>

#include "app/about_dialog.h"
#include "app/keys_window.h"
#include "app/main_window.h"
#include "app/sys_info.h"
#include "tests/support/main_window_fixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Runs check on the modal window that the next action opens, then closes it with key.
template <typename Window>
void WhenOpen(std::function<void(Window*)> check, Qt::Key key, bool* ran) {
  // A zero-delay timer runs once the modal window's own event loop is spinning inside the action
  // that opened it.
  QTimer::singleShot(0, [check, key, ran] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    // Closes any modal window still open on every way out, even when the window is of another type
    // or a check fails, so the action's call returns and the test does not hang.
    const auto closeAnyway = qScopeGuard([&] {
      if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
    });
    // If the active window is not of the expected type, ran stays false and the caller's check
    // fails.
    if (!window) return;
    check(window);
    QTest::keyClick(window, key);
    *ran = !window->isVisible();
  });
}

class BrokenHelpForm : public MainWindow {
 protected:
  // The exception stands for a help window that cannot be shown; the test expects its message to
  // reach the prompts.
  void ShowKeysWindow() override { throw std::runtime_error("the help page cannot be shown"); }
};

}  // namespace

class HelpAboutTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> mainWindow;
  FakePrompts prompts;

 private slots:
  void init() {
    // Fresh prompts per test, so messages never carry over from one test to the next.
    prompts = FakePrompts();
    mainWindow = ShowMainWindow(prompts);
    QVERIFY(mainWindow);
  }

  void cleanup() { mainWindow.reset(); }

  // clang-format off
  void helpFromTheMenuAndByF1_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("closeKey");
    QTest::newRow("menu, Enter") << false << int(Qt::Key_Return);
    QTest::newRow("F1, Esc") << true << int(Qt::Key_Escape);
  }
  // clang-format on

  void helpFromTheMenuAndByF1() {
    QFETCH(bool, byKey);
    QFETCH(int, closeKey);
    bool closed = false;
    QStringList captions;
    QString title;
    WhenOpen<KeysWindow>(
        [&](KeysWindow* help) {
          title = help->windowTitle();
          for (QLabel* label : help->labels) captions << label->text();
          QCOMPARE(help->closeButton->text(), QString("&Close"));
        },
        Qt::Key(closeKey), &closed);
    if (byKey) {
      // F1 is sent to the main window, checking the shortcut as well as the menu entry.
      QTest::keyClick(mainWindow.get(), Qt::Key_F1);
    } else {
      mainWindow->keysAction()->trigger();
    }
    // Closed means the check ran on a KeysWindow and the chosen key hid it.
    QVERIFY(closed);
    QCOMPARE(title, QString("Help"));
    QCOMPARE(captions, (QStringList{
                           "Find Compon"
                           "et--------[C]",
                           "Find Nail------------------[A]",
                           "Find Pin-------------------[P]",
                           "Find Net------------------[N]",
                           "Zoom in -----------------[=] (Double clike left mouse)",
                           "Zoom Out---------------[-] (Double clike left mouse)",
                           "Zoom Perfect---------[Z]",
                           "Zoom Customer------Right mouse drag box",
                           "Drig View----------------Left mouse drag",
                           "Turn ----------------------[ ](Space)",
                           QString::fromUtf8("Move Wiew window ---------[←,↑,→,↓]"),
                           "Help  --------------------[F1]",
                           "Open/Close navigator----------[F3]",
                       }));
    QVERIFY(prompts.messages.isEmpty());
  }

  void aFailureToShowHelpIsReported() {
    BrokenHelpForm broken;
    broken.SetPrompts(&prompts);
    broken.keysAction()->trigger();
    QCOMPARE(prompts.messages, QStringList{"the help page cannot be shown"});
  }

  void aboutWindowAndNoSystemInformation() {
    // No tool anywhere: an empty PATH and nothing set in the environment.
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", "/nonexistent");
    // With the variable unset and PATH pointing nowhere, no system-information program can be
    // found.
    qunsetenv("VELMORA_SYSINFO_PATH");
    bool closed = false;
    QStringList texts;
    bool stayedOpen = false;
    WhenOpen<AboutDialog>(
        [&](AboutDialog* about) {
          texts << about->windowTitle() << about->titleLabel->text() << about->versionLabel->text()
                << about->descriptionLabel->text() << about->disclaimerLabel->text()
                << about->okButton->text() << about->systemInfoButton->text();
          QVERIFY(!about->iconLabel->pixmap().isNull());
          QTest::mouseClick(about->systemInfoButton, Qt::LeftButton);
          // System Info shows its message while the dialog stays open; Escape then closes the
          // dialog.
          stayedOpen = about->isVisible();
        },
        Qt::Key_Escape, &closed);
    mainWindow->aboutAction()->trigger();
    QVERIFY(closed);
    QVERIFY(stayedOpen);
    QCOMPARE(texts, (QStringList{"About Velmora", "Velmora", "Version 1.1.0",
                                 QString::fromUtf8(kAboutDescription),
                                 QString::fromUtf8(kAboutLicence), "OK", "&System Info..."}));
    // What it is and on what terms, not a placeholder.
    QVERIFY(texts[3].contains("bed-of-nails") && texts[4].contains("licence"));
    QCOMPARE(prompts.messages, QStringList{"System Information Is Unavailable At This Time"});
  }

  void systemInformationToolIsFound() {
    QString started;
    const auto start = [&](const QString& tool) {
      started = tool;
      // The start function records the tool it was given and reports success without running
      // anything.
      return true;
    };
    qputenv("VELMORA_SYSINFO_PATH", "/opt/tools/sysinfo");
    // The path from the environment variable is used as it stands, even though no file exists
    // there.
    QVERIFY(StartSysInfo(start));
    QCOMPARE(started, QString("/opt/tools/sysinfo"));
    qunsetenv("VELMORA_SYSINFO_PATH");

    QTemporaryDir dir;
    const QString tool = dir.filePath(KnownSystemInfoPrograms().last());
    QFile file(tool);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // Owner execute permission makes the script count as a program when PATH is searched.
    file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", dir.path().toLocal8Bit());
    QVERIFY(StartSysInfo(start));
    QCOMPARE(started, tool);
    // When starting the tool fails, StartSysInfo reports failure.
    QVERIFY(!StartSysInfo([](const QString&) { return false; }));
  }
};

QTEST_MAIN(HelpAboutTest)
#include "help_about_test.moc"
