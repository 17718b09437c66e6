// Registers every component of the reference host (the library, the host's own classes)
// in the registry, or removes them with --unregister, so that hosts create their objects
// by class identifier alone. The registry is the one STRATIX_REGISTRY_DIR names (by
// default ~/.config/stratix/registry).
//
//   stratix_register [--unregister]
#include "vistaro/registration.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool unregistering = false;

void Report(const vistaro::Component& component, HRESULT result) {
  const char* done = unregistering ? "unregistered" : "registered";
  if (SUCCEEDED(result)) {
    std::printf("%s %s\n", done, component.name);
  } else {
    std::fprintf(stderr, "stratix_register: %s: failed with 0x%08X\n", component.name,
                 unsigned(result));
  }
}

int Usage(std::FILE* out, int status) {
  std::fprintf(out, "usage: stratix_register [--unregister]\n");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--unregister") == 0) {
      unregistering = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      return Usage(stdout, EXIT_SUCCESS);
    } else {
      return Usage(stderr, 2);
    }
  }
  const HRESULT hr = unregistering ? vistaro::UnregisterComponents(&Report)
                                   : vistaro::RegisterComponents(&Report);
  if (FAILED(hr)) {
    std::fprintf(stderr, "stratix_register: stopped with 0x%08X\n", unsigned(hr));
    return EXIT_FAILURE;
  }
  const char* dir = std::getenv("STRATIX_REGISTRY_DIR");
  std::printf("registry: %s\n", dir && *dir ? dir : "the user's default (~/.config/stratix/registry)");
  return EXIT_SUCCESS;
}
