// vistaro register / unregister: every component the host uses, in the registry
// STRATIX_REGISTRY_DIR names (by default the user's).
#include "command.h"

#include "vistaro/registration.h"

#include <cstdio>
#include <cstdlib>

namespace vistaro::app {

namespace {

// Report receives just the component and its result, so this variable tells it which verb to
// print.
bool removing = false;

// Called back with one component's result at a time. Successes go to stdout and failures to
// stderr, so a list of what was registered can be piped on its own.
void Report(const vistaro::Component& component, HRESULT result) {
  if (SUCCEEDED(result)) {
    std::printf("%s %s\n", removing ? "unregistered" : "registered", component.name);
  } else {
    std::fprintf(stderr, "vistaro: %s: failed with 0x%08X\n", component.name, unsigned(result));
  }
}

}  // namespace

Command AddRegisterCommand(CLI::App& app, bool unregister) {
  CLI::App* sub = app.add_subcommand(
      unregister ? "unregister" : "register",
      unregister ? "Remove every component's classes from the registry"
                 : "Register every component's classes, so that hosts create them by class identifier "
                   "(the registry STRATIX_REGISTRY_DIR names; default ~/.config/stratix/registry)");
  return {sub, [unregister] {
            // Must be set before the call below, during which Report reads it.
            removing = unregister;
            const HRESULT hr = unregister ? vistaro::UnregisterComponents(&Report)
                                          : vistaro::RegisterComponents(&Report);
            // Components that did succeed may already have been listed by Report when this message
            // appears.
            if (FAILED(hr)) return Fail("the registry was not changed completely");
            const char* dir = std::getenv("STRATIX_REGISTRY_DIR");
            // An unset variable and an empty one are both shown as the default folder.
            std::printf("registry: %s\n", dir && *dir ? dir : "~/.config/stratix/registry");
            return kExitSuccess;
          }};
}

}  // namespace vistaro::app
