#pragma once
// The one call every window makes to move data to or from the exchange.

// Fills TransferRequest, runs the transfer dialog modally and returns
// TransferResult (0 = success; a failure has been shown in the error box by
// then). In a chain, also test Transmit->UserAbort() after each call; after
// a read, TransferOk says whether it ran to its end.
int RunTransfer(int operation, int offset = 0, int extra = 0, int length = 0);
