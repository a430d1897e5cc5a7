/* A Linux console's font, as a game loaded with this library (LD_PRELOAD) sees it: the question
 * which characters the console's font shows (the GIO_UNIMAP ioctl) asked of standard output is
 * answered here, whatever the terminal really is; every other ioctl goes through.
 *   CONSOLE_FONT_CHARS=FILE   the font has the characters FILE lists, one hexadecimal code a line
 *   CONSOLE_FONT_LACKS="258C 2590"
 *                             otherwise: it has every character from U+0020 to U+25FF but these
 * Too small a table is told the size it needs (ENOMEM), as the console does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <linux/kd.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

static unsigned chars[65536], count;

static void load(void) {
  static int loaded;
  if (loaded) return;
  loaded = 1;
  const char *path = getenv("CONSOLE_FONT_CHARS");
  if (path != NULL) {
    FILE *file = fopen(path, "r");
    unsigned ch;
    while (file != NULL && count < 65536 && fscanf(file, "%x", &ch) == 1) chars[count++] = ch;
    if (file != NULL) fclose(file);
    return;
  }
  const char *lacks = getenv("CONSOLE_FONT_LACKS");
  for (unsigned ch = 0x20; ch < 0x2600; ++ch) {
    char name[8];
    snprintf(name, sizeof name, "%04X", ch);
    if (lacks == NULL || strstr(lacks, name) == NULL) chars[count++] = ch;
  }
}

int ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void *arg = va_arg(ap, void *);
  va_end(ap);
  if (request == GIO_UNIMAP && fd == STDOUT_FILENO) {
    struct unimapdesc *map = arg;
    load();
    for (unsigned k = 0; k < count && k < map->entry_ct; ++k) {
      map->entries[k].unicode = (unsigned short)chars[k];
      map->entries[k].fontpos = (unsigned short)(k & 0x1FF);
    }
    const int enough = count <= map->entry_ct;
    map->entry_ct = (unsigned short)count;
    if (!enough) {
      errno = ENOMEM;
      return -1;
    }
    return 0;
  }
  static int (*next)(int, unsigned long, ...);
  if (next == NULL) next = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
  return next(fd, request, arg);
}
