// IceWM on the test's X display for the life of the object: window frames, and the focus a
// user's keys go to, as a desktop gives them.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

extern char** environ;

class TRunningWindowManager {
public:
  TRunningWindowManager() {
    char name[] = "icewm";
    char* argv[] = {name, nullptr};
    if (posix_spawnp(&FPid, name, nullptr, nullptr, argv, environ) != 0) FPid = 0;
  }
  TRunningWindowManager(const TRunningWindowManager&) = delete;
  TRunningWindowManager& operator=(const TRunningWindowManager&) = delete;
  ~TRunningWindowManager() {
    if (FPid == 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  bool Started() const { return FPid != 0; }

private:
  pid_t FPid = 0;
};
