// Leak checking for the rendering tests. A window and a GL context bring in
// system libraries (the desktop bus SDL talks to, the GL driver and its
// shader compiler) that keep allocations past exit; they are not ours. The
// GL driver is unloaded when the last context goes, after which the leak
// checker cannot tell its allocations from ours, so the tests keep the
// driver libraries loaded for the life of the program and name them below.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGL.so\n"
           "leak:libglapi.so\n"
           "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n";
}

namespace {

const bool kPinned = [] {
    for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0", "libEGL_mesa.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

}  // namespace
