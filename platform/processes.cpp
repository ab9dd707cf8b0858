#include "platform/processes.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

extern char** environ;

namespace nax::platform {

bool StartProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments[0].empty()) return false;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // A short-lived middle process starts the program and ends at once, so the program is
  // never left as a zombie of the engine.
  pid_t middle = fork();
  if (middle < 0) return false;
  if (middle == 0) {
    setsid();
    pid_t program = 0;
    int status = posix_spawnp(&program, argv[0], nullptr, nullptr, argv.data(), environ);
    _exit(status == 0 ? 0 : 1);
  }
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(middle, &status, 0);
  } while (waited < 0 && errno == EINTR);
  return waited == middle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace nax::platform
