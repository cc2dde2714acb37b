#include "transfer.h"

#include "globals.h"
#include "lamppoll.h"
#include "linktransport.h"
#include "transferengine.h"
#include "transmit.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <vector>

int RunTransfer(int operation, int offset, int extra, int length) {
  TransferRequest.operation = operation;
  TransferRequest.offset = offset;
  TransferRequest.extra = extra;
  TransferRequest.length = length;
  if (!Transmit) new TTransmit;  // windows tried on their own, without the program's forms
  // A running lamp poll must not speak while the transfer has the line.
  PauseLampPollForTransfer();
  Transmit->exec();
  ResumeLampPollAfterTransfer();
  return TransferResult;
}

int RunPreparedWrite(int operation, int offset, int length, const std::function<void()>& prepare) {
  const auto first = ConfigImage.begin() + offset;
  const std::vector<std::uint8_t> held(first, first + length);
  prepare();
  const int result = RunTransfer(operation, offset, 0, length);
  // What the exchange stored stays, also when a programming frame after it
  // failed or "Przerwij" stopped the write. 19: the level that works without
  // an exchange refused it; there is no exchange to disagree with.
  const bool putBack = result != 19 && !Transmit->Engine()->BlockStored();
  if (putBack) std::copy(held.begin(), held.end(), first);
  return result;
}

void CloseSerialPortWhenSent(QWidget* parent) {
  if (!ComHandle || !ComHandle->isOpen()) {
    CloseComHandle();
    return;
  }
  ComHandle->flush();
  const auto sending = [] {
    return ComHandle && ComHandle->isOpen() && (SerialLineBusyMs() > 0 || ComHandle->bytesToWrite() > 0);
  };
  if (sending()) {
    // Bounded: a line held by flow control would otherwise keep it forever.
    constexpr int kMarginMs = 2000;
    const int total = SerialLineBusyMs() + kMarginMs;
    QElapsedTimer waited;
    waited.start();
    // The reckoning runs from the writes; the port may have started on them
    // a little later, so the close comes a little after it says "through".
    QElapsedTimer through;
    QProgressDialog box(parent);
    box.setObjectName(QStringLiteral("LineDrain"));
    box.setWindowTitle(QStringLiteral("Ve40"));
    box.setCancelButton(nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    box.setMinimumDuration(0);
    box.setRange(0, total);
    box.setAutoClose(false);
    box.setAutoReset(false);
    QEventLoop loop;
    QTimer tick;
    const auto update = [&] {
      const int left = std::max(0, total - static_cast<int>(waited.elapsed()));
      if (sending())
        through.invalidate();
      else if (!through.isValid())
        through.start();
      if ((through.isValid() && through.elapsed() >= LineTiming::kLineThroughMarginMs) || left == 0) {
        loop.quit();
        return;
      }
      box.setLabelText(QStringLiteral("Koncze wysylanie do centrali: %1 s").arg((left + 999) / 1000));
      box.setValue(total - left);
    };
    QObject::connect(&tick, &QTimer::timeout, &loop, update);
    update();
    box.show();
    tick.start(50);
    loop.exec();
    // Held past its bound (flow control): the close must not wait for it.
    if (sending()) ComHandle->clear(QSerialPort::Output);
  }
  CloseComHandle();
}
