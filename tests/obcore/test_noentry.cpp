// A shared library without DllGetClassObject: registry lookups that land here fail.
extern "C" __attribute__((visibility("default"))) int ObcoreTestNoEntry() { return 1; }
