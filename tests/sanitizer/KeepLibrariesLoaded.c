/*  Preloaded into the sanitizer test runs only. Csound loads its opcode plug-in libraries with
    dlopen and closes them when an engine is destroyed; allocations those libraries keep for the
    life of the process then show up as leaks from an "unknown module" that no suppression can
    name. Keeping every library mapped lets the leak report name the library, so the suppression
    file can list what is not ours.
*/
int dlclose (void* handle)
{
    (void) handle;
    return 0;
}
