// The bare peer of the start-up benches: linked like the launcher (the
// platform layer only, no test kit and its printing and bus libraries), it
// loads the launcher's module named after the application and the run time
// by name, as the launcher does, writes the machine's clock and the CPU
// time it used at that moment to its output, and ends: a process of the
// launcher's libraries that only starts and ends.
#include <time.h>

#include <cstdio>
#include <string>

#include "bench/machine_clock.h"
#include "platform/system/modules.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HMODULE launcher = LoadLibraryA((std::string(argv[1]) + "/addrbook").c_str());
  HMODULE library = LoadLibraryA("QO.11.DLL");
  if (!launcher || !library) return 3;
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  std::printf("%.9f %.9f\n", qobench::machineSeconds(), double(used.tv_sec) + double(used.tv_nsec) / 1e9);
  return 0;
}
