#include "command.h"
namespace vistaro::app {
Command AddViewCommand(CLI::App& app) {
  CLI::App* sub = app.add_subcommand("view", "Show a scene in a window");
  return {sub, [] { return Fail("not yet"); }};
}
}  // namespace vistaro::app
