// vistaro: the reference viewer. Renders the built-in demo or a scene file into frames and
// a video, shows a scene in a window, builds tracks from paths, reads animation files and
// registers the components.
#include "command.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  using namespace vistaro::app;
  CLI::App app{"The reference viewer of the Stratix scene library: renders animations, shows scenes "
               "in a window, builds tracks from paths, registers the components.",
               "vistaro"};
  app.require_subcommand(1, 1);
  app.fallthrough(false);
  std::vector<Command> commands = {AddDemoCommand(app),          AddRenderCommand(app),
                                   AddViewCommand(app),          AddAnimCommand(app),
                                   AddTrackFromPathCommand(app), AddRegisterCommand(app, false),
                                   AddRegisterCommand(app, true)};
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? kExitSuccess : kExitUsage;
  }
  for (const Command& command : commands)
    if (command.app->parsed()) return command.run();
  return kExitUsage;
}
