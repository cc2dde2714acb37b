#pragma once
// The one call every window makes to move data to or from the exchange.

#include <functional>

// Fills TransferRequest, runs the transfer dialog modally and returns
// TransferResult (0 = success; a failure has been shown in the error box by
// then). In a chain, also test Transmit->UserAbort() after each call; after
// a read, TransferOk says whether it ran to its end.
int RunTransfer(int operation, int offset = 0, int extra = 0, int length = 0);

// A write of image bytes that `prepare` puts into image[offset, offset+length)
// just before the transfer. If the transfer fails or is aborted, the range
// gets back what it held before `prepare`: a command the user was told had
// failed leaves nothing behind that a later save or full send would carry.
// Returns what RunTransfer returns.
int RunPreparedWrite(int operation, int offset, int length, const std::function<void()>& prepare);
