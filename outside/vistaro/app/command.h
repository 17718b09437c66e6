// The program's commands: each adds its subcommand to the command line (CLI11) and says
// what runs when it was chosen. Exit codes: 0 success, 1 bad input (a file that cannot be
// read, a scene file with a fault, a failure while working), 2 a bad command line.
// Messages go to stderr, one line each, naming the file (and line) and what is wrong.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

namespace vistaro::app {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitUsage = 2;

struct Command {
  CLI::App* app = nullptr;
  std::function<int()> run;
};

Command AddDemoCommand(CLI::App& app);
Command AddRenderCommand(CLI::App& app);
Command AddViewCommand(CLI::App& app);
Command AddAnimCommand(CLI::App& app);
Command AddTrackFromPathCommand(CLI::App& app);
Command AddRegisterCommand(CLI::App& app, bool unregister);

// Writes "vistaro: <message>" on stderr; returns kExitBadInput.
int Fail(const std::string& message);
// Writes "vistaro: <message>" on stderr.
void Note(const std::string& message);

// Parses "WxH" within the frame limits of a scene file.
bool ParseFrameSize(const std::string& text, int* width, int* height);

}  // namespace vistaro::app
