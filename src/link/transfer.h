#pragma once
// The one call every window makes to move data to or from the exchange.

#include <functional>

class QWidget;

// Fills TransferRequest, runs the transfer dialog modally and returns
// TransferResult (0 = success; a failure has been shown in the error box by
// then). In a chain, also test Transmit->UserAbort() after each call; after
// a read, TransferOk says whether it ran to its end.
int RunTransfer(int operation, int offset = 0, int extra = 0, int length = 0);

// A write of image bytes that `prepare` puts into image[offset, offset+length)
// just before the transfer. Unless the exchange stored the block (answered
// it "OK"), the range gets back what it held before `prepare`, after a
// failure as after "Przerwij": a command that never reached the exchange
// leaves nothing behind that a later save or full send would carry. Once
// the exchange has answered the block "OK", the range keeps it, whatever
// fails or is stopped after (the programming frames of a programming write:
// the error box then says the exchange took the data). At the level that
// works without an exchange (result 19) the range keeps the prepared bytes:
// there is no exchange to disagree with. Returns what RunTransfer returns.
int RunPreparedWrite(int operation, int offset, int length, const std::function<void()>& prepare);

// Closes the serial port once the line has carried what was written to it
// (the end of a cut frame's filler): a close would drop it, and the exchange
// would take the next frames, of this program or of one started after it,
// for its rest. While it waits, a window over `parent` says so with the
// seconds left; the wait ends at the latest a little after the line should
// be through.
void CloseSerialPortWhenSent(QWidget* parent);
