/*
 * Tests two platform helpers. SingleInstance refuses a second instance in the same folder and
 * signals the first to raise itself. PostToUi runs a worker thread's callback later, on the UI
 * thread.
 */
#include "platform/SingleInstance.h"
#include "platform/UiThread.h"

#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace tarvo;

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void secondInstanceIsRefusedAndRaisesTheFirst() {
        QTemporaryDir dir;
        const std::filesystem::path folder = dir.path().toStdString();
        SingleInstance first(folder);
        QVERIFY(first.isFirst());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);

        SingleInstance second(folder);
        QVERIFY(!second.isFirst());
        QVERIFY(second.raiseRunning());
        // The spy's wait runs the event loop, so the raise request sent by the second instance can
        // be delivered.
        QVERIFY(raised.wait(2000));

        QTemporaryDir otherDir;
        SingleInstance elsewhere(otherDir.path().toStdString());
        QVERIFY(elsewhere.isFirst()); // another program folder is another program
    }

    void workerCallbacksRunOnTheUiThread() {
        QObject context;
        QThread* ranOn = nullptr;
        std::thread worker([&] { PostToUi(&context, [&] { ranOn = QThread::currentThread(); }); });
        worker.join();
        // Checked right after join: had the callback run on the worker thread, ranOn would already
        // be set.
        QVERIFY(ranOn == nullptr); // queued, not run on the worker
        QTRY_VERIFY(ranOn != nullptr);
        QCOMPARE(ranOn, QCoreApplication::instance()->thread());
    }
};

QTEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
