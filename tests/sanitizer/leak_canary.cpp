// Leaks on purpose. The sanitizer build's test run must report it: if it
// does not, leak checking has been switched off for every test.

#include <cstdio>

namespace {

char* volatile g_last = nullptr;

// Each block's only pointer is overwritten by the next one, so no stale
// copy keeps the earlier blocks reachable.
[[gnu::noinline]] void LeakBlocks() {
  for (int i = 0; i < 16; ++i) g_last = new char[64 + i];
  g_last = nullptr;
}

}  // namespace

int main() {
  LeakBlocks();
  std::puts("leaked 16 blocks");
  return 0;
}
