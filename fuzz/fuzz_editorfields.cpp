// The editors' typed fields: the subscriber number asked for before a meter is
// reset, and the directory-number look-up beneath it, over any text and any
// subscriber numbers in the image.
//
// Input: 64 bytes of subscriber numbers, then texts (a length byte and its bytes).

#include "configimage.h"
#include "fuzzinput.h"
#include "globals.h"
#include "ktory_l.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Input in(data, size);
  ResetGlobals();
  for (int i = 0; i < 64; ++i) ConfigImage[Area::SubscriberNumbers + i] = in.Byte();
  while (!in.Empty()) {
    const QString typed = in.Text();
    const int choice = LineChoiceForNumber(typed);
    FUZZ_CHECK((choice >= 0 && choice < 32) || (choice >= 32 && choice <= 63) || choice == LineChoiceNone);
    if (choice < 32) {
      bool ok = false;
      FUZZ_CHECK(SubscriberDirNumber(choice) == ParseDirNumber(typed, &ok) && ok);
    }
  }
  return 0;
}
