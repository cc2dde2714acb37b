#include "transfer.h"

#include "globals.h"
#include "lamppoll.h"
#include "transmit.h"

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
  if (result != 0 || Transmit->UserAbort() != 0) std::copy(held.begin(), held.end(), first);
  return result;
}
