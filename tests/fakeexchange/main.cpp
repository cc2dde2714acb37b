// fakeexchange: serves the stand-in exchange until stopped, for trying the
// program by hand and for the benchmark.

#include "demo.h"
#include "fakeexchange.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("fakeexchange"));

  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral(
      "A stand-in for the exchange: answers the program's frames over TCP on 127.0.0.1.\n"
      "Prints \"tcp 127.0.0.1:PORT\"; leave it running and point the program at it in\n"
      "\"Ustawienia\" > \"Wybór RS232, USB lub TCP\" (TCP, address 127.0.0.1).\n"
      "--pty also answers on a pseudo-terminal and prints \"pty PATH\", for the benchmark: the\n"
      "program's port list shows only the serial ports the system reports, never a pty.\n"
      "A read fault (--no-reply, --no-w, --bad-sum, --short, --split, --late) hits every\n"
      "reply unless --fault-from/--fault-count narrow it."));
  p.addHelpOption();
  const QCommandLineOption tcp(QStringLiteral("tcp"),
                               QStringLiteral("Listen on this TCP port (default 5001; 0 = any)."),
                               QStringLiteral("port"), QStringLiteral("5001"));
  const QCommandLineOption noTcp(QStringLiteral("no-tcp"), QStringLiteral("Do not serve TCP."));
  const QCommandLineOption pty(QStringLiteral("pty"),
                               QStringLiteral("Also answer on a pseudo-terminal (for the benchmark)."));
  const QCommandLineOption load(QStringLiteral("load"),
                                QStringLiteral("Load a *.k40 or *.r40 file into memory."),
                                QStringLiteral("file"));
  const QCommandLineOption pace(QStringLiteral("pace"),
                                QStringLiteral("Imitate a line of this many baud (11 bits a byte)."),
                                QStringLiteral("baud"));
  const QCommandLineOption noReply(QStringLiteral("no-reply"),
                                   QStringLiteral("Leave read requests unanswered."));
  const QCommandLineOption noW(QStringLiteral("no-w"),
                               QStringLiteral("Begin replies with 'X' instead of 'W'."));
  const QCommandLineOption badSum(QStringLiteral("bad-sum"), QStringLiteral("Send a wrong sum byte."));
  const QCommandLineOption shortReply(QStringLiteral("short"),
                                      QStringLiteral("Send only the first half of a reply."));
  const QCommandLineOption split(QStringLiteral("split"),
                                 QStringLiteral("Send a reply in N pieces, MS apart (e.g. 3,50)."),
                                 QStringLiteral("N,MS"));
  const QCommandLineOption late(QStringLiteral("late"), QStringLiteral("Send replies MS late."),
                                QStringLiteral("ms"));
  const QCommandLineOption faultFrom(QStringLiteral("fault-from"),
                                     QStringLiteral("First read reply (from 0) a read fault hits."),
                                     QStringLiteral("n"));
  const QCommandLineOption faultCount(QStringLiteral("fault-count"),
                                      QStringLiteral("How many read replies it hits (default all)."),
                                      QStringLiteral("n"));
  const QCommandLineOption noOk(
      QStringLiteral("no-ok"),
      QStringLiteral("Leave out the OK after: block, program, trigger or byte (repeatable)."),
      QStringLiteral("kind"));
  const QCommandLineOption lateOk(QStringLiteral("late-ok"), QStringLiteral("Send every OK MS late."),
                                  QStringLiteral("ms"));
  const QCommandLineOption drop(QStringLiteral("drop-after"),
                                QStringLiteral("Drop the connection when this many frames have come."),
                                QStringLiteral("frames"));
  const QCommandLineOption frameReset(
      QStringLiteral("frame-reset"),
      QStringLiteral("Drop a frame left unfinished after MS without a byte (default 1000)."),
      QStringLiteral("ms"));
  const QCommandLineOption closeFlushes(
      QStringLiteral("close-flushes"),
      QStringLiteral("The program's close of the pty drops what the line has not carried (with --pace)."));
  const QCommandLineOption verbose(QStringLiteral("verbose"),
                                   QStringLiteral("Log every frame to standard error."));
  const QCommandLineOption demo(
      QStringLiteral("demo"),
      QStringLiteral("An office to try the program with: names, directory numbers, prices, a display\n"
                     "text, busy lamps that change every second, meters, answered-call counts, three\n"
                     "least-cost routes over two trunk groups and a few hundred call records. It goes\n"
                     "over what --load put there."));
  p.addOptions({tcp,    noTcp,      pty,        load,         pace,      noReply,    noW,
                badSum, shortReply, split,      late,         faultFrom, faultCount, noOk,
                lateOk, drop,       frameReset, closeFlushes, verbose,   demo});
  // Handles --help and rejects unknown options by exiting here, before anything is served.
  p.process(app);

  // Lives on the stack of the main thread, so every timer and notifier it owns is driven by
  // app.exec() below.
  FakeExchange fake;
  FakeExchange::Behaviour& b = fake.Behave();
  b.noReply = p.isSet(noReply);
  b.noW = p.isSet(noW);
  b.badSum = p.isSet(badSum);
  b.shortReply = p.isSet(shortReply);
  // "3,50" gives three pieces 50 ms apart, and "3" alone also gets a 50 ms pause. A count of 0 or
  // 1 leaves replies whole, because SendShaped only splits above 1.
  if (p.isSet(split)) {
    const QStringList parts = p.value(split).split(QLatin1Char(','));
    b.splitPieces = parts.value(0).toInt();
    b.splitPauseMs = parts.value(1, QStringLiteral("50")).toInt();
  }
  b.lateMs = p.value(late).toInt();
  // The fault window counts read replies from 0. For example, --fault-from 2 --fault-count 3 hits
  // replies 2, 3 and 4. With neither option set, every reply from the first is hit by whichever
  // fault flags are on.
  b.faultFrom = p.value(faultFrom).toInt();
  b.faultCount = p.isSet(faultCount) ? p.value(faultCount).toInt() : -1;
  // Each repetition adds one acknowledgement kind to leave out.
  for (const QString& kind : p.values(noOk)) {
    if (kind == QStringLiteral("block"))
      b.noOk.insert(FakeExchange::Ack::Block);
    else if (kind == QStringLiteral("program"))
      b.noOk.insert(FakeExchange::Ack::ProgramMode);
    else if (kind == QStringLiteral("trigger"))
      b.noOk.insert(FakeExchange::Ack::Trigger);
    else if (kind == QStringLiteral("byte"))
      b.noOk.insert(FakeExchange::Ack::Byte);
    else
      p.showHelp(2);
  }
  b.lateOkMs = p.value(lateOk).toInt();
  // -1 when absent means the connection is never dropped. A value of 5 drops it as the fifth frame
  // is logged, before that frame is answered.
  b.dropAfterFrames = p.isSet(drop) ? p.value(drop).toInt() : -1;
  // The byte time is 11 bits a byte. At 9600 baud one byte takes 11 * 1000 / 9600, about 1.15 ms,
  // and every byte in either direction is queued that far behind the one before it.
  b.pace = p.value(pace).toInt();
  // 0 is taken by Parse as the 1000 ms default.
  b.frameResetMs = p.value(frameReset).toInt();
  // Only has an effect with --pace, since OnOutputFlushed does nothing when the byte time is 0.
  b.closeFlushes = p.isSet(closeFlushes);
  fake.SetVerbose(p.isSet(verbose));

  // Loaded before --demo is applied, so the demo's values overwrite what the file put at the same
  // addresses.
  if (p.isSet(load)) {
    QString error;
    if (!fake.LoadFile(p.value(load), &error)) {
      std::fprintf(stderr, "fakeexchange: %s: %s\n", qPrintable(p.value(load)), qPrintable(error));
      return 1;
    }
  }
  // Declared outside the if so the timer outlives the block and keeps firing once the event loop
  // runs.
  QTimer lamps;
  if (p.isSet(demo)) {
    Demo::Fill(fake);
    QObject::connect(&lamps, &QTimer::timeout, &fake, [&fake] {
      QRandomGenerator* r = QRandomGenerator::global();
      // Each subscriber is busy with a chance of one in five and each trunk with one in three,
      // redrawn every second.
      for (int i = 0; i < 32; ++i) fake.SetSubscriberBusy(i, r->bounded(5) == 0);
      for (int j = 1; j <= 8; ++j) fake.SetTrunkBusy(j, r->bounded(3) == 0);
    });
    lamps.start(1000);
  }
  if (!p.isSet(noTcp)) {
    // The default is port 5001. Port 0 lets the system choose, and TcpPort() then reports the port
    // actually bound, which is what gets printed.
    if (!fake.ListenTcp(static_cast<quint16>(p.value(tcp).toUInt()))) {
      std::fprintf(stderr, "fakeexchange: cannot listen on TCP port %s\n", qPrintable(p.value(tcp)));
      return 1;
    }
    // These "tcp ..." and "pty ..." lines on standard output are how a caller learns where to
    // connect.
    std::printf("tcp 127.0.0.1:%u\n", unsigned(fake.TcpPort()));
  }
  if (p.isSet(pty)) {
    if (!fake.OpenPty()) {
      std::fprintf(stderr, "fakeexchange: cannot open a pseudo-terminal\n");
      return 1;
    }
    std::printf("pty %s\n", qPrintable(fake.PtyPath()));
  }
  // When standard output is a pipe it is block-buffered, so without this flush a reader could wait
  // for the endpoint lines while the event loop blocks.
  std::fflush(stdout);
  return app.exec();
}
