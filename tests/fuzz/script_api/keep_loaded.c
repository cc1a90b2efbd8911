// Preloaded into the fuzzed executable: dlclose leaves every library mapped, so that the leak
// check at exit can still name the engine plug-ins and GL drivers unloaded during shutdown (their
// allocations are suppressed by library name in lsan.supp; without this they show as unknown).
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
