// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The oldest glibc the core loads with. Built against Debian 12's glibc, a core would ask for the
// newest versions of a few calls, newer than the systems of many handhelds: pthread_create,
// pthread_join and pthread_once of 2.34 (when libpthread went into libc), fstat, stat and lstat
// of 2.33 (the last two libstdc++'s, for the runs folder), and libstdc++'s
// __libc_single_threaded of 2.32. The build wraps these calls (ld --wrap, in
// cmake/libretro.cmake) and binds the wrappers to the versions that every glibc of the
// architecture has had (ZARVOK_GLIBC_BASE), which today's glibc keeps beside the new ones; the
// core names libpthread among its libraries for the systems that still have it apart.
#include <pthread.h>
#include <sys/stat.h>

#define ZARVOK_OLD(name) __asm__(".symver zarvok_old_" #name ", " #name "@" ZARVOK_GLIBC_BASE)
ZARVOK_OLD(pthread_create);
ZARVOK_OLD(pthread_join);
ZARVOK_OLD(pthread_once);
ZARVOK_OLD(__fxstat);
ZARVOK_OLD(__xstat);
ZARVOK_OLD(__lxstat);

extern "C" {

int zarvok_old_pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
int zarvok_old_pthread_join(pthread_t, void**);
int zarvok_old_pthread_once(pthread_once_t*, void (*)());
int zarvok_old___fxstat(int, int, struct stat*);
int zarvok_old___xstat(int, const char*, struct stat*);
int zarvok_old___lxstat(int, const char*, struct stat*);

// libstdc++ skips its atomic operations while this says the process has one thread; the core
// has two, so it never does.
char __libc_single_threaded = 0;

int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                          void* (*start)(void*), void* argument) {
    return zarvok_old_pthread_create(thread, attributes, start, argument);
}

int __wrap_pthread_join(pthread_t thread, void** result) {
    return zarvok_old_pthread_join(thread, result);
}

int __wrap_pthread_once(pthread_once_t* once, void (*routine)()) {
    return zarvok_old_pthread_once(once, routine);
}

// Before 2.33, fstat was __fxstat with the version of struct stat.
int __wrap_fstat(int fd, struct stat* status) {
    return zarvok_old___fxstat(ZARVOK_STAT_VERSION, fd, status);
}

int __wrap_stat(const char* path, struct stat* status) {
    return zarvok_old___xstat(ZARVOK_STAT_VERSION, path, status);
}

int __wrap_lstat(const char* path, struct stat* status) {
    return zarvok_old___lxstat(ZARVOK_STAT_VERSION, path, status);
}

} // extern "C"
