#include "transfer.h"

#include "globals.h"
#include "lamppoll.h"
#include "transmit.h"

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
