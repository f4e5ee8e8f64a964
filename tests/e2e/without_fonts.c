/* Preloaded into a program under test, this makes fontconfig and FreeType look missing: dlopen of
   any name that contains "libfontconfig" or "libfreetype" fails, everything else goes to the real
   dlopen. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <string.h>

void* dlopen(const char* name, int flags) {
  static void* (*real_dlopen)(const char*, int) = NULL;
  if (name != NULL && (strstr(name, "libfontconfig") != NULL || strstr(name, "libfreetype") != NULL)) return NULL;
  if (real_dlopen == NULL) real_dlopen = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
  return real_dlopen(name, flags);
}
