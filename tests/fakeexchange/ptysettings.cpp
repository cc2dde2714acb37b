// Reads a terminal's line settings with termios2, which also carries speeds
// outside the classic table (7200 baud). It cannot share a unit with <termios.h>.

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool ReadPtySpeed(int fd, int* baud, int* dataBits, int* stopBits, bool* parity);

bool ReadPtySpeed(int fd, int* baud, int* dataBits, int* stopBits, bool* parity) {
  struct termios2 t {};
  if (::ioctl(fd, TCGETS2, &t) != 0) return false;
  *baud = static_cast<int>(t.c_ospeed);
  switch (t.c_cflag & CSIZE) {
    case CS5: *dataBits = 5; break;
    case CS6: *dataBits = 6; break;
    case CS7: *dataBits = 7; break;
    default: *dataBits = 8; break;
  }
  *stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  *parity = (t.c_cflag & PARENB) != 0;
  return true;
}
