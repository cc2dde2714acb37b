// bench_receive: the full configuration receive (464 requests of 4 bytes,
// 464 replies of 66) against the stand-in exchange imitating a line of a given
// speed, through the transfer dialog as the program runs it. Prints the time
// taken, the line's own time for the bytes moved, their ratio, and the
// program's processor time during the transfer.

#include "blad.h"
#include "frames.h"
#include "globals.h"
#include "serialports.h"
#include "tcpform.h"
#include "tcplink.h"
#include "transfer.h"
#include "transmit.h"
#include "userprompt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

#include <sys/resource.h>

namespace {
// Returns the user plus system processor time of `who` in milliseconds. The seconds and
// microseconds are summed separately, then scaled.
double CpuMs(int who) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("Full configuration receive against the stand-in exchange."));
  p.addHelpOption();
  const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Line speed imitated (default 4800)."),
                                QStringLiteral("baud"), QStringLiteral("4800"));
  const QCommandLineOption fast(QStringLiteral("fast"), QStringLiteral("A quick run: 115200 baud."));
  const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("Over TCP instead of the serial line."));
  const QCommandLineOption firmware(QStringLiteral("firmware"),
                                    QStringLiteral("Firmware range 0..3 (default 3)."), QStringLiteral("n"),
                                    QStringLiteral("3"));
  const QCommandLineOption fake(QStringLiteral("fake"), QStringLiteral("The stand-in exchange program."),
                                QStringLiteral("path"), QStringLiteral(FAKE_EXCHANGE_PATH));
  p.addOptions({baud, fast, tcp, firmware, fake});
  p.process(app);

  // --fast overrides any --baud value.
  const int lineBaud = p.isSet(fast) ? 115200 : p.value(baud).toInt();
  ResetGlobals();
  UserPrompt::SetScripted(true);  // a failure is printed, not shown
  FirmwareVersion = p.value(firmware).toInt();

  QProcess exchange;
  exchange.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  exchange.start(p.value(fake), {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--pty"),
                                 QStringLiteral("--pace"), QString::number(lineBaud)});
  QString ptyPath;
  int tcpPort = 0;
  // Reads until both a "pty " line and a "tcp " line have arrived. Each wait gives up after 5
  // seconds without output. The port is the text after the last colon.
  while (exchange.waitForReadyRead(5000)) {
    while (exchange.canReadLine()) {
      const QString line = QString::fromLocal8Bit(exchange.readLine()).trimmed();
      if (line.startsWith(QStringLiteral("pty "))) ptyPath = line.mid(4);
      if (line.startsWith(QStringLiteral("tcp "))) tcpPort = line.section(QLatin1Char(':'), -1).toInt();
    }
    if (!ptyPath.isEmpty() && tcpPort) break;
  }
  // Without both endpoints there is nothing to transfer over, so the run stops with exit code 1.
  if (ptyPath.isEmpty() || !tcpPort) {
    std::fprintf(stderr, "bench_receive: the stand-in exchange did not start (%s)\n",
                 qPrintable(p.value(fake)));
    return 1;
  }

  // These windows are deleted at the end through Transmit, Blad1 and TCPForm.
  new TTCPForm;
  new TBlad1;
  new TTransmit;
  if (p.isSet(tcp)) {
    TcpMode = 1;
    TcpAddress = QStringLiteral("127.0.0.1");
    SetTcpPortForTest(tcpPort);
  } else {
    // The pseudo-terminal path is given as both fields of the single port entry, and PortIndex
    // selects that entry.
    SetSerialPorts({{ptyPath, ptyPath}});
    PortIndex = 0;
  }

  const int unitsPerReply = Wire::ReadDataSize(FirmwareVersion) / Wire::UnitSize;
  // Only the bytes from 256 to 2112 are requested. At 4 units per reply, 1,856 / 4 gives the 464
  // requests of the header.
  const int requests = (2112 - 256) / unitsPerReply;
  // Gives the line's own time, at 11 bit times per byte for each 4-byte request and its reply. For
  // example, 464 × (4 + 66) × 11 / 4800 ≈ 74.43 s.
  const double boundS = requests * (4.0 + Wire::ReadReplySize(FirmwareVersion)) * 11.0 / lineBaud;

  // Both the processor time and the wall time cover RunTransfer alone, not the exchange's
  // start-up.
  const double cpuBefore = CpuMs(RUSAGE_SELF);
  QElapsedTimer wall;
  wall.start();
  const int result = RunTransfer(ReadConfig);
  const double wallS = double(wall.nsecsElapsed()) / 1e9;
  const double cpuS = (CpuMs(RUSAGE_SELF) - cpuBefore) / 1000.0;

  std::printf("configuration receive over %s, %d baud, firmware %d: %d requests, result %d\n",
              p.isSet(tcp) ? "TCP" : "the serial line", lineBaud, FirmwareVersion, requests, result);
  std::printf("time        %8.2f s\n", wallS);
  std::printf("wire bound  %8.2f s\n", boundS);
  std::printf("ratio       %8.3f\n", wallS / boundS);
  std::printf("cpu         %8.3f s  (%.2f %% of the time)\n", cpuS, 100.0 * cpuS / wallS);

  delete Transmit;
  delete Blad1;
  delete TCPForm;
  CloseComHandle();
  exchange.terminate();
  exchange.waitForFinished(3000);
  // The exit code is 0 only when the transfer returned 0.
  return result == 0 ? 0 : 1;
}
